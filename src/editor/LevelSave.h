#pragma once
// The pure part of the board editor's save button: the four rules a board must pass before it is
// saved, the summary the confirmation dialog shows, and writing the level into ToolsData's level
// text and level file in the game's level format. Holds no state; the board editor supplies its
// cells, times and the store.

#include "common/CellPos.h"
#include "data/LevelData.h"
#include "engine/base/Dictionary.h"

#include <json/json.h>
#include <string>
#include <vector>

class ToolsData;

class LevelSave {
public:
    /// Outcome of the save rules, in the order they are checked.
    enum class Check {
        Ok,
        NoTiles,      ///< no fruit tile on the board: "alert2"
        OddCount,     ///< some fruit needs an odd number of pairings: "alert1"
        NoTime,       ///< the level time is 0: "alert3"
        StarOrder,    ///< star times not strictly increasing: "alert4"
        StarOverTime, ///< star 3 asks for more seconds left than the level has: "alert6"
    };
    /// The first rule a board breaks, with the fruit and the cells it concerns (OddCount).
    struct Problem {
        Check check = Check::Ok;
        int fruitId = 0;
        std::string image;
        std::vector<CellPos> cells;
    };

    /// Checks the rules in order against the board's cells and the times; the first that fails is
    /// returned. A fruit tile needs one pairing, a shelled one two (the shell, then the tile), so a
    /// kind is odd when its pairings add up odd: every pairing takes two of them.
    static Problem validate(const std::vector<LevelCell>& cells, int time, int starTime1, int starTime2,
                            int starTime3);
    /// The key of the alert text in the tools configuration's "text" object; empty for Ok.
    static const char* alertKey(Check check);

    /// "link" -> "info" -> lv -> "type" of the level document as an int, 2 when it is 0 or absent
    /// (the placement a level opens with).
    static int placementType(const Json::Value& doc, int lv);
    /// Iced tiles that no pairing can free: none of their four neighbours holds a fruit tile, so
    /// nothing is ever removed beside them.
    static std::vector<CellPos> unbreakableIce(const std::vector<LevelCell>& cells);
    /// Number of fruit kinds on the board (distinct ids of fruit tiles).
    static int kindCount(const std::vector<LevelCell>& cells);

    /// One board cell as the save writes it: the tile dictionary's "image", "type", "id" and, when
    /// the mechanism dictionary is not empty, its three values as the cover, at `cell` (its key the
    /// cell's text). Wrong types read as defaults (logged).
    static LevelCell cellFromDics(CellPos cell, tw::Dictionary* tile, tw::Dictionary* mechanism);

    /// Saves the store's current level: clears its is-new flag, writes `cells`, the placement and the times
    /// into the level text (appending the level to "contentID" on the first save of a new level) and queues
    /// the write of the level file. Every other member of the file is kept. False when the write is known to
    /// have failed at once (a synchronous writer; the store's writeProblem() says why; the level text
    /// already holds the level).
    static bool saveLevel(ToolsData* store, const std::vector<LevelCell>& cells, int placement, int time,
                          int starTime1, int starTime2, int starTime3);
    /// Writes level `lv` into `doc` as saveLevel does, its placement ("type") included.
    static void writeInto(Json::Value& doc, int lv, bool isNew, const std::vector<LevelCell>& cells,
                          int placement, int time, int starTime1, int starTime2, int starTime3);
};
