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
        NoTiles,   ///< the count table has no entries: "alert2"
        OddCount,  ///< some id has an odd count: "alert1"
        NoTime,    ///< the level time is 0: "alert3"
        StarOrder, ///< star times not strictly increasing: "alert4"
    };

    /// Checks the rules in order against the count table (tile id -> BoxedInt, in its key order)
    /// and the times; the first that fails is returned. A null table counts as empty.
    static Check validate(tw::Dictionary* counts, int time, int starTime1, int starTime2, int starTime3);
    /// The key of the alert text in the tools configuration's "text" object; empty for Ok.
    static const char* alertKey(Check check);

    /// "link" -> "info" -> lv -> "type" of the level document as an int, 2 when it is 0 or absent
    /// (the placement the dialog shows and the save writes).
    static int placementType(const Json::Value& doc, int lv);
    /// Number of kinds the dialog shows: the entries of the count table, zero counts included.
    static int kindCount(tw::Dictionary* counts);

    /// One board cell as the save writes it: the tile dictionary's "image", "type", "id" and, when
    /// the mechanism dictionary is not empty, its three values as the cover, at `cell` (its key the
    /// cell's text). Wrong types read as defaults (logged).
    static LevelCell cellFromDics(CellPos cell, tw::Dictionary* tile, tw::Dictionary* mechanism);

    /// Saves the store's current level: clears its is-new flag, writes `cells` and the times into
    /// the level text (appending the level to "contentID" on the first save of a new level) and
    /// flushes the level file. Every other member of the file is kept. False when the file could
    /// not be written (the store has shown the message box; the level text already holds the level).
    static bool saveLevel(ToolsData* store, const std::vector<LevelCell>& cells, int time, int starTime1,
                          int starTime2, int starTime3);
};
