#include "support/LevelLoopFixture.h"

#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"

#include "menus/GameStartLayer.h"

#include "common/GameSound.h"
#include "widgets/BaseButton.h"

#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"

using tw::Point;

class GamePauseLayerTest : public LevelLoopTest {
protected:
    /// A running level's HUD with its pause dialog opened through the pause button.
    GamePauseLayer* openFromHud(int lv = 2) {
        gd()->setLv(lv);
        hud = GameUILayer::create();
        addToScene(hud);
        step();
        host().setTime(kT0);
        post(msg::GameStatus, 0);
        step();
        tap(worldCentre(hud->getButton(GameUILayer::kPauseBtn)));
        step();
        return dialog();
    }
    GamePauseLayer* dialog() {
        if (!hud) return nullptr;
        for (tw::Node* c : hud->getChildren())
            if (auto* d = dynamic_cast<GamePauseLayer*>(c)) return d;
        return nullptr;
    }
    void press(int id) {
        ASSERT_NE(dialog(), nullptr);
        ASSERT_NE(dialog()->getButton(id), nullptr);
        tap(worldCentre(dialog()->getButton(id)));
        step(2);
    }
    GameUILayer* hud = nullptr;
};

// Opening the dialog pauses the director and all sound, marks the pause for the background rule and
// asks for an interstitial with 0, every time it opens. Its buttons sit on the board in the screen.
TEST_F(GamePauseLayerTest, OpeningPausesEverythingAndAsksForAnAd) {
    ASSERT_NE(openFromHud(), nullptr);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    EXPECT_EQ(host().audio()->currentMusic(), "sound/back8.mp3");
    EXPECT_TRUE(host().audio()->isMusicPaused());
    EXPECT_EQ(audioCount("effect.pauseAll"), 1);
    EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({"GoogleShowInterstitial 0"}));

    // Resume above restart above home, all on the board and on the screen.
    tw::Node* board = dialog()->getBoard();
    ASSERT_NE(board, nullptr);
    const float hw = board->getContentSize().width / 2, hh = board->getContentSize().height / 2;
    const std::pair<int, float> rows[] = {{GamePauseLayer::kResumeBtn, 100.f},
                                          {GamePauseLayer::kRestartBtn, -10.f},
                                          {GamePauseLayer::kHomeBtn, -130.f}};
    for (const auto& [id, dy] : rows) {
        BaseButton* b = dialog()->getButton(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->getParent(), board);
        EXPECT_FLOAT_EQ(b->getPositionX(), hw);
        EXPECT_FLOAT_EQ(b->getPositionY(), hh + dy);
        EXPECT_EQ(b->getTouchPriority(), -1);
        EXPECT_TRUE(onScreen(worldBox(b))) << id;
    }
    EXPECT_TRUE(onScreen(worldBox(board)));
    EXPECT_FALSE(screenshot().empty());

    // Close with resume, open again: a second interstitial.
    press(GamePauseLayer::kResumeBtn);
    step();
    EXPECT_FALSE(tw::Director::instance()->isPaused());
    tap(worldCentre(hud->getButton(GameUILayer::kPauseBtn)));
    step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(hostCalls.count("GoogleShowInterstitial"), 2);
}

// The pictures are the localised pairs, passed pressed-look first.
TEST_F(GamePauseLayerTest, ButtonsTakeTheLocalisedPairsInReverseOrder) {
    for (const char* lang : {"en", "zh"}) {
        tw::device::setLanguageCode(lang);
        const std::string suffix = std::string(lang) == "zh" ? "CH" : "EN";
        GamePauseLayer* d = GamePauseLayer::create();
        ASSERT_NE(d, nullptr);
        const std::pair<int, const char*> stems[] = {{GamePauseLayer::kResumeBtn, "resume_btn"},
                                                     {GamePauseLayer::kRestartBtn, "restart_btn"},
                                                     {GamePauseLayer::kHomeBtn, "home_btn"}};
        for (const auto& [id, stem] : stems) {
            BaseButton* b = d->getButton(id);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getNormalImageName()->getValue(), std::string(stem) + "_1" + suffix + ".png");
            EXPECT_EQ(b->getPressedImageName()->getValue(), std::string(stem) + "_0" + suffix + ".png");
        }
    }
    tw::device::setLanguageCode("en");
}

