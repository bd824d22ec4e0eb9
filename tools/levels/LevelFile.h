#pragma once
// Reading and writing the level document ("link" -> "content" / "info") for the level tools, and the
// random deal the game makes when a level's placement type is 2. Bad members are skipped with a
// message in `problems`; nothing throws.

#include "board/BoardTile.h"
#include "common/CellPos.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace leveltools {

using ::BoardTile;

/// One level: its tiles in the document's key order, and its numbers.
struct Level {
    int number = 0;
    std::vector<BoardTile> tiles;
    int placement = 2; ///< info "type": 2 = dealt at random at each start
    int time = 0;
    int starTime1 = 0, starTime2 = 0, starTime3 = 0;
    int shift = 0; ///< info "shift": the tiles' slide after each pairing (BoardShift), 0 for none
    std::vector<std::string> problems; ///< members skipped while reading
};

class LevelFile {
public:
    /// Parses a plain JSON level document; false with `error` set when it cannot be read or parsed.
    static bool load(const std::string& path, Json::Value& doc, std::string& error);
    /// Writes `doc` as indented text; a file that already holds exactly that text is left untouched
    /// (so a build sees no change). False when the file cannot be written.
    static bool save(const std::string& path, const Json::Value& doc);
    /// The level numbers of "link"/"info"/"contentID" (integers only), in map order.
    static std::vector<int> levelNumbers(const Json::Value& doc);
    /// Reads level `number`; a missing level gives an empty one (no tiles) with a problem noted.
    static Level readLevel(const Json::Value& doc, int number);
    /// Writes `level` into `doc` as the editor does: replaces its content, sets its info, and appends
    /// its number to "contentID" when not yet listed.
    static void writeLevel(Json::Value& doc, const Level& level);
    /// Copies level `number` of `from` (its content, its info, its place in "contentID") into `to`
    /// unchanged; false when `from` has no content for it.
    static bool copyLevel(const Json::Value& from, Json::Value& to, int number);
    /// The board a level of placement 2 starts with: movable contents dealt over the movable cells in
    /// a random order (process generator), fixed cells unchanged; movable first, then fixed, as the
    /// board orders its tiles.
    static std::vector<BoardTile> dealTiles(const std::vector<BoardTile>& tilesInKeyOrder);
    /// Parses "(%d,%d)" exactly; false for anything else.
    static bool parseCell(const std::string& key, CellPos& cell);
};

} // namespace leveltools
