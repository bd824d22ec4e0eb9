#pragma once
// The pictures each screen shows when it opens, so that they can be decoded before it does: the
// title, the level map and the board during the logo, the level start dialog while the map is shown
// (it opens from the map only; leaving it out of the logo lowers the peak of the start-up loading),
// the end of a level (results, the next level's start dialog, the map) while the level is played.
// Language-dependent pictures are named by the device's language. A name missing here costs a decode in the
// screen's first frame, nothing else. Of the map's page pictures only those of the pages it opens on and
// their neighbours are listed (a page scrolled to further away decodes its picture when it comes).

#include <string>
#include <vector>

class ScreenPictures {
public:
    /// The pictures of the three sprite-frame sheets.
    static std::vector<std::string> sheets();
    /// Title, level map (without its pages), board with its HUD, countdown and guide.
    static std::vector<std::string> afterLogo();
    /// The level start dialog with its item shop.
    static std::vector<std::string> startDialog();
    /// The map's page pictures for the pages it opens on (reads the levels and the save).
    static std::vector<std::string> mapPages();
    /// The board with its HUD, countdown, pause dialog and, on the current level when it has one,
    /// the guide.
    static std::vector<std::string> board();
    /// The same with or without the guide's.
    static std::vector<std::string> board(bool withGuide);
    /// Results banner and panel, the next level's start dialog, the map.
    static std::vector<std::string> levelEnd();
    /// The board and the end of its level: what a level's start keeps and gets ready.
    static std::vector<std::string> levelStart();
};