// Each button resumes the director, removes the dialog and does its own part.
TEST_F(GamePauseLayerTest, ButtonsResumeRestartOrGoHome) {
    struct Row {
        int id;
        const char* name;
        std::vector<int> status;      // "GameStatusMsg" codes after opening
        std::vector<bool> showItems;  // "ShowItemsLayerMsg"
        std::vector<int> changeLayer; // "ChangeLayerMsg"
        const char* music;            // audio entry expected after the press
        std::vector<std::string> host;
    };
    const Row rows[] = {
        {GamePauseLayer::kResumeBtn, "resume", {1}, {}, {}, "music.resume", {}},
        // The level start dialog asks for the counters too when it opens; the board waits for its play.
        {GamePauseLayer::kRestartBtn,
         "restart",
         {},
         {true, true},
         {},
         "music.stop",
         {"umengOnEventValue Button ClickPauseRestartBtn 2 0"}},
        {GamePauseLayer::kHomeBtn, "home", {}, {true}, {0}, "music.stop", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (hud) hud->removeFromParent();
        ASSERT_NE(openFromHud(2), nullptr);
        spy.clear();
        hostCalls.clear();
        host().audio()->clear();
        press(r.id);
        EXPECT_FALSE(tw::Director::instance()->isPaused());
        EXPECT_EQ(dialog(), nullptr);
        step();
        EXPECT_FALSE(tw::Director::instance()->isPaused());
        EXPECT_EQ(spy.ints(msg::GameStatus), r.status);
        EXPECT_EQ(spy.flags(msg::ShowItemsLayer), r.showItems);
        EXPECT_EQ(spy.ints(msg::ChangeLayer), r.changeLayer);
        EXPECT_EQ(audioCount(r.music), 1);
        EXPECT_EQ(hostCalls.callTexts(), r.host);
        // After restart or home the level clock stays stopped.
        EXPECT_EQ(hud->getClockState(), r.id == GamePauseLayer::kResumeBtn ? GameUILayer::ClockState::Running
                                                                           : GameUILayer::ClockState::Paused);
    }
}

// Restart leaves the paused board beneath the level start dialog of the same level, which the HUD
// holds; only its play button asks for a fresh board, once.
TEST_F(GamePauseLayerTest, RestartOpensTheLevelStartDialogOverThePausedBoard) {
    ASSERT_NE(openFromHud(2), nullptr);
    press(GamePauseLayer::kRestartBtn);
    GameStartLayer* start = nullptr;
    for (tw::Node* c : hud->getChildren())
        if (auto* d = dynamic_cast<GameStartLayer*>(c)) start = d;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(tw::Director::instance()->isPaused());
    EXPECT_FALSE(tw::Director::instance()->isPaused());
    EXPECT_EQ(hud->getClockState(), GameUILayer::ClockState::Paused);
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
    stepSeconds(1.6); // the start dialog's buttons come in
    EXPECT_FALSE(screenshot().empty());

    // The HUD beneath stays untouchable; play restarts the level once.
    spy.clear();
    tw::RefPtr<GameStartLayer> keep(start);
    tap(worldCentre(hud->getButton(GameUILayer::kPauseBtn)));
    step();
    EXPECT_EQ(spy.count(msg::GameStatus), 0);
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(start->getParent(), hud);
    tap(worldCentre(start->getButton(GameStartLayer::kPlayBtn)));
    step(2);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>({1}));
    EXPECT_EQ(spy.flags(msg::ShowItemsLayer), std::vector<bool>({false}));
    EXPECT_EQ(start->getParent(), nullptr);
}

// While the dialog is open, taps on empty parts of it and on the HUD's buttons beneath do nothing.
TEST_F(GamePauseLayerTest, TouchesOutsideItsButtonsAreSwallowed) {
    ASSERT_NE(openFromHud(2), nullptr);
    spy.clear();
    tap(worldCentre(hud->getButton(GameUILayer::kBombBtn)));
    step();
    tap(Point(20, 480));
    step();
    EXPECT_EQ(spy.count(msg::Props), 0);
    EXPECT_EQ(spy.count(msg::RefleshItems), 0);
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(reloadSave()["items"]["bomb"].asInt(), 1);
}

// The director's pause lasts exactly while the dialog is on the stage, however it leaves.
TEST_F(GamePauseLayerTest, ThePauseLastsWhileTheDialogIsOnTheStage) {
    tw::RefPtr<GamePauseLayer> d(GamePauseLayer::create());
    ASSERT_TRUE(d);
    EXPECT_FALSE(tw::Director::instance()->isPaused()) << "made, not shown";
    addToScene(d.get());
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    step();
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    d->removeFromParent();
    EXPECT_FALSE(tw::Director::instance()->isPaused());
}

// The sound switch in the pause dialog is the title screen's: it flips "EFFECT", sets both volumes
// and flushes the settings; the dialog stays open, the music stays paused until resume, and the
// level then plays on at the chosen volume. A later dialog shows the switch as it was left.
TEST_F(GamePauseLayerTest, SoundSwitchActsAsOnTheTitleScreen) {
    tw::SettingsStore::instance().setBoolForKey("EFFECT", true);
    GameSound::applySoundSwitch();
    ASSERT_NE(openFromHud(), nullptr);
    BaseButton* sound = dialog()->getButton(GamePauseLayer::kSoundBtn);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(spriteWithImage(sound, "sound_0.png"), sound);
    step(10);
    screenshot("sound-on");

    const struct {
        bool on;
        float volume;
        const char* image;
    } rounds[] = {{false, 0.f, "sound_1.png"}, {true, 1.f, "sound_0.png"}, {false, 0.f, "sound_1.png"}};
    for (const auto& r : rounds) {
        press(GamePauseLayer::kSoundBtn);
        SCOPED_TRACE(r.image);
        EXPECT_FLOAT_EQ(host().audio()->effectsVolume(), r.volume);
        EXPECT_FLOAT_EQ(host().audio()->musicVolume(), r.volume);
        tw::SettingsStore::instance().reload(); // as the next start reads it from disk
        EXPECT_EQ(tw::SettingsStore::instance().getBoolForKey("EFFECT", !r.on), r.on);
        ASSERT_NE(dialog(), nullptr) << "the dialog stays open";
        sound = dialog()->getButton(GamePauseLayer::kSoundBtn);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(spriteWithImage(sound, r.image), sound);
        EXPECT_TRUE(host().audio()->isMusicPaused());
        EXPECT_TRUE(tw::Director::instance()->isPaused());
    }
    screenshot("sound-off");
    press(GamePauseLayer::kResumeBtn);
    EXPECT_FALSE(host().audio()->isMusicPaused());
    EXPECT_FLOAT_EQ(host().audio()->musicVolume(), 0.f);

    tap(worldCentre(hud->getButton(GameUILayer::kPauseBtn)));
    step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(spriteWithImage(dialog()->getButton(GamePauseLayer::kSoundBtn), "sound_1.png"),
              dialog()->getButton(GamePauseLayer::kSoundBtn));
    tw::SettingsStore::instance().setBoolForKey("EFFECT", true);
    GameSound::applySoundSwitch();
}
