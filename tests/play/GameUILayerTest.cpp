#include "support/LevelLoopFixture.h"

#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerGuideLayer.h"

#include "board/Grid.h"
#include "widgets/BaseButton.h"

#include "engine/director/Director.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/ProgressTimer.h"

#include <cmath>

using tw::Point;
using State = GameUILayer::ClockState;

namespace {
constexpr const char* kLevel60 = R"({"time":60,"startime1":0,"startime2":20,"startime3":40,"type":1})";
} // namespace

class GameUILayerTest : public LevelLoopTest {
protected:
    GameUILayer* makeHud(int lv = 1) {
        if (hud && hud->getParent()) hud->removeFromParent();
        gd()->setLv(lv);
        hud = GameUILayer::create();
        EXPECT_NE(hud, nullptr);
        if (!hud) return nullptr;
        addToScene(hud);
        step();
        return hud;
    }
    /// Starts the level clock at kT0 + t (a whole second) as the countdown does, and ticks once.
    void startAt(int t) {
        host().setTime(kT0 + t);
        post(msg::GameStatus, 0);
        step();
    }
    /// Sets the clock half a second past kT0 + t and ticks once.
    void at(int t) {
        host().setTime(kT0 + t + 0.5);
        step();
    }
    int shown() { return std::stoi(hud->getTimeLabel()->getString()); }
    int countShown(int id) { return std::stoi(hud->getCountLabel(id)->getString()); }
    void tapButton(int id) {
        ASSERT_NE(hud->getButton(id), nullptr);
        tap(worldCentre(hud->getButton(id)));
        step();
    }
    GamePauseLayer* pauseDialog() {
        for (tw::Node* c : hud->getChildren())
            if (auto* d = dynamic_cast<GamePauseLayer*>(c)) return d;
        return nullptr;
    }
    /// The count of `key` under "items" in data.json as a fresh process reads it.
    int savedCount(const char* key) {
        GlobalData::finishSaves(); // the save writer's queued write first
        Json::Value v = Data::readJsonData(Data::writableDir(), GlobalData::kSaveFileName);
        return JsonRead::intAt(v, {"items", key}, -1);
    }

    GameUILayer* hud = nullptr;
};

// The HUD of level 1 is built from the packaged pictures and fonts and lies on the screen.
TEST_F(GameUILayerTest, BuildsTheHudOnTheScreen) {
    ASSERT_NE(makeHud(1), nullptr);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_EQ(hud->getLevelTime(), 180);
    EXPECT_EQ(hud->getTimeLabel()->getString(), "180");
    EXPECT_EQ(hud->getClockState(), State::Waiting);
    ASSERT_NE(hud->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(hud->getProgressBar()->getPercentage(), 100.f);

    // Star marks at their share of the bar; the first never shows its line.
    const float W = hud->getStarMark(1)->getParent()->getContentSize().width;
    const int times[3] = {30, 60, 100};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(hud->getStarMark(i), nullptr);
        EXPECT_NEAR(hud->getStarMark(i)->getPositionX(), times[i - 1] / 180.f * W, 0.01f) << i;
    }
    EXPECT_EQ(hud->getStarMark(1)->getOpacity(), 0);
    EXPECT_EQ(hud->getStarMark(2)->getOpacity(), 255);
    EXPECT_EQ(hud->getStarMark(3)->getOpacity(), 255);

    // A first start owns one of each item.
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(countShown(id), 1) << id;

    // Everything on the 640 x 960 screen; the top bar hangs 10 points below the top.
    tw::Node* top = hud->getButton(GameUILayer::kPauseBtn)->getParent();
    EXPECT_NEAR(worldBox(top).origin.y + worldBox(top).size.height, 950.f, 0.5f);
    for (int id = 0; id <= 4; ++id) EXPECT_TRUE(onScreen(worldBox(hud->getButton(id)))) << id;
    EXPECT_TRUE(onScreen(worldBox(hud->getTimeLabel())));
    EXPECT_TRUE(onScreen(worldBox(hud->getStarMark(1)->getParent())));
    // The item buttons' narrowed hit boxes do not overlap, so a tap hits one button only.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            tw::Rect ra = hud->getButton(a)->addBoundingBox();
            tw::Rect rb = hud->getButton(b)->addBoundingBox();
            EXPECT_LE(ra.origin.x + ra.size.width, rb.origin.x + 0.5f) << a << " " << b;
        }
    EXPECT_FALSE(screenshot().empty());
}

