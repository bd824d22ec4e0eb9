/*
 * Turns level documents into cells, times and level lists, and edits them in place. Reading goes
 * through a tw::Dictionary tree: contentDic and infoDic find the level's branch, and readCells and
 * readInfo copy it into structs, leaving out or correcting values out of range. Checking,
 * renumbering and writing work on Json::Value instead. hasNextLevel compares a level number with
 * the list's length, which fits levels numbered 1..N, the form renumber produces. No state is kept
 * between calls, so each query walks the tree again.
 */
#include "data/LevelData.h"

#include "common/CellPos.h"
#include "data/JsonRead.h"
#include "data/PointStrExt.h"
#include "data/StrExt.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {
LevelTile readTile(tw::Dictionary* d) {
    LevelTile t;
    t.image = JsonRead::stringOf(d, "image");
    t.id = JsonRead::intOf(d, "id");
    t.type = JsonRead::intOf(d, "type");
    return t;
}

Json::Value tileValue(const LevelTile& t) {
    Json::Value v(Json::objectValue);
    v["image"] = t.image;
    v["type"] = t.type;
    v["id"] = t.id;
    return v;
}
} // namespace

// The text made from lv lives until the whole return expression ends, so its pointer in the path
// stays valid during the walk.
tw::Dictionary* LevelData::contentDic(tw::Dictionary* game, int lv) {
    return JsonRead::dicAt(game, {"link", "content", StrExt::intToString(lv).c_str()});
}

tw::Dictionary* LevelData::infoDic(tw::Dictionary* game, int lv) {
    return JsonRead::dicAt(game, {"link", "info", StrExt::intToString(lv).c_str()});
}

// Both outputs are zeroed first because a failed parse may leave one unwritten. After a false
// result they can still hold numbers, such as 9 and 2 for "(9,2)", so callers must go by the
// return value.
bool LevelData::parseCellKey(const std::string& key, int& col, int& row) {
    col = row = 0;
    if (!PointStrExt::stringToCell(key, col, row)) return false;
    return col >= kMinCell && col <= kMaxCell && row >= kMinCell && row <= kMaxCell;
}

