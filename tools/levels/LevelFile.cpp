/*
 * Turns the level document, a JSON tree, into Level values and back, and touches the disk only in
 * load and save. The usual path is load, then levelNumbers and readLevel to get at the boards,
 * writeLevel or copyLevel to change the tree in memory, and save to put it on disk. No state is
 * kept between calls: the caller owns the document and passes it in each time. Reading is lenient,
 * so a bad cell costs that cell and a line in `problems`, not the level.
 */
#include "LevelFile.h"

#include "board/BoardShift.h"
#include "board/FairDeal.h"
#include "data/LevelData.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace leveltools {

namespace {

// Leaves `out` alone on failure, so a caller's default survives a missing or mistyped member. The
// object test must come first, since JsonCpp's isMember does not accept a value such as a number
// or an array.
bool readInt(const Json::Value& v, const char* key, int& out) {
    if (!v.isObject() || !v.isMember(key) || !v[key].isInt()) return false;
    out = v[key].asInt();
    return true;
}

bool readString(const Json::Value& v, const char* key, std::string& out) {
    if (!v.isObject() || !v.isMember(key) || !v[key].isString()) return false;
    out = v[key].asString();
    return true;
}

} // namespace

// `error` is set only on the two failing paths. Renumbering changes `doc` itself and is reported
// on stderr, because the load still counts as a success.
bool LevelFile::load(const std::string& path, Json::Value& doc, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    Json::CharReaderBuilder builder;
    std::string errs;
    if (!Json::parseFromStream(builder, in, &doc, &errs)) {
        error = "cannot parse " + path + ": " + errs;
        return false;
    }
    // The tools read a level list as the game does: 1..N in list order, said in one line.
    const std::string renumbered = LevelData::renumber(doc);
    if (!renumbered.empty()) std::fprintf(stderr, "%s: %s\n", path.c_str(), renumbered.c_str());
    return true;
}

