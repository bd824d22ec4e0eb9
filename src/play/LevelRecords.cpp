/*
 * Turns one won play into changes of the save data and a summary of them for display. The level's
 * record is settled first, because the best star count decides which awards are due; awards
 * already stored are then read back and the missing ones paid into the item stock. Once paid, an
 * award's type is kept in the record, which stops a replay from paying it again.
 */
#include "play/LevelRecords.h"

#include "data/JsonRead.h"
#include "data/StrExt.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"

#include <algorithm>
#include <string>

namespace {
const char* const kAwardKeys[LevelRecords::kAwardCount] = {"award1", "award2", "award3"};
} // namespace

// The type decides, not the count: a granted award of 0 coins reads "x0".
std::string LevelRecords::AwardRow::text() const {
    return type != kAwardNone ? "x" + StrExt::intToString(count) : std::string("x?");
}

const char* LevelRecords::itemKey(int type) {
    switch (type) {
    case kAwardBomb:
        return "bomb";
    case kAwardFind:
        return "find";
    case kAwardRefresh:
        return "refresh";
    case kAwardTime:
        return "time";
    case kAwardCoin:
        return "coin";
    default:
        return "";
    }
}

void LevelRecords::thirdAward(long draw, int timeCoins, int& type, int& count) {
    // Slot order: sixteen coin slots, then one bomb, find, refresh and time item.
    long slot = draw % kDrawSlots;
    // The remainder keeps the sign of the draw: -3 gives slot -3, moved here to 17, a find item.
    if (slot < 0) slot += kDrawSlots;
    if (slot < 16) {
        type = kAwardCoin;
        count = std::max(0, timeCoins);
        return;
    }
    // Relies on the four item types being numbered in slot order: slot 16 gives 1 (bomb), slot 19
    // gives 4 (time).
    type = kAwardBomb + static_cast<int>(slot - 16);
    count = 1;
}

std::string LevelRecords::formatClock(int seconds) {
    if (seconds < 0) seconds = 0;
    return StrExt::stringWithFormat("%02d:%02d", (seconds / 60) % 60, seconds % 60);
}

LevelRecords::Outcome LevelRecords::applyWin(Json::Value& save, const LevelInfo& info, int level,
                                             int usedSeconds, int stars, const Draw& draw) {
    Outcome out;
    if (!save.isObject()) {
        tw::logLine("---*** Error:save data is not an object, level %d not recorded ***---", level);
        return out;
    }
    out.applied = true;
    // At least one star counts for a win, so the first award is always reached.
    stars = std::clamp(stars, 1, 3);
    if (usedSeconds < 0) usedSeconds = 0;

    const std::string key = StrExt::intToString(level);
    Json::Value& rec = JsonRead::ensureObjectPath(save, {"level", key.c_str()});

    // Best time: 0 means none yet.
    const int storedBest = JsonRead::getInt(rec, "bestTime");
    // An equal time is no new record.
    if (storedBest <= 0 || usedSeconds < storedBest) {
        out.newRecord = true;
        out.bestTime = usedSeconds;
    } else {
        out.bestTime = storedBest;
    }
    rec["bestTime"] = out.bestTime;

    // Best stars.
    const int storedStars = JsonRead::getInt(rec, "star");
    if (stars > storedStars) {
        rec["star"] = stars;
        out.newThreeStars = stars == 3;
    }
    // Limits a stored count above 3 too, since it bounds the index into rows below.
    out.bestStars = std::clamp(std::max(stars, storedStars), 0, 3);

    // Awards: what is stored, then the ones the best star count reaches for the first time.
    for (int i = 0; i < kAwardCount; ++i) {
        const Json::Value& award = JsonRead::member(rec, kAwardKeys[i]);
        AwardRow& row = out.rows[i];
        row.type = JsonRead::getInt(award, "type");
        row.count = JsonRead::getInt(award, "count");
        row.earned = i + 1 <= out.bestStars;
    }
    Json::Value& items = JsonRead::ensureObject(save, "items");
    for (int i = 0; i < out.bestStars; ++i) {
        AwardRow& row = out.rows[i];
        // Going from one star to three pays only the second and third awards.
        if (row.type != kAwardNone) continue;
        if (i == 0) {
            row.type = kAwardCoin;
            row.count = std::max(0, info.starTime2);
        } else if (i == 1) {
            row.type = kAwardCoin;
            row.count = std::max(0, info.starTime3);
        } else {
            // Without a draw source the draw is 0, a coin slot.
            thirdAward(draw ? draw() : 0, info.time, row.type, row.count);
        }
        row.grantedNow = true;
        const char* item = itemKey(row.type);
        // The stock is read anew for each award, so two coin awards in one play add up; the sum
        // stops at the integer limit instead of wrapping.
        items[item] = tw::saturatingAdd(JsonRead::getInt(items, item), row.count);
        Json::Value granted(Json::objectValue);
        granted["type"] = row.type;
        granted["count"] = row.count;
        rec[kAwardKeys[i]] = granted;
    }

    // The next level opens: its record keeps its star count, or starts with 0.
    const std::string nextKey = StrExt::intToString(level + 1);
    Json::Value& next = JsonRead::ensureObjectPath(save, {"level", nextKey.c_str()});
    next["star"] = JsonRead::getInt(next, "star");
    return out;
}
