#include "support/LevelLoopFixture.h"

#include "play/GameOverLayer.h"
#include "play/LevelRecords.h"

#include "data/Localization.h"

#include "engine/base/Random.h"
#include "engine/base/Saturate.h"
#include "engine/scene/Layer.h"

#include <algorithm>
#include <climits>

using tw::Point;

namespace {

LevelInfo info(int time, int st2, int st3) {
    LevelInfo i;
    i.present = true;
    i.time = time;
    i.starTime1 = 10;
    i.starTime2 = st2;
    i.starTime3 = st3;
    return i;
}

Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(Data::parseJsonText(text, v)) << text;
    return v;
}

/// A draw source that counts its calls and always gives `value`.
struct FixedDraw {
    long value = 0;
    int calls = 0;
    LevelRecords::Draw fn() {
        return [this] {
            ++calls;
            return value;
        };
    }
};

} // namespace

// ---- the rules on the save data ----

// The third award's 20 slots: sixteen of coins worth the level time, then one each of bomb, find,
// refresh and time; the draw is taken modulo 20.
TEST(LevelRecordsTest, ThirdAwardDrawSlots) {
    struct Row {
        long draw;
        int type, count;
    };
    const Row rows[] = {{0, kAwardCoin, 120},  {15, kAwardCoin, 120},  {16, kAwardBomb, 1},
                        {17, kAwardFind, 1},   {18, kAwardRefresh, 1}, {19, kAwardTime, 1},
                        {20, kAwardCoin, 120}, {36, kAwardBomb, 1},    {2147483639L, kAwardTime, 1}};
    for (const Row& r : rows) {
        int type = -1, count = -1;
        LevelRecords::thirdAward(r.draw, 120, type, count);
        EXPECT_EQ(type, r.type) << r.draw;
        EXPECT_EQ(count, r.count) << r.draw;
    }
}