// With a notch and a home bar the top bar hangs under the one and the item row stands above the
// other; the grass strip still reaches the screen's bottom edge.
TEST_F(GameUILayerTest, BarsKeepClearOfTheSafeArea) {
    tw::Director::instance()->setSafeAreaInsets(60, 0, 40, 0); // pixels = points on 640 x 960
    ASSERT_NE(makeHud(2), nullptr);
    tw::Node* top = hud->getButton(GameUILayer::kPauseBtn)->getParent();
    EXPECT_NEAR(worldBox(top).getMaxY(), 960.f - 60.f - 10.f, 0.5f);
    for (int id = 1; id <= 4; ++id) {
        const tw::Rect box = worldBox(hud->getButton(id));
        EXPECT_GE(box.origin.y, 40.f) << id;
        EXPECT_LE(box.getMaxY(), 960.f - 60.f) << id;
    }
    EXPECT_LE(worldBox(hud->getTimeLabel()).getMaxY(), 900.f);
    tw::Director::instance()->setSafeAreaInsets(0, 0, 0, 0);
}

// With level time 60 and star times 0, 20, 40 the line of mark 3 goes at 40 seconds left, that of
// mark 2 at 20, and mark 1 never shows one.
TEST_F(GameUILayerTest, StarMarksGoAsTheirTimesPass) {
    setLevels(levelDoc(1, kLevel60));
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    struct Row {
        int t, mark2, mark3;
    };
    const Row rows[] = {{10, 255, 255}, {19, 255, 255}, {20, 255, 0}, {39, 255, 0}, {40, 0, 0}, {59, 0, 0}};
    for (const Row& r : rows) {
        at(r.t);
        SCOPED_TRACE("remaining " + std::to_string(60 - r.t));
        EXPECT_EQ(shown(), 60 - r.t);
        EXPECT_NEAR(hud->getProgressBar()->getPercentage(), (60 - r.t) / 60.f * 100.f, 0.01f);
        EXPECT_EQ(hud->getStarMark(1)->getOpacity(), 0);
        EXPECT_EQ(hud->getStarMark(2)->getOpacity(), r.mark2);
        EXPECT_EQ(hud->getStarMark(3)->getOpacity(), r.mark3);
    }
    // The icons on the marks stay.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(hud->getStarMark(i)->getChildren().front()->getOpacity(), 255);
}

// "LastThreeSecMsg" goes out once, at the first tick with 3 or fewer seconds left: stepping through
// the seconds, and also when the clock jumps straight below 3 while frames stood still.
TEST_F(GameUILayerTest, LastThreeSecondsArePostedOncePerLevel) {
    setLevels(levelDoc(1, kLevel60));
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    for (int t = 50; t <= 56; ++t) {
        at(t);
        EXPECT_EQ(spy.count(msg::LastThreeSec), t >= 57 ? 1 : 0) << t;
    }
    at(57);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 1);
    // A pause and resume in the last seconds does not post it again.
    post(msg::GameStatus, 2);
    host().setTime(kT0 + 70.5);
    post(msg::GameStatus, 1);
    for (int t = 71; t <= 75; ++t) at(t);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 1);
    EXPECT_EQ(spy.count(msg::GameOver), 1);

    // A new level: frames stop at 5 seconds left and the next tick sees 2.
    spy.clear();
    ASSERT_NE(makeHud(1), nullptr);
    startAt(100);
    at(155);
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 0);
    at(158);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 1);
    at(159);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 1);
}