bool LevelFile::save(const std::string& path, const Json::Value& doc) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    const std::string text = Json::writeString(builder, doc) + "\n";
    {
        // The inner scope closes the reader before the same path is reopened with truncation. Both
        // sides use binary mode, so the comparison is byte for byte, with no line-end translation.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

bool LevelFile::copyLevel(const Json::Value& from, Json::Value& to, int number) {
    const std::string key = std::to_string(number);
    // Everything `from` must have is checked before `to` is touched, so a false return leaves `to`
    // unchanged.
    if (!from.isObject() || !from["link"].isObject() || !from["link"]["content"].isObject() ||
        !from["link"]["content"][key].isObject())
        return false;
    const Json::Value& link = from["link"];
    to["link"]["content"][key] = link["content"][key];
    // Info is optional in the source; without it, any info `to` already holds for this level
    // stays.
    if (link["info"].isObject() && link["info"].isMember(key)) to["link"]["info"][key] = link["info"][key];
    Json::Value& ids = to["link"]["info"]["contentID"];
    if (!ids.isArray()) ids = Json::Value(Json::arrayValue);
    // A number already listed keeps its place, so copying a level twice neither duplicates nor
    // moves it.
    for (const Json::Value& v : ids)
        if (v.isInt() && v.asInt() == number) return true;
    ids.append(number);
    return true;
}

std::vector<int> LevelFile::levelNumbers(const Json::Value& doc) {
    std::vector<int> numbers;
    if (!doc.isObject() || !doc["link"].isObject() || !doc["link"]["info"].isObject()) return numbers;
    const Json::Value& ids = doc["link"]["info"]["contentID"];
    if (!ids.isArray()) return numbers;
    // List order and repeated numbers are kept; entries that are not integers are dropped
    // silently.
    for (const Json::Value& v : ids)
        if (v.isInt()) numbers.push_back(v.asInt());
    return numbers;
}

bool LevelFile::parseCell(const std::string& key, CellPos& cell) {
    int x = 0, y = 0, used = 0;
    // %n is not counted in sscanf's result and is stored only once the closing bracket has
    // matched. "(3,4)" gives used 5, equal to its length; "(3,4" still converts two numbers but
    // leaves used at 0, and "(3,4)x" stops at 5 of 6, so both are refused.
    if (std::sscanf(key.c_str(), "(%d,%d)%n", &x, &y, &used) != 2) return false;
    if (used != static_cast<int>(key.size())) return false;
    cell = CellPos(x, y);
    return true;
}

Level LevelFile::readLevel(const Json::Value& doc, int number) {
    Level level;
    level.number = number;
    const std::string key = std::to_string(number);
    // The const lookups add nothing to the document, and the null singleton outlives the call, so
    // these references stay valid when a level is missing.
    const Json::Value& link = doc.isObject() ? doc["link"] : Json::Value::nullSingleton();
    const Json::Value& content =
        link.isObject() && link["content"].isObject() ? link["content"][key] : Json::Value::nullSingleton();
    if (!content.isObject()) {
        level.problems.push_back("level " + key + " has no content");
    } else {
        // Member names come out in ascending text order, the order the game reads cells in.
        for (const std::string& name : content.getMemberNames()) {
            const Json::Value& cell = content[name];
            BoardTile tile;
            if (!parseCell(name, tile.cell) || !tile.cell.onGrid()) {
                level.problems.push_back("cell key " + name + " is not a cell of the grid");
                continue;
            }
            // Also turns away a cell that is not an object, which makes the isMember call below
            // legal.
            if (!readInt(cell, "type", tile.type) || !readInt(cell, "id", tile.id)) {
                level.problems.push_back("cell " + name + " lacks an integer type or id");
                continue;
            }
            readString(cell, "image", tile.image);
            if (cell.isMember("jg")) {
                const Json::Value& jg = cell["jg"];
                // A cover without a type drops the whole tile, not just the cover; its id and
                // image are optional.
                if (!readInt(jg, "type", tile.coverType)) {
                    level.problems.push_back("cell " + name + " has a cover without an integer type");
                    continue;
                }
                tile.hasCover = true;
                readInt(jg, "id", tile.coverId);
                readString(jg, "image", tile.coverImage);
            }
            // Unlike the problems above, this one is only noted: the tile is still added.
            if (tile.cell.x < 1 || tile.cell.x > 8 || tile.cell.y < 1 || tile.cell.y > 8)
                level.problems.push_back("cell " + name + " lies on the outer ring");
            level.tiles.push_back(tile);
        }
    }
    const Json::Value& info =
        link.isObject() && link["info"].isObject() ? link["info"][key] : Json::Value::nullSingleton();
    if (info.isObject()) {
        // Each number that is missing keeps its default from Level, for example placement 2 and
        // time 0.
        readInt(info, "type", level.placement);
        readInt(info, "time", level.time);
        readInt(info, "startime1", level.starTime1);
        readInt(info, "startime2", level.starTime2);
        readInt(info, "startime3", level.starTime3);
        readInt(info, "shift", level.shift);
        if (!BoardShift::valid(level.shift)) {
            level.problems.push_back("info shift " + std::to_string(level.shift) + " is not 0..6");
            level.shift = 0;
        }
    } else {
        level.placement = 1; // without info the tiles stand where stored
    }
    return level;
}

void LevelFile::writeLevel(Json::Value& doc, const Level& level) {
    const std::string key = std::to_string(level.number);
    Json::Value& link = doc["link"];
    Json::Value& ids = link["info"]["contentID"];
    bool listed = false;
    if (ids.isArray()) {
        for (const Json::Value& v : ids) listed = listed || (v.isInt() && v.asInt() == level.number);
    } else {
        ids = Json::Value(Json::arrayValue);
    }
    if (!listed) ids.append(level.number);

    // Built from scratch, so cells of tiles no longer in the level disappear from the document.
    Json::Value content(Json::objectValue);
    for (const BoardTile& t : level.tiles) {
        Json::Value cell(Json::objectValue);
        cell["image"] = t.image;
        cell["type"] = t.type;
        cell["id"] = t.id;
        if (t.hasCover) {
            cell["jg"]["image"] = t.coverImage;
            cell["jg"]["type"] = t.coverType;
            cell["jg"]["id"] = t.coverId;
        }
        content[t.cell.toString()] = cell;
    }
    link["content"][key] = content;

    // Edited in place, unlike the content: members not set here survive, which is why an old shift
    // has to be removed explicitly.
    Json::Value& info = link["info"][key];
    // Placement 0 is stored as 2, the random deal.
    info["type"] = level.placement == 0 ? 2 : level.placement;
    info["time"] = level.time;
    info["startime1"] = level.starTime1;
    info["startime2"] = level.starTime2;
    info["startime3"] = level.starTime3;
    // Only a shifting level carries the member, so every other level's info stays as it was.
    if (level.shift != 0)
        info["shift"] = level.shift;
    else
        info.removeMember("shift");
}

std::vector<BoardTile> LevelFile::dealTiles(const std::vector<BoardTile>& tilesInKeyOrder) {
    std::vector<BoardTile> movable, fixed;
    // Both lists keep the key order of the input; fixedInDeal alone decides which tiles stay on
    // their cells.
    for (const BoardTile& t : tilesInKeyOrder) (t.fixedInDeal() ? fixed : movable).push_back(t);
    return FairDeal::dealOnce(movable, fixed).tiles;
}

} // namespace leveltools
