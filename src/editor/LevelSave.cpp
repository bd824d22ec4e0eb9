#include "editor/LevelSave.h"

#include "data/Data.h"
#include "data/JsonRead.h"
#include "data/StrExt.h"
#include "editor/ToolsData.h"

LevelSave::Check LevelSave::validate(tw::Dictionary* counts, int time, int starTime1, int starTime2,
                                     int starTime3) {
    if (!counts || counts->count() == 0) return Check::NoTiles;
    for (int id : counts->allIntKeys()) {
        if (JsonRead::intValue(counts->objectForKey(id), 0) % 2 == 1) return Check::OddCount;
    }
    if (time == 0) return Check::NoTime;
    if (starTime1 >= starTime2 || starTime2 >= starTime3 || starTime1 >= starTime3) return Check::StarOrder;
    return Check::Ok;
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
    case Check::Ok:
        break;
    }
    return "";
}

int LevelSave::placementType(const Json::Value& doc, int lv) {
    int type = JsonRead::intAt(doc, {"link", "info", StrExt::intToString(lv).c_str(), "type"}, 0);
    return type == 0 ? 2 : type;
}

int LevelSave::kindCount(tw::Dictionary* counts) {
    return counts ? static_cast<int>(counts->count()) : 0;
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
    cell.hasCover = mechanism && mechanism->count() > 0;
    if (cell.hasCover) cell.cover = tileOf(mechanism);
    return cell;
}

bool LevelSave::saveLevel(ToolsData* store, const std::vector<LevelCell>& cells, int time, int starTime1,
                          int starTime2, int starTime3) {
    Json::Value doc = store->getDataJsonValue();
    const int lv = store->getLv();
    const bool wasNew = store->getIsNew();
    store->setLvAndIsNew(lv, false);
    LevelData::writeLevel(doc, lv, wasNew, cells, time, starTime1, starTime2, starTime3);
    store->saveDataToDisk(Data::styledText(doc));
    return store->flush();
}