// When the time runs out the HUD posts "GameOverMsg" once with a remaining time of -1 and the
// level's numbers, and the clock stops for good.
TEST_F(GameUILayerTest, TimeRunningOutEndsTheLevelOnce) {
    setLevels(levelDoc(1, kLevel60));
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    at(60);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(spy.count(msg::GameOver), 0) << "0 seconds left is still playing";
    at(61);
    ASSERT_EQ(spy.count(msg::GameOver), 1);
    const auto rec = spy.of(msg::GameOver)[0];
    EXPECT_EQ(rec.field("remainTime"), -1);
    EXPECT_EQ(rec.field("time"), 60);
    EXPECT_EQ(rec.field("starTime1"), 0);
    EXPECT_EQ(rec.field("starTime2"), 20);
    EXPECT_EQ(rec.field("starTime3"), 40);
    EXPECT_EQ(hud->getClockState(), State::Over);
    at(70);
    post(msg::GameStatus, 3); // a late "board cleared" changes nothing
    post(msg::GameStatus, 1);
    at(80);
    EXPECT_EQ(spy.count(msg::GameOver), 1);
    EXPECT_EQ(shown(), 0);
}

// "GameStatusMsg" 3 (board cleared) ends the level with the seconds left at the last tick; during a
// freeze it stops both ticks at once.
TEST_F(GameUILayerTest, BoardClearedEndsTheLevelAtOnce) {
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    at(12);
    post(msg::GameStatus, 3);
    ASSERT_EQ(spy.count(msg::GameOver), 1);
    EXPECT_EQ(spy.of(msg::GameOver)[0].field("remainTime"), 168);
    at(20);
    EXPECT_EQ(shown(), 168);
    EXPECT_EQ(spy.count(msg::GameOver), 1);

    spy.clear();
    ASSERT_NE(makeHud(1), nullptr);
    startAt(100);
    at(110);
    tapButton(GameUILayer::kTimeBtn);
    ASSERT_EQ(hud->getClockState(), State::Frozen);
    at(113);
    post(msg::GameStatus, 3);
    ASSERT_EQ(spy.count(msg::GameOver), 1);
    EXPECT_EQ(spy.of(msg::GameOver)[0].field("remainTime"), 170);
    for (int t = 114; t <= 130; t += 2) at(t);
    EXPECT_EQ(spy.ints(msg::UseTimeItems), std::vector<int>({1})) << "the freeze tick stopped";
    EXPECT_EQ(spy.count(msg::GameOver), 1);

    // A board with nothing to clear reports before the clock starts: the used seconds stand at the
    // level time until the first tick, so no time is left (one star).
    spy.clear();
    ASSERT_NE(makeHud(1), nullptr);
    post(msg::GameStatus, 3);
    ASSERT_EQ(spy.count(msg::GameOver), 1);
    EXPECT_EQ(spy.of(msg::GameOver)[0].field("remainTime"), 0);
}

// A pause of 30 s through the pause button leaves the remaining time where it was; the label does
// not move while the dialog is open.
TEST_F(GameUILayerTest, PauseOfThirtySecondsKeepsTheRemainingTime) {
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    at(10);
    ASSERT_EQ(shown(), 170);
    tapButton(GameUILayer::kPauseBtn);
    EXPECT_EQ(spy.ints(msg::GameStatus), std::vector<int>({0, 2}));
    EXPECT_EQ(hud->getClockState(), State::Paused);
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    ASSERT_NE(pauseDialog(), nullptr);
    EXPECT_TRUE(tw::Director::instance()->isPaused());

    for (int t = 15; t <= 40; t += 5) {
        at(t);
        EXPECT_EQ(shown(), 170) << t;
    }
    tap(worldCentre(pauseDialog()->getButton(GamePauseLayer::kResumeBtn)));
    step(2);
    EXPECT_EQ(pauseDialog(), nullptr);
    EXPECT_FALSE(tw::Director::instance()->isPaused());
    EXPECT_EQ(hud->getClockState(), State::Running);
    EXPECT_NEAR(shown(), 170, 1);
    at(45);
    EXPECT_NEAR(shown(), 165, 1);
    EXPECT_EQ(spy.count(msg::GameOver), 0);
}

// A pause during the countdown does not start the clock on resume; the countdown's start does.
TEST_F(GameUILayerTest, PauseBeforeTheStartKeepsTheClockWaiting) {
    ASSERT_NE(makeHud(1), nullptr);
    tapButton(GameUILayer::kPauseBtn);
    ASSERT_NE(pauseDialog(), nullptr);
    host().setTime(kT0 + 20);
    tap(worldCentre(pauseDialog()->getButton(GamePauseLayer::kResumeBtn)));
    step(2);
    EXPECT_EQ(hud->getClockState(), State::Waiting);
    at(300);
    EXPECT_EQ(spy.count(msg::GameOver), 0);
    EXPECT_EQ(shown(), 180);
    startAt(400);
    at(410);
    EXPECT_EQ(shown(), 170);
}