std::vector<LevelCell> LevelData::readCells(tw::Dictionary* game, int lv) {
    std::vector<LevelCell> cells;
    tw::Dictionary* content = contentDic(game, lv);
    if (!content) return cells;
    std::set<int> taken;
    for (const auto& entry : content->entries()) {
        if (entry.key.isInt) continue;
        const std::string& key = entry.key.strKey;
        auto* cellDic = dynamic_cast<tw::Dictionary*>(entry.value);
        LevelCell cell;
        if (!cellDic) {
            tw::logLine("---*** level %d: cell %s is not an object, skipped ***---", lv, key.c_str());
            continue;
        }
        if (!parseCellKey(key, cell.col, cell.row)) {
            tw::logLine("---*** level %d: cell key %s is off the board, skipped ***---", lv, key.c_str());
            continue;
        }
        // Columns stay below 10, so row * 10 + col is unique per cell: "(3,5)" gives 53. Different
        // texts can name one cell, as "(3,5)" and "(03,5)" do; the first in entry order wins.
        if (!taken.insert(cell.row * 10 + cell.col).second) {
            tw::logLine("---*** level %d: cell key %s names a cell twice, skipped ***---", lv, key.c_str());
            continue;
        }
        cell.key = key;
        cell.dic = cellDic;
        cell.tile = readTile(cellDic);
        if (tw::Dictionary* jg = JsonRead::dicOf(cellDic, "jg")) {
            cell.hasCover = true;
            cell.cover = readTile(jg);
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

LevelInfo LevelData::readInfo(tw::Dictionary* game, int lv) {
    LevelInfo info;
    tw::Dictionary* d = infoDic(game, lv);
    if (!d) return info;
    info.present = true;
    info.type = JsonRead::intOf(d, "type");
    info.time = JsonRead::intOf(d, "time");
    info.starTime1 = JsonRead::intOf(d, "startime1");
    info.starTime2 = JsonRead::intOf(d, "startime2");
    info.starTime3 = JsonRead::intOf(d, "startime3");
    // The loop holds pointers so that the clamp writes back into info: 90000 becomes 86400 and -5
    // becomes 0.
    for (int* t : {&info.time, &info.starTime1, &info.starTime2, &info.starTime3}) {
        if (*t >= 0 && *t <= kMaxLevelSeconds) continue;
        tw::logLine("---*** level %d: a time of %d s is outside 0 to 24 hours, held at the bound ***---", lv,
                    *t);
        *t = std::clamp(*t, 0, kMaxLevelSeconds);
    }
    info.shift = JsonRead::intOf(d, "shift");
    // A shift selects a mode, so an unknown one falls back to 0 and is not clamped: 7 gives 0, not
    // 6.
    if (info.shift < 0 || info.shift > 6) {
        tw::logLine("---*** level %d: unknown shift %d, the tiles stay put ***---", lv, info.shift);
        info.shift = 0;
    }
    return info;
}

std::vector<int> LevelData::contentIds(tw::Dictionary* game) {
    std::vector<int> ids;
    tw::ObjectArray* list = JsonRead::arrayOf(JsonRead::dicAt(game, {"link", "info"}), "contentID");
    if (!list) return ids;
    for (tw::Ref* obj : *list) {
        // The type is tested here because intValue would also accept a float, and would turn other
        // values into 0, a false level number.
        if (dynamic_cast<tw::BoxedInt*>(obj)) {
            ids.push_back(JsonRead::intValue(obj));
        } else {
            tw::logLine("---*** contentID holds a value that is not a level number, skipped ***---");
        }
    }
    return ids;
}

int LevelData::levelCount(tw::Dictionary* game) {
    return static_cast<int>(contentIds(game).size());
}

bool LevelData::hasNextLevel(tw::Dictionary* game, int lv) {
    return lv < levelCount(game);
}

// Tested from the highest threshold down. With starTime3 = 60 and starTime2 = 30, 60 seconds left
// give 3 stars, 45 give 2 and 0 still gives 1. A starTime3 at or below starTime2 leaves no range
// for 2 stars.
int LevelData::starsForRemaining(const LevelInfo& info, int remaining) {
    if (remaining < 0) return 0;
    if (remaining >= info.starTime3) return 3;
    if (remaining >= info.starTime2) return 2;
    return 1;
}

void LevelData::writeLevel(Json::Value& doc, int lv, bool isNew, const std::vector<LevelCell>& cells,
                           int time, int starTime1, int starTime2, int starTime3) {
    const std::string lvKey = StrExt::intToString(lv);
    Json::Value& link = JsonRead::ensureObjectPath(doc, {"link"});
    Json::Value& info = JsonRead::ensureObject(link, "info");
    if (isNew) {
        Json::Value& ids = JsonRead::ensureArray(info, "contentID");
        bool listed = false;
        // Entries that are not numbers read as -1, so they cannot match a positive lv.
        for (const Json::Value& id : ids) listed = listed || JsonRead::toInt(id, -1) == lv;
        if (!listed) ids.append(lv);
    }
    // Adding "content" beside "info" leaves the info reference valid, since jsoncpp keeps object
    // members in a map; it is used again below.
    Json::Value& content = JsonRead::ensureObject(link, "content");
    Json::Value level(Json::objectValue);
    for (const LevelCell& cell : cells) {
        Json::Value v = tileValue(cell.tile);
        if (cell.hasCover) v["jg"] = tileValue(cell.cover);
        // The key is rebuilt from col and row, not taken from cell.key, so a moved cell is saved
        // at its new place. Of two cells at one position, the later replaces the earlier.
        level[CellPos(cell.col, cell.row).toString()] = v;
    }
    content[lvKey] = level;
    Json::Value& lvInfo = JsonRead::ensureObject(info, lvKey);
    // An existing nonzero type is kept, as are other info members such as "shift" and "guide",
    // because lvInfo is edited and not rebuilt.
    if (JsonRead::getInt(lvInfo, "type") == 0) lvInfo["type"] = 2;
    lvInfo["time"] = time;
    lvInfo["startime1"] = starTime1;
    lvInfo["startime2"] = starTime2;
    lvInfo["startime3"] = starTime3;
}

bool LevelData::hasGuide(tw::Dictionary* game, int lv) {
    tw::Dictionary* info = infoDic(game, lv);
    return info && JsonRead::intValue(info->objectForKey(kGuideKey), 0) == 1;
}

namespace {
/// A level key as a number: decimal digits only, 1 and up; 0 otherwise.
} // namespace

// Refusing a leading zero leaves one spelling per number, so "7" counts and "07" does not. Six
// digits at most keep std::stoi within int range.
int LevelData::levelKeyNumber(const std::string& key) {
    if (key.empty() || key.size() > 6 || key[0] == '0') return 0;
    for (char c : key)
        if (c < '0' || c > '9') return 0;
    return std::stoi(key);
}

std::string LevelData::renumber(Json::Value& doc) {
    if (!doc.isObject() || !doc["link"].isObject()) return "";
    Json::Value& link = doc["link"];
    // Stands in for a missing or mistyped "content" or "info", so the references below can bind
    // without a copy. isMember is asked first because indexing a missing key would insert a null
    // member.
    Json::Value none;
    // The levels move to their new numbers (no copies: a long list is renumbered in milliseconds).
    Json::Value& content = link.isMember("content") && link["content"].isObject() ? link["content"] : none;
    Json::Value& info = link.isMember("info") && link["info"].isObject() ? link["info"] : none;
    const Json::Value& ids = info.isObject() ? JsonRead::member(info, "contentID") : none;
    if (!ids.isArray() && content.empty()) return "";
    std::vector<int> order;
    std::unordered_set<int> listed; // a long list is checked in one pass
    std::string dropped;
    for (const Json::Value& id : ids) {
        const int n = id.isInt() ? id.asInt() : 0;
        // The first mention of a number keeps its place. [3, 1, 3, "x"] gives order 3, 1 and
        // dropped "3, ?".
        if (n < 1 || !listed.insert(n).second) {
            dropped +=
                (dropped.empty() ? "" : ", ") + (id.isInt() ? std::to_string(id.asInt()) : std::string("?"));
            continue;
        }
        order.push_back(n);
    }
    std::vector<int> unlisted;
    if (content.isObject())
        for (const std::string& key : content.getMemberNames()) {
            const int n = levelKeyNumber(key);
            if (n > 0 && !listed.count(n)) unlisted.push_back(n);
        }
    std::sort(unlisted.begin(), unlisted.end());
    bool dense = dropped.empty() && unlisted.empty();
    // Dense means that each entry equals its position plus one: [1, 2, 3] passes, while [1, 3]
    // fails at index 1.
    for (std::size_t i = 0; i < order.size(); ++i) dense = dense && order[i] == static_cast<int>(i) + 1;
    if (dense) return "";

    // Levels move into fresh objects because old and new numbers overlap: with order 3, 1, level 3
    // becomes 1 while level 1 becomes 2, and moving in place would mix them up.
    Json::Value newContent(Json::objectValue), newInfo(Json::objectValue), newIds(Json::arrayValue);
    std::string moves;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string from = std::to_string(order[i]), to = std::to_string(i + 1);
        // The membership test keeps a listed level without content from gaining an empty entry.
        if (content.isObject() && content.isMember(from)) newContent[to].swap(content[from]);
        if (info.isObject() && info.isMember(from)) newInfo[to].swap(info[from]);
        newIds.append(static_cast<int>(i) + 1);
        if (from != to) moves += (moves.empty() ? "" : ", ") + from + " -> " + to;
    }
    // Members that are not level numbers (other tools' notes) pass through.
    if (info.isObject())
        for (const std::string& key : info.getMemberNames())
            if (key != "contentID" && levelKeyNumber(key) == 0) newInfo[key].swap(info[key]);
    // Numeric keys still here are emptied by the swaps above or belong to unlisted levels, so they
    // are not carried over.
    if (content.isObject())
        for (const std::string& key : content.getMemberNames())
            if (levelKeyNumber(key) == 0) newContent[key].swap(content[key]);
    newInfo["contentID"] = newIds;
    link["content"].swap(newContent);
    link["info"].swap(newInfo);
    std::string line =
        "the level list is not 1.." + std::to_string(order.size()) + " in order: levels renumbered";
    if (!moves.empty()) line += " " + moves;
    if (!dropped.empty()) line += "; list entries dropped: " + dropped;
    if (!unlisted.empty()) {
        line += "; levels not in the list left out:";
        for (int n : unlisted) line += " " + std::to_string(n);
    }
    return line;
}

bool LevelData::isLevelDocument(const Json::Value& doc, std::string& why) {
    if (!doc.isObject()) {
        why = "it is not a JSON object";
        return false;
    }
    if (doc.empty()) return true;
    const Json::Value& link = JsonRead::member(doc, "link");
    if (!link.isObject()) {
        why = "it has no \"link\" object";
        return false;
    }
    const Json::Value& content = JsonRead::member(link, "content");
    const Json::Value& info = JsonRead::member(link, "info");
    // Null counts as absent, which is also what member gives for a missing key.
    if (!content.isNull() && !content.isObject()) {
        why = "its \"link\" -> \"content\" is not an object";
        return false;
    }
    if (!info.isNull() && !info.isObject()) {
        why = "its \"link\" -> \"info\" is not an object";
        return false;
    }
    const Json::Value& ids = JsonRead::member(info, "contentID");
    if (!ids.isNull() && !ids.isArray()) {
        why = "its \"link\" -> \"info\" -> \"contentID\" is not an array";
        return false;
    }
    if (!info.isObject()) return true;
    for (auto it = info.begin(); it != info.end(); ++it) {
        // Passes over "contentID" and other members that are not level objects.
        if (!it->isObject()) continue;
        for (const char* key : {"time", "startime1", "startime2", "startime3"}) {
            const Json::Value& t = JsonRead::member(*it, key);
            // Compared as a double because asInt would throw on a number beyond int range. The
            // negated test also refuses NaN. Negative times pass here and are raised to 0 by
            // readInfo.
            if (t.isNumeric() && !(t.asDouble() <= kMaxLevelSeconds)) {
                why = "level " + it.name() + ": its " + key + " of " + t.asString() + " s is over 24 hours";
                return false;
            }
        }
    }
    return true;
}
