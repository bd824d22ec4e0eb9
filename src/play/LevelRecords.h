#pragma once
// The rules of a won level's records and one-time star awards, applied to a copy of the save data:
// the best clear time, the best star count, the three awards (coins or an item) for reaching one,
// two and three stars, and the unlocking of the next level. Pure data: no nodes, no messages, no
// disk; Progress::recordWin saves the outcome the frame the level is won and GameOverLayer shows it.

#include "data/LevelData.h"

#include <functional>
#include <json/json.h>
#include <string>

/// Kinds of a star award as stored under "type" (0: not granted yet).
enum LevelAwardType {
    kAwardNone = 0,
    kAwardBomb = 1,
    kAwardFind = 2,
    kAwardRefresh = 3,
    kAwardTime = 4,
    kAwardCoin = 5,
};

class LevelRecords {
public:
    /// Awards per level ("award1" .. "award3").
    static constexpr int kAwardCount = 3;
    /// Slots of the third award's draw: sixteen coin slots, then bomb, find, refresh, time.
    static constexpr int kDrawSlots = 20;

    /// What one award row of the results panel shows after the play.
    struct AwardRow {
        int type = kAwardNone;   ///< stored type after the play (0: not granted)
        int count = 0;           ///< stored amount after the play
        bool earned = false;     ///< the best star count reaches this award
        bool grantedNow = false; ///< granted by this play (else, when earned, granted before)
        /// "x?" while not granted, else "x" followed by the count.
        std::string text() const;
    };

    /// The outcome of one won play.
    struct Outcome {
        bool applied = false;       ///< false when the save data is not an object (nothing was changed)
        int bestTime = 0;           ///< the stored best clear time after the play (0: none)
        bool newRecord = false;     ///< this play set the best time
        int bestStars = 0;          ///< the larger of the stored and the played star count (at most 3)
        bool newThreeStars = false; ///< the level was newly rated three stars ("ThreeStar" event)
        AwardRow rows[kAwardCount];
    };

    /// Draw source: a non-negative 31-bit random integer per call.
    using Draw = std::function<long()>;

    /// The grant of the third award for a draw (taken modulo 20): coins equal to `timeCoins` for
    /// slots 0..15, else one bomb, find, refresh or time item.
    static void thirdAward(long draw, int timeCoins, int& type, int& count);

    /// Applies a won play of `level` (`stars` 1..3, clamped) that took `usedSeconds` to `save` (a
    /// copy of the save data): best time, best stars, the awards that the best star count reaches
    /// and have not been granted, added to "items", and "level"/(level + 1)/"star" kept or set to 0.
    /// Amounts come from `info` ("startime2", "startime3", "time"; negative amounts grant 0).
    /// `draw` is asked once, only when the third award is granted.
    static Outcome applyWin(Json::Value& save, const LevelInfo& info, int level, int usedSeconds, int stars,
                            const Draw& draw);

    /// The save key under "items" of an award type ("bomb", ..., "coin"); empty for other types.
    static const char* itemKey(int type);
    /// Seconds as two-digit minutes (modulo 60), a colon and two-digit seconds: 75 -> "01:15".
    /// Negative input shows as 00:00.
    static std::string formatClock(int seconds);
};
