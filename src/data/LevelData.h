#pragma once
// Readers and the writer of the level document (game.json and the editor's level file):
//   "link"/"content"/lv/"(c,r)" -> {"image", "id", "type", optional "jg": {"image", "id", "type"}}
//   "link"/"info"/lv -> {"type", "time", "startime1", "startime2", "startime3"}
//   "link"/"info"/"contentID" -> [level numbers in map order]
// Readers take the dictionary tree (GlobalData::getGameJsonDic); every value is read with a type
// check, so a malformed document gives defaults and log lines, never a crash.

#include "engine/base/Dictionary.h"

#include <json/json.h>
#include <string>
#include <vector>

/// Tile type values with a meaning to the game.
enum LevelTileType { kTileFruit = 10, kTileBlock = 1 };
/// Cover ("jg") type values.
enum LevelCoverType { kCoverShell = 100, kCoverIce = 101, kCoverBonus = 102, kCoverMystery = 103 };

/// The face or the cover of one cell.
struct LevelTile {
    std::string image;
    int id = 0;
    int type = 0;
};

/// One occupied cell of a level.
struct LevelCell {
    std::string key; ///< the cell text as stored, e.g. "(3,5)" (CellPos::toString writes it)
    int col = 0;     ///< 1..8
    int row = 0;     ///< 1..8, row 1 at the top
    LevelTile tile;
    bool hasCover = false;
    LevelTile cover;
    /// The cell's dictionary in the tree (not retained: valid while the tree is not refilled).
    tw::Dictionary* dic = nullptr;

    /// Fixed cells keep their place when a level deals its tiles: blocks and iced tiles.
    bool isFixed() const { return tile.type == kTileBlock || (hasCover && cover.type == kCoverIce); }
};

/// The numbers of one level.
struct LevelInfo {
    bool present = false; ///< "link"/"info"/lv exists
    int type = 0;         ///< placement: 2 = movable tiles are dealt at random, else as stored
    int time = 0;         ///< time limit in seconds
    int starTime1 = 0, starTime2 = 0, starTime3 = 0; ///< thresholds in seconds of remaining time
    int shift = 0; ///< the tiles' slide after each pairing (BoardShift's 0..6); 0 when absent or unknown
};

class LevelData {
public:
    static constexpr int kMinCell = 1; ///< first column and row that tiles stand on
    static constexpr int kMaxCell = 8; ///< last column and row that tiles stand on

    /// "link"/"content"/lv, or nullptr.
    static tw::Dictionary* contentDic(tw::Dictionary* game, int lv);
    /// "link"/"info"/lv, or nullptr.
    static tw::Dictionary* infoDic(tw::Dictionary* game, int lv);

    /// The occupied cells of level lv in the tree's key order (ascending text). Cells whose key is
    /// not a position on columns and rows 1..8, or that name a cell already taken, and members that
    /// are not dictionaries are left out with a log line. Empty when the level has no content.
    static std::vector<LevelCell> readCells(tw::Dictionary* game, int lv);
    /// The numbers of level lv (all 0 and present false when it has no info).
    static LevelInfo readInfo(tw::Dictionary* game, int lv);
    /// "contentID": the level numbers in map order; elements that are not ints are left out (logged).
    static std::vector<int> contentIds(tw::Dictionary* game);
    /// Info key that marks the shipped tutorial level: the new-player guide runs on it alone.
    static constexpr const char* kGuideKey = "guide";
    /// Whether level lv is the tutorial level (info "guide" is 1): a designer's level 1 is not.
    static bool hasGuide(tw::Dictionary* game, int lv);

    /// The one rule every reader of a level document (game, level tools, editor) applies on load:
    /// the list decides, and its levels are 1..N in list order. Entries of "contentID" that are not
    /// positive ints or repeat are dropped, content and info move to the new numbers, and levels with
    /// content but no list entry are left out. Gives one line saying what changed, empty when the
    /// document already is 1..N.
    static std::string renumber(Json::Value& doc);

    /// The level number a key of "content" or "info" names ("12" -> 12), 0 when it names none.
    static int levelKeyNumber(const std::string& key);

    /// Number of levels N (the length of "contentID").
    static int levelCount(tw::Dictionary* game);
    /// Whether the results dialog offers level lv + 1: lv < N.
    static bool hasNextLevel(tw::Dictionary* game, int lv);

    /// Stars for a board cleared with `remaining` seconds left: 3 from startime3, 2 from startime2,
    /// 1 below; 0 for negative remaining time (the clock ran out).
    static int starsForRemaining(const LevelInfo& info, int remaining);

    /// Parses a cell text the way the board does ("(%d,%d)"); true when it names a cell on columns
    /// and rows 1..8.
    static bool parseCellKey(const std::string& key, int& col, int& row);

    /// Whether `doc` has the shape of a level document: an empty object, or an object whose "link"
    /// is an object with an optional "content" object and an optional "info" object whose optional
    /// "contentID" is an array, and no level's time is over kMaxLevelSeconds. Otherwise false with
    /// the reason in `why`.
    static bool isLevelDocument(const Json::Value& doc, std::string& why);
    /// The longest level time (and star time) a level may have: 24 hours. Longer ones are refused
    /// when a document is checked, and held at this bound (with a line) when a level is read.
    static constexpr int kMaxLevelSeconds = 24 * 60 * 60;

    /// Writes level lv into the document `doc` as the editor saves it: appends lv to "contentID"
    /// when `isNew` and it is not listed yet, replaces "link"/"content"/lv by `cells` (a "jg" only
    /// for cells with a cover), sets info "type" to 2 if it is absent or 0, and sets "time" and the
    /// three star times. Members of the wrong type on the way are replaced (logged).
    static void writeLevel(Json::Value& doc, int lv, bool isNew, const std::vector<LevelCell>& cells,
                           int time, int starTime1, int starTime2, int starTime3);
};
