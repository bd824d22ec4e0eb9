// Level data: a game.json document read as the board and the map read it.
#include "FuzzSupport.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/LevelData.h"
#include "engine/base/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = (fuzz::quiet(), true);
    (void)once;
    Json::Value v;
    if (Data::parseJsonText(reinterpret_cast<const char*>(data), size, v)) {
        tw::Dictionary* game = tw::Dictionary::create();
        JsonDic::parseJsonToDic(game, v);
        const int count = LevelData::levelCount(game);
        for (int lv : LevelData::contentIds(game)) {
            LevelData::readCells(game, lv);
            LevelInfo info = LevelData::readInfo(game, lv);
            // Tries a negative remainder, zero, small values and a very large one against whatever
            // limits the input put in info.
            for (int r : {-1, 0, 1, 59, 1 << 30}) LevelData::starsForRemaining(info, r);
            LevelData::hasNextLevel(game, lv);
        }
        // Reads low ids whether or not contentIds listed them, stopping at count: with a count of
        // 1, only 0 and 1 are read.
        for (int lv = 0; lv <= 3 && lv <= count; ++lv) LevelData::readCells(game, lv);
    }
    fuzz::drain();
    return 0;
}
