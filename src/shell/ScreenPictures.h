#pragma once
// The pictures each screen shows when it opens, so that they can be decoded before it does: the
// title, the level map and the board during the logo, the end of a level (results, the next level's
// start dialog, the map) while the level is played. Language-dependent pictures are named by the
// device's language. A name missing here costs a decode in the screen's first frame, nothing else.

#include <string>
#include <vector>

class ScreenPictures {
public:
    /// The pictures of the three sprite-frame sheets.
    static std::vector<std::string> sheets();
    /// Title, level map, level start dialog, board with its HUD, countdown and guide.
    static std::vector<std::string> afterLogo();
    /// Results banner and panel, the next level's start dialog, the map.
    static std::vector<std::string> levelEnd();
};
