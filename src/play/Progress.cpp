#include "play/Progress.h"

#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/StrExt.h"
#include "engine/base/Log.h"

#include <utility>

LevelRecords::Outcome Progress::recordWin(int level, int usedSeconds, int stars,
                                          const LevelRecords::Draw& draw) {
    const LevelInfo info = LevelData::readInfo(store_->getGameJsonDic(), level);
    Json::Value save = store_->getDataJsonValue();
    LevelRecords::Outcome o = LevelRecords::applyWin(save, info, level, usedSeconds, stars, draw);
    if (!o.applied) return o;
    // The win is the one save a player must never lose: it is on disk before the game goes on.
    if (!store_->saveDataValue(std::move(save)) || !GlobalData::finishSaves())
        tw::logLine("---*** Error:the win of level %d could not be written ***---", level);
    return o;
}

int Progress::bestStars(int level) const {
    const std::string key = StrExt::intToString(level);
    return JsonRead::intAt(store_->dataValue(), {"level", key.c_str(), "star"});
}
