#pragma once
// The level list's own edits: duplicate, delete, insert before, move up and move down a level of a
// level document. Each keeps the list 1..N: the levels after the edit move by one number with their
// content and info, as LevelData::renumber, the rule every reader applies, numbers the reordered
// list (in place, so a long list costs no copies). Each gives where the levels came from (level i + 1 was
// level from[i]; 0 for a new level), which ToolsData::editList needs. A request that does not apply (no such
// level, the first level up) changes nothing and gives false.

#include <json/json.h>

#include <vector>

class LevelListEdit {
public:
    enum class Op { Duplicate, Delete, InsertBefore, MoveUp, MoveDown };

    /// Applies `op` to level `lv` of `doc` (a level document read by the one rule, so its list is
    /// 1..N). InsertBefore puts an empty level with `info` at lv (lv may be N + 1: at the end).
    static bool apply(Json::Value& doc, Op op, int lv, std::vector<int>& from,
                      const Json::Value& info = Json::Value());
    /// The level a selection follows to after `op` on `lv` (the copy, the moved level, the new one,
    /// the level now at the deleted one's place or the last).
    static int selectionAfter(Op op, int lv, int countAfter);
    /// Number of levels (the list's length).
    static int count(const Json::Value& doc);
};