// The time item used with 5 s left holds the clock for 10 to 11 seconds: no warning of the last
// seconds and no game over meanwhile, the freeze warning at 8 s, the end at 11 s, then the clock
// goes on from 5 s. The pause and time buttons do not react during the freeze; the others do.
TEST_F(GameUILayerTest, TimeFreezeWithFiveSecondsLeft) {
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    at(175);
    ASSERT_EQ(shown(), 5);
    tapButton(GameUILayer::kTimeBtn);
    EXPECT_EQ(hud->getClockState(), State::Frozen);
    EXPECT_EQ(spy.ints(msg::UseTimeItems), std::vector<int>({1}));
    EXPECT_EQ(played("sound/stoptime1.mp3"), 1);
    EXPECT_EQ(countShown(GameUILayer::kTimeBtn), 0);
    EXPECT_EQ(savedCount("time"), 0);
    EXPECT_FALSE(hud->getButton(GameUILayer::kPauseBtn)->hasTouchEvent());
    EXPECT_FALSE(hud->getButton(GameUILayer::kTimeBtn)->hasTouchEvent());
    step(10);
    EXPECT_EQ(hud->getFreezeEffect()->getOpacity(), 255);
    EXPECT_TRUE(onScreen(worldBox(hud->getFreezeEffect())));
    EXPECT_FALSE(screenshot("frozen").empty());

    // The pause button does nothing now; the bomb still works.
    tapButton(GameUILayer::kPauseBtn);
    EXPECT_EQ(pauseDialog(), nullptr);
    tapButton(GameUILayer::kBombBtn);
    EXPECT_EQ(spy.ints(msg::Props), std::vector<int>({1}));

    for (int e = 1; e <= 10; ++e) {
        at(175 + e);
        SCOPED_TRACE("freeze second " + std::to_string(e));
        EXPECT_EQ(spy.ints(msg::UseTimeItems), e >= 8 ? std::vector<int>({1, 2}) : std::vector<int>({1}));
        EXPECT_EQ(spy.count(msg::LastThreeSec), 0);
        EXPECT_EQ(spy.count(msg::GameOver), 0);
        EXPECT_EQ(shown(), 5);
    }
    at(186);
    EXPECT_EQ(spy.ints(msg::UseTimeItems), std::vector<int>({1, 2, 0}));
    EXPECT_EQ(hud->getClockState(), State::Running);
    EXPECT_TRUE(hud->getButton(GameUILayer::kPauseBtn)->hasTouchEvent());
    EXPECT_TRUE(hud->getButton(GameUILayer::kTimeBtn)->hasTouchEvent());
    EXPECT_EQ(hud->getFreezeEffect()->getOpacity(), 0);
    step();
    EXPECT_NEAR(shown(), 5, 1);
    at(187);
    EXPECT_NEAR(shown(), 4, 1);
    at(189);
    EXPECT_EQ(spy.count(msg::LastThreeSec), 1);
}

// Two fast presses of the bomb button with one bomb left: the first spends it, the second does
// nothing at all.
TEST_F(GameUILayerTest, TwoFastPressesWithOneBombLeft) {
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    const Point p = worldCentre(hud->getButton(GameUILayer::kBombBtn));
    tap(p, 0);
    tap(p, 0);
    step();
    EXPECT_EQ(spy.ints(msg::Props), std::vector<int>({1}));
    EXPECT_EQ(played("sound/bomb1.mp3"), 1);
    EXPECT_EQ(spy.count(msg::RefleshItems), 1);
    EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({"umengOnEventValue Items UseBomb 1 0"}));
    EXPECT_EQ(countShown(GameUILayer::kBombBtn), 0);
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 0) << "item buttons play their own sound";
    EXPECT_EQ(reloadSave()["items"]["bomb"].asInt(), 0);
}

