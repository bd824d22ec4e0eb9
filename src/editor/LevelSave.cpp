/*
 * Checks a board's cells and times, and writes them into the store's level document.
 * cellFromDics() makes the cells that the checks read and the save writes. saveLevel() goes
 * through writeInto() inside the store's edit, then queues the file write. It does not call
 * validate(), so a caller that wants the rules kept must ask first.
 */
#include "editor/LevelSave.h"

#include "data/JsonRead.h"
#include "data/StrExt.h"
#include "editor/ToolsData.h"

#include <map>
#include <set>

LevelSave::Problem LevelSave::validate(const std::vector<LevelCell>& cells, int time, int starTime1,
                                       int starTime2, int starTime3) {
    Problem p;
    std::map<int, int> pairings; // fruit id -> pairings its tiles take part in, in id order
    // One plain and one shelled tile of a kind add up to 1 + 2 = 3, which is odd; two plain and
    // one shelled give 4, which passes.
    for (const LevelCell& c : cells)
        if (c.tile.type == kTileFruit)
            pairings[c.tile.id] += c.hasCover && c.cover.type == kCoverShell ? 2 : 1;
    if (pairings.empty()) {
        p.check = Check::NoTiles;
        return p;
    }
    // The map runs in id order, so of several odd kinds the lowest id is reported.
    for (auto [id, n] : pairings) {
        if (n % 2 == 0) continue;
        p.check = Check::OddCount;
        p.fruitId = id;
        // Lists the kind's tiles, shelled or not, so the editor can point at them; the image is
        // the first one that is not empty.
        for (const LevelCell& c : cells)
            if (c.tile.type == kTileFruit && c.tile.id == id) {
                p.cells.push_back(CellPos(c.col, c.row));
                if (p.image.empty()) p.image = c.tile.image;
            }
        return p;
    }
    // Star 3 may equal the level time: with 60 seconds, 10/20/60 passes, 10/20/61 is StarOverTime
    // and 10/10/30 is StarOrder.
    if (time == 0)
        p.check = Check::NoTime;
    else if (starTime1 >= starTime2 || starTime2 >= starTime3 || starTime1 >= starTime3)
        p.check = Check::StarOrder;
    else if (starTime3 > time)
        p.check = Check::StarOverTime;
    return p;
}

const char* LevelSave::alertKey(Check check) {
    switch (check) {
    case Check::NoTiles:
        return "alert2";
    case Check::OddCount:
        return "alert1";
    case Check::NoTime:
        return "alert3";
    case Check::StarOrder:
        return "alert4";
    case Check::StarOverTime:
        return "alert6";
    case Check::Ok:
        break;
    }
    return "";
}

int LevelSave::placementType(const Json::Value& doc, int lv) {
    int type = JsonRead::intAt(doc, {"link", "info", StrExt::intToString(lv).c_str(), "type"}, 0);
    return type == 0 ? 2 : type;
}

std::vector<CellPos> LevelSave::unbreakableIce(const std::vector<LevelCell>& cells) {
    std::set<std::pair<int, int>> fruit;
    for (const LevelCell& c : cells)
        if (c.tile.type == kTileFruit) fruit.insert({c.col, c.row});
    std::vector<CellPos> out;
    for (const LevelCell& c : cells) {
        if (!c.hasCover || c.cover.type != kCoverIce) continue;
        // A place off the board is simply absent from the set, and diagonals do not count: ice at
        // (3, 3) is freed by fruit at (3, 4) but not at (4, 4).
        const bool freed = fruit.count({c.col - 1, c.row}) || fruit.count({c.col + 1, c.row}) ||
                           fruit.count({c.col, c.row - 1}) || fruit.count({c.col, c.row + 1});
        if (!freed) out.push_back(CellPos(c.col, c.row));
    }
    return out;
}

int LevelSave::kindCount(const std::vector<LevelCell>& cells) {
    std::set<int> ids;
    for (const LevelCell& c : cells)
        if (c.tile.type == kTileFruit) ids.insert(c.tile.id);
    return static_cast<int>(ids.size());
}

namespace {
LevelTile tileOf(tw::Dictionary* d) {
    LevelTile t;
    t.image = JsonRead::stringOf(d, "image");
    t.type = JsonRead::intOf(d, "type");
    t.id = JsonRead::intOf(d, "id");
    return t;
}
} // namespace

LevelCell LevelSave::cellFromDics(CellPos at, tw::Dictionary* tile, tw::Dictionary* mechanism) {
    LevelCell cell;
    cell.col = at.x;
    cell.row = at.y;
    cell.key = at.toString();
    if (tile) cell.tile = tileOf(tile);
    // An empty mechanism dictionary means no cover, the same as a null one.
    cell.hasCover = mechanism && mechanism->count() > 0;
    if (cell.hasCover) cell.cover = tileOf(mechanism);
    return cell;
}

void LevelSave::writeInto(Json::Value& doc, int lv, bool isNew, const std::vector<LevelCell>& cells,
                          int placement, int time, int starTime1, int starTime2, int starTime3) {
    LevelData::writeLevel(doc, lv, isNew, cells, time, starTime1, starTime2, starTime3);
    // A placement other than 1 is stored as 2, so 0 is not written and placementType() reads back
    // what was saved.
    doc["link"]["info"][StrExt::intToString(lv)]["type"] = placement == 1 ? 1 : 2;
}

bool LevelSave::saveLevel(ToolsData* store, const std::vector<LevelCell>& cells, int placement, int time,
                          int starTime1, int starTime2, int starTime3) {
    const int lv = store->getLv();
    // Read before the flag is cleared, since writeInto() needs to know whether this is the level's
    // first save.
    const bool wasNew = store->getIsNew();
    store->setLvAndIsNew(lv, false);
    // Only this level changes: its text alone is made again and the file is written off the frame.
    store->editLevel(lv, [&](Json::Value& doc) {
        writeInto(doc, lv, wasNew, cells, placement, time, starTime1, starTime2, starTime3);
    });
    // A higher count afterwards means the write failed within queueWrite(); a failure that comes
    // later on the writer thread still gives true here.
    const int failures = store->writeProblemCount();
    store->queueWrite();
    return store->writeProblemCount() == failures;
}