TEST(LevelRecordsTest, ClockTextIsMinutesAndSeconds) {
    const std::pair<int, const char*> rows[] = {{75, "01:15"},   {0, "00:00"},    {9, "00:09"},
                                                {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"},
                                                {-4, "00:00"}};
    for (const auto& [s, text] : rows) EXPECT_EQ(LevelRecords::formatClock(s), text) << s;
}

// Best time and best stars over a table of stored records and plays.
TEST(LevelRecordsTest, BestTimeAndBestStars) {
    struct Row {
        const char* name;
        const char* record; // "level"/"2" before the play
        int used, stars;
        int bestTime;
        bool newRecord;
        int storedStars, bestStars;
        bool threeStarEvent;
    };
    const Row rows[] = {
        {"first win", R"({"star":0})", 50, 2, 50, true, 2, 2, false},
        {"faster", R"({"star":2,"bestTime":50})", 40, 1, 40, true, 2, 2, false},
        {"equal time", R"({"star":2,"bestTime":50})", 50, 2, 50, false, 2, 2, false},
        {"slower", R"({"star":2,"bestTime":50})", 70, 3, 50, false, 3, 3, true},
        {"none stored", R"({"star":1,"bestTime":0})", 90, 1, 90, true, 1, 1, false},
        {"already three", R"({"star":3,"bestTime":20})", 30, 3, 20, false, 3, 3, false},
        {"no record", "null", 30, 3, 30, true, 3, 3, true},
        {"wrong types", R"({"star":"3","bestTime":[1]})", 30, 1, 30, true, 1, 1, false},
        {"stars clamped", R"({"star":0})", 30, 7, 30, true, 3, 3, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Json::Value save = parse(std::string(R"({"level":{"2":)") + r.record + R"(},"items":{"coin":0}})");
        FixedDraw draw;
        const auto o = LevelRecords::applyWin(save, info(120, 40, 70), 2, r.used, r.stars, draw.fn());
        EXPECT_TRUE(o.applied);
        EXPECT_EQ(o.bestTime, r.bestTime);
        EXPECT_EQ(o.newRecord, r.newRecord);
        EXPECT_EQ(o.bestStars, r.bestStars);
        EXPECT_EQ(o.newThreeStars, r.threeStarEvent);
        EXPECT_EQ(save["level"]["2"]["bestTime"].asInt(), r.bestTime);
        EXPECT_EQ(save["level"]["2"]["star"].asInt(), r.storedStars);
    }
}

// Awards are granted once, up to the best star count, and add to the stock; the draw is made only
// when the third award is granted.
TEST(LevelRecordsTest, AwardsAreGrantedOnce) {
    // First win with two stars: coins of startime2 and startime3, the third award still open.
    Json::Value save = parse(R"({"level":{"2":{"star":0}},"items":{"coin":5,"bomb":1}})");
    FixedDraw draw;
    draw.value = 16; // a bomb
    auto o = LevelRecords::applyWin(save, info(120, 40, 70), 2, 60, 2, draw.fn());
    EXPECT_EQ(draw.calls, 0);
    EXPECT_TRUE(o.rows[0].grantedNow && o.rows[1].grantedNow);
    EXPECT_FALSE(o.rows[2].earned);
    EXPECT_EQ(o.rows[0].text(), "x40");
    EXPECT_EQ(o.rows[1].text(), "x70");
    EXPECT_EQ(o.rows[2].text(), "x?");
    EXPECT_EQ(o.rows[2].type, kAwardNone);
    EXPECT_EQ(save["items"]["coin"].asInt(), 5 + 40 + 70);
    EXPECT_EQ(save["level"]["2"]["award1"], parse(R"({"type":5,"count":40})"));
    EXPECT_EQ(save["level"]["2"]["award2"], parse(R"({"type":5,"count":70})"));
    EXPECT_FALSE(save["level"]["2"].isMember("award3"));

    // The same stars again: nothing new.
    o = LevelRecords::applyWin(save, info(120, 40, 70), 2, 50, 2, draw.fn());
    EXPECT_FALSE(o.rows[0].grantedNow || o.rows[1].grantedNow);
    EXPECT_TRUE(o.rows[0].earned && o.rows[1].earned);
    EXPECT_EQ(save["items"]["coin"].asInt(), 115);

    // Three stars: only the third award, drawn once; the item goes up by one.
    o = LevelRecords::applyWin(save, info(120, 40, 70), 2, 45, 3, draw.fn());
    EXPECT_EQ(draw.calls, 1);
    EXPECT_FALSE(o.rows[0].grantedNow || o.rows[1].grantedNow);
    EXPECT_TRUE(o.rows[2].grantedNow);
    EXPECT_EQ(o.rows[2].text(), "x1");
    EXPECT_TRUE(o.newThreeStars);
    EXPECT_EQ(save["items"]["bomb"].asInt(), 2);
    EXPECT_EQ(save["items"]["coin"].asInt(), 115);
    EXPECT_EQ(save["level"]["2"]["award3"], parse(R"({"type":1,"count":1})"));

    // A later three-star play draws nothing more.
    LevelRecords::applyWin(save, info(120, 40, 70), 2, 45, 3, draw.fn());
    EXPECT_EQ(draw.calls, 1);
}

// Awards of 0 coins are still granted (type 5, count 0) and count as received afterwards.
TEST(LevelRecordsTest, ZeroAmountAwardsAreGranted) {
    Json::Value save = parse(R"({"level":{"4":{"star":0}},"items":{"coin":3}})");
    auto o = LevelRecords::applyWin(save, info(0, 0, -5), 4, 10, 3, [] { return 0L; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(o.rows[i].grantedNow) << i;
        EXPECT_EQ(o.rows[i].type, kAwardCoin) << i;
        EXPECT_EQ(o.rows[i].count, 0) << i;
        EXPECT_EQ(o.rows[i].text(), "x0") << i;
    }
    EXPECT_EQ(save["items"]["coin"].asInt(), 3);
    o = LevelRecords::applyWin(save, info(0, 0, 0), 4, 10, 3, [] { return 0L; });
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(o.rows[i].earned && !o.rows[i].grantedNow) << i;
}

// Coins at the limit plus an award wrapped to -2147483257 in a release build: counts saturate.
TEST(LevelRecordsTest, AwardsOnCountsAtTheLimitStayAtTheLimit) {
    Json::Value save = parse(R"({"level":{"4":{"star":0}},"items":{"coin":2147483647,"bomb":2147483647}})");
    LevelRecords::applyWin(save, info(120, 40, 70), 4, 10, 3, [] { return 16L; }); // the third: a bomb
    EXPECT_EQ(save["items"]["coin"].asInt(), INT_MAX);
    EXPECT_EQ(save["items"]["bomb"].asInt(), INT_MAX);
    EXPECT_EQ(tw::saturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(tw::saturatingMul(214748365, 10), INT_MAX);
}

// The level after the won one opens; an existing record of it is kept as it is, also after the last
// level, and bad records of the played level are replaced.
TEST(LevelRecordsTest, NextLevelOpensAndBadRecordsAreReplaced) {
    Json::Value save = parse(R"({"level":{"3":{"star":2,"bestTime":77}},"items":{}})");
    LevelRecords::applyWin(save, info(150, 50, 80), 2, 60, 1, nullptr);
    EXPECT_EQ(save["level"]["3"], parse(R"({"star":2,"bestTime":77})"));

    save = parse(R"({"level":{"30":{"star":0}}})");
    LevelRecords::applyWin(save, info(150, 50, 80), 30, 60, 1, nullptr);
    EXPECT_EQ(save["level"]["31"], parse(R"({"star":0})"));
    EXPECT_EQ(save["items"]["coin"].asInt(), 50);

    save = parse(R"({"level":{"2":7,"3":{"star":"x"}},"items":[1]})");
    auto o = LevelRecords::applyWin(save, info(150, 50, 80), 2, 60, 2, nullptr);
    EXPECT_TRUE(o.applied);
    EXPECT_EQ(save["level"]["2"]["star"].asInt(), 2);
    EXPECT_EQ(save["level"]["3"]["star"].asInt(), 0);
    EXPECT_EQ(save["items"]["coin"].asInt(), 130);

    save = parse(R"({"level":{"2":{"star":1,"award1":"given","award2":{"type":"5"}}}})");
    o = LevelRecords::applyWin(save, info(150, 50, 80), 2, 60, 2, nullptr);
    EXPECT_TRUE(o.rows[0].grantedNow && o.rows[1].grantedNow) << "unreadable awards count as not granted";

    Json::Value notObject(Json::arrayValue);
    o = LevelRecords::applyWin(notObject, info(150, 50, 80), 2, 60, 2, nullptr);
    EXPECT_FALSE(o.applied);
    EXPECT_EQ(notObject, Json::Value(Json::arrayValue));
}

// ---- on the results panel ----

class AwardsTest : public LevelLoopTest {
protected:
    GameOverLayer* win(int level, int used, int stars) {
        gd()->setLv(level);
        if (board) board->removeFromParent();
        board = tw::Layer::create();
        addToScene(board);
        results = GameOverLayer::create();
        results->setTag(GameOverLayer::kResultsTag);
        results->showInfo(level, used, stars, decide(level, used, stars));
        board->addChild(results, GameOverLayer::kResultsZOrder);
        stepSeconds(GameOverLayer::kBannerSeconds + 0.05);
        EXPECT_NE(results->getPanel(), nullptr);
        return results;
    }
    tw::Sprite* panel() { return results->getPanel(); }
    float hw() { return panel()->getContentSize().width / 2; }
    float hh() { return panel()->getContentSize().height / 2; }
    /// The texts of the award rows (font/5.fnt labels), top to bottom.
    std::vector<std::string> rowTexts() {
        std::vector<tw::LabelBMFont*> rows;
        for (tw::LabelBMFont* l : bmLabels(panel()))
            if (l->getFntFile() == "font/5.fnt") rows.push_back(l);
        std::sort(rows.begin(), rows.end(),
                  [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
        std::vector<std::string> out;
        for (auto* l : rows) out.push_back(l->getString());
        return out;
    }

    tw::Layer* board = nullptr;
    GameOverLayer* results = nullptr;
};

// The first win of level 2 with three stars, then a slower replay with one star; after each the save
// file is read back by a fresh GlobalData.
TEST_F(AwardsTest, FirstThreeStarWinThenSlowerReplay) {
    setSave(R"({"level":{"1":{"star":3,"bestTime":20},"2":{"star":0}},)"
            R"("items":{"bomb":1,"find":1,"refresh":1,"time":1,"coin":5}})");
    // Level 2: time 120, star times 40 and 70 pay awards 1 and 2.
    tw::random::seed(4242);
    const long d = tw::random::next31();
    tw::random::seed(4242);
    int type3 = 0, count3 = 0;
    LevelRecords::thirdAward(d, 120, type3, count3);

    ASSERT_NE(win(2, 30, 3), nullptr);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    const std::vector<std::string> calls = hostCalls.callTexts();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "umengOnEventValue Levels ThreeStar 2 0"), calls.end());
    EXPECT_EQ(spy.count(msg::RefleshItems), 1);

    // The new best time blinks.
    tw::LabelBMFont* best = bmLabel(panel(), "00:30");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getFntFile(), "font/8.fnt");
    EXPECT_GT(best->numberOfRunningActions(), 0u);
    tw::Sprite* bestImg = spriteWithImage(panel(), Localization::imgNation("bestRecord", "png"));
    ASSERT_NE(bestImg, nullptr);
    EXPECT_GT(bestImg->numberOfRunningActions(), 0u);

    // Three new awards fade in on their plates; all six row stars are gold.
    auto plates = spritesWithImage(panel(), "dialog_1.png");
    ASSERT_EQ(plates.size(), 3u);
    std::sort(plates.begin(), plates.end(),
              [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
    for (auto* p : plates) EXPECT_LT(p->getOpacity(), 255);
    EXPECT_EQ(plates[2]->getOpacity(), 0) << "the third plate waits a second";
    EXPECT_EQ(rowTexts(), std::vector<std::string>({"x40", "x70", "x" + std::to_string(count3)}));
    EXPECT_EQ(spritesWithImage(panel(), "star.png").size(), 6u);
    EXPECT_EQ(spritesWithImage(panel(), "star_gray.png").size(), 0u);
    EXPECT_EQ(spritesWithImage(panel(), "coin.png").size(), type3 == kAwardCoin ? 3u : 2u);
    stepSeconds(2.1);
    for (auto* p : plates) EXPECT_EQ(p->getOpacity(), 255);
    EXPECT_FALSE(screenshot("three-stars").empty());

    Json::Value v = reloadSave();
    const Json::Value& rec = v["level"]["2"];
    EXPECT_EQ(rec["star"].asInt(), 3);
    EXPECT_EQ(rec["bestTime"].asInt(), 30);
    EXPECT_EQ(rec["award1"], parse(R"({"type":5,"count":40})"));
    EXPECT_EQ(rec["award2"], parse(R"({"type":5,"count":70})"));
    EXPECT_EQ(rec["award3"]["type"].asInt(), type3);
    EXPECT_EQ(rec["award3"]["count"].asInt(), count3);
    EXPECT_EQ(v["items"]["coin"].asInt(), 5 + 40 + 70 + (type3 == kAwardCoin ? 120 : 0));
    if (type3 != kAwardCoin) {
        EXPECT_EQ(v["items"][LevelRecords::itemKey(type3)].asInt(), 2);
    }
    EXPECT_EQ(v["level"]["3"], parse(R"({"star":0})"));
    EXPECT_EQ(v["level"]["1"], parse(R"({"star":3,"bestTime":20})"));

    // Replay: slower, one star. Nothing new; every row shows the received stamp.
    {
        Json::Value w = gd()->getDataJsonValue();
        w["level"]["3"] = parse(R"({"star":2,"bestTime":77})");
        setSave(w.toStyledString());
    }
    spy.clear();
    hostCalls.clear();
    ASSERT_NE(win(2, 100, 1), nullptr);
    for (const std::string& c : hostCalls.callTexts()) EXPECT_EQ(c.find("ThreeStar"), std::string::npos) << c;
    best = bmLabel(panel(), "00:30");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->numberOfRunningActions(), 0u) << "no new record, no blinking";
    EXPECT_EQ(spritesWithImage(panel(), "dialog_1.png").size(), 0u);
    auto stamps = spritesWithImage(panel(), Localization::imgNation("received", "png"));
    ASSERT_EQ(stamps.size(), 3u);
    auto rows = spritesWithImage(panel(), "dialog_0.png");
    ASSERT_EQ(rows.size(), 3u);
    const auto byHeight = [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); };
    std::sort(stamps.begin(), stamps.end(), byHeight);
    std::sort(rows.begin(), rows.end(), byHeight);
    for (int i = 0; i < 3; ++i) {
        // Each stamp lies inside its row, on the row's centre line.
        EXPECT_EQ(stamps[i]->getOpacity(), 255);
        const tw::Rect stamp = stamps[i]->getBoundingBox(), row = rows[i]->getBoundingBox();
        EXPECT_GE(stamp.getMinX(), row.getMinX());
        EXPECT_LE(stamp.getMaxX(), row.getMaxX()) << "row " << i;
        EXPECT_FLOAT_EQ(stamp.getMidY(), row.getMidY()) << "row " << i;
    }
    EXPECT_EQ(rowTexts(), std::vector<std::string>({"x40", "x70", "x" + std::to_string(count3)}));
    EXPECT_EQ(spritesWithImage(panel(), "star.png").size(), 6u) << "the best stars stay three";
    stepSeconds(2);
    EXPECT_FALSE(screenshot("replay").empty());

    Json::Value r = reloadSave();
    EXPECT_EQ(r["level"]["2"], rec);
    EXPECT_EQ(r["items"], v["items"]);
    EXPECT_EQ(r["level"]["3"], parse(R"({"star":2,"bestTime":77})"));
}

// A first win with two stars: awards 1 and 2 granted, the third row a gift with "x?", the stars of
// rows 1 and 2 gold.
TEST_F(AwardsTest, TwoStarWinLeavesTheThirdAwardOpen) {
    ASSERT_NE(win(1, 140, 2), nullptr);
    EXPECT_EQ(rowTexts(), std::vector<std::string>({"x60", "x100", "x?"}));
    EXPECT_EQ(spritesWithImage(panel(), "gift.png").size(), 1u);
    EXPECT_EQ(spritesWithImage(panel(), "star.png").size(), 3u);
    EXPECT_EQ(spritesWithImage(panel(), "star_gray.png").size(), 3u);
    Json::Value v = reloadSave();
    EXPECT_EQ(v["level"]["1"]["star"].asInt(), 2);
    EXPECT_FALSE(v["level"]["1"].isMember("award3"));
    EXPECT_EQ(v["items"]["coin"].asInt(), 160);
    EXPECT_EQ(v["level"]["2"]["star"].asInt(), 0);
}

// A win on the last level still opens a record for the level after it.
TEST_F(AwardsTest, WinOnTheLastLevelOpensTheNextRecord) {
    ASSERT_NE(win(3, 60, 1), nullptr);
    Json::Value v = reloadSave();
    EXPECT_EQ(v["level"]["4"], parse(R"({"star":0})"));
}

// The award icons by type, all with anchor (1, 0.5); unknown types give an empty sprite.
TEST_F(AwardsTest, AwardIconsByType) {
    const char* files[] = {"gift.png", "bomb.png", "find.png", "reflesh.png", "time.png", "coin.png"};
    for (int type = -1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        tw::RefPtr<tw::Sprite> s(GameOverLayer::createSpriteByType(type));
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->getAnchorPoint().x, 1.f);
        EXPECT_FLOAT_EQ(s->getAnchorPoint().y, 0.5f);
        if (type >= 0 && type <= 5) {
            EXPECT_EQ(s->getTexture(), tw::TextureCache::instance().textureForKey(files[type]));
            EXPECT_NE(s->getTexture(), nullptr);
        } else {
            EXPECT_EQ(s->getTexture(), nullptr);
        }
    }
}