// Each of the bomb, find and refresh buttons spends one item through the save cycle: the board's
// message, the item's sound, the analytics event, the count on the button and in data.json, which is
// written (by the save writer) when "RefleshItemsMsg" goes out.
TEST_F(GameUILayerTest, ItemButtonsSpendThroughTheSaveCycle) {
    setSave(
        R"({"level":{"1":{"star":0},"2":{"star":0}},"items":{"bomb":3,"find":2,"refresh":5,"time":1,"coin":7}})");
    ASSERT_NE(makeHud(2), nullptr);
    startAt(0);
    std::vector<int> diskAtRefresh;
    const char* pendingKey = nullptr;
    spy.onPost = [&](const MessageSpy::Message& p) {
        // The write runs on the save writer; once it is done the file holds the spent item.
        if (p.name == msg::RefleshItems && pendingKey && GlobalData::finishSaves())
            diskAtRefresh.push_back(savedCount(pendingKey));
    };
    struct Row {
        int id;
        const char* key;
        int before;
        const char* sound;
        const char* event;
    };
    const Row rows[] = {{1, "bomb", 3, "sound/bomb1.mp3", "UseBomb"},
                        {2, "find", 2, "sound/fangdajing1.mp3", "UseFind"},
                        {3, "refresh", 5, "sound/refresh1.mp3", "UseRefresh"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        spy.clear();
        hostCalls.clear();
        diskAtRefresh.clear();
        pendingKey = r.key;
        EXPECT_EQ(countShown(r.id), r.before);
        tapButton(r.id);
        EXPECT_EQ(spy.ints(msg::Props), std::vector<int>({r.id}));
        EXPECT_EQ(played(r.sound), 1);
        EXPECT_EQ(hostCalls.callTexts(),
                  std::vector<std::string>({std::string("umengOnEventValue Items ") + r.event + " 2 0"}));
        EXPECT_EQ(countShown(r.id), r.before - 1);
        EXPECT_EQ(diskAtRefresh, std::vector<int>({r.before - 1}));
    }
    spy.onPost = nullptr;
    Json::Value v = reloadSave();
    EXPECT_EQ(v["items"]["bomb"].asInt(), 2);
    EXPECT_EQ(v["items"]["find"].asInt(), 1);
    EXPECT_EQ(v["items"]["refresh"].asInt(), 4);
    EXPECT_EQ(v["items"]["time"].asInt(), 1);
    EXPECT_EQ(v["items"]["coin"].asInt(), 7);
    EXPECT_TRUE(v["level"].isMember("2"));
}

// A save whose item counts are missing or of the wrong type shows them as 0, and pressing the
// buttons posts, plays and writes nothing.
TEST_F(GameUILayerTest, UnreadableItemCountsAreZero) {
    const char* saves[] = {
        R"({"level":{"1":{"star":0}},"items":{"bomb":"3","find":[1],"time":null}})",
        R"({"level":{"1":{"star":0}},"items":7})",
        R"({"level":{"1":{"star":0}}})",
    };
    for (const char* save : saves) {
        SCOPED_TRACE(save);
        setSave(save);
        const std::string bytes = saveBytes();
        spy.clear();
        ASSERT_NE(makeHud(1), nullptr);
        startAt(0);
        for (int id = 1; id <= 4; ++id) {
            EXPECT_EQ(countShown(id), 0) << id;
            tapButton(id);
        }
        EXPECT_EQ(spy.count(msg::Props), 0);
        EXPECT_EQ(spy.count(msg::UseTimeItems), 0);
        EXPECT_EQ(spy.count(msg::RefleshItems), 0);
        EXPECT_TRUE(effectsPlayed().empty());
        EXPECT_EQ(hostCalls.count("umengOnEventValue"), 0);
        EXPECT_EQ(saveBytes(), bytes);
        EXPECT_EQ(hud->getClockState(), State::Running);
    }
}

// Level numbers that are missing, of the wrong type, zero or out of order still give a playable HUD;
// a level time of 0 ends the level at the first second.
TEST_F(GameUILayerTest, BadLevelNumbersStillPlay) {
    struct Case {
        const char* name;
        std::string doc;
        int time;
    };
    const Case cases[] = {
        {"no info", levelDoc(2, kLevel60), 0},
        {"no numbers", levelDoc(1, R"({"type":1})"), 0},
        {"wrong types", levelDoc(1, R"({"time":"30","startime1":[1],"startime2":null,"startime3":{}})"), 0},
        {"time zero", levelDoc(1, R"({"time":0,"startime1":10,"startime2":20,"startime3":30})"), 0},
        {"non-increasing", levelDoc(1, R"({"time":30,"startime1":20,"startime2":10,"startime3":10})"), 30},
        {"above the time", levelDoc(1, R"({"time":10,"startime1":20,"startime2":30,"startime3":40})"), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevels(c.doc);
        spy.clear();
        ASSERT_NE(makeHud(1), nullptr);
        EXPECT_EQ(hud->getLevelTime(), c.time);
        EXPECT_EQ(shown(), c.time);
        const float W = hud->getStarMark(1)->getParent()->getContentSize().width;
        for (int i = 1; i <= 3; ++i) {
            const float x = hud->getStarMark(i)->getPositionX();
            EXPECT_TRUE(std::isfinite(x) && x >= 0 && x <= W) << i << ": " << x;
        }
        startAt(0);
        EXPECT_EQ(spy.count(msg::GameOver), 0);
        at(1);
        const float pct = hud->getProgressBar()->getPercentage();
        EXPECT_TRUE(std::isfinite(pct) && pct >= 0 && pct <= 100) << pct;
        if (c.time == 0) {
            ASSERT_EQ(spy.count(msg::GameOver), 1);
            EXPECT_EQ(spy.of(msg::GameOver)[0].field("remainTime"), -1);
        } else {
            EXPECT_EQ(spy.count(msg::GameOver), 0);
            at(c.time + 1);
            ASSERT_EQ(spy.count(msg::GameOver), 1);
            EXPECT_EQ(spy.of(msg::GameOver)[0].field("remainTime"), -1);
        }
    }
}

// Going to the background leaves the level for the map, unless the pause dialog is open.
TEST_F(GameUILayerTest, BackgroundLeavesTheLevelUnlessPaused) {
    ASSERT_NE(makeHud(1), nullptr);
    startAt(0);
    tw::MessageCenter::instance().post(msg::EnterBackground);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>({0}));

    spy.clear();
    tapButton(GameUILayer::kPauseBtn);
    ASSERT_NE(pauseDialog(), nullptr);
    tw::MessageCenter::instance().post(msg::EnterBackground);
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
    EXPECT_EQ(hud->getClockState(), State::Paused);
}

// The HUD keeps a copy of the board's grid; on the tutorial level (info "guide": 1, the shipped
// level 1) it resets the guide step and starts the guide; a designer's level 1 has no guide.
TEST_F(GameUILayerTest, InitGridKeepsTheGridAndResetsTheGuideOnLevelOne) {
    const Grid grid = Grid::forVisibleArea(Point(0, 0), tw::Size(640, 960));
    const std::string designers = R"({"link":{"content":{},"info":{"contentID":[1],
        "1":{"type":1,"time":8,"startime1":2,"startime2":4,"startime3":6}}}})";
    struct Case {
        const char* what;
        int lv;
        bool designer;
        bool guide;
    } const cases[] = {{"tutorial level 1", 1, false, true},
                       {"level 2", 2, false, false},
                       {"a designer's level 1", 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.designer) setLevels(designers);
        ASSERT_NE(makeHud(c.lv), nullptr);
        gd()->setGuideStep(5);
        hud->initGrid(grid);
        EXPECT_EQ(gd()->getGuideStep(), c.guide ? 0 : 5);
        bool hasGuide = false;
        for (tw::Node* n : hud->getChildren()) hasGuide = hasGuide || dynamic_cast<NewPlayerGuideLayer*>(n);
        EXPECT_EQ(hasGuide, c.guide);
        const Point a = hud->getGrid().centreOf(CellPos(3, 4));
        const Point b = grid.centreOf(CellPos(3, 4));
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
    }
}

// A HUD that has left the stage hears no status messages.
TEST_F(GameUILayerTest, OffStageHudIgnoresMessages) {
    ASSERT_NE(makeHud(1), nullptr);
    tw::RefPtr<GameUILayer> keep(hud);
    hud->removeFromParent();
    post(msg::GameStatus, 0);
    EXPECT_EQ(hud->getClockState(), State::Waiting);
    tw::MessageCenter::instance().post(msg::EnterBackground);
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
    hud = nullptr;
}
