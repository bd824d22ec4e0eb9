#include "support/LevelLoopFixture.h"

#include "play/GameOverLayer.h"
#include "widgets/LevelTitle.h"

#include "menus/GameStartLayer.h"

#include "data/Localization.h"
#include "widgets/BaseButton.h"

#include "engine/platform/Device.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelAtlas.h"

#include <algorithm>

using tw::Point;

// Records the buttons that fired beneath the results layer.
struct BelowTarget {
    int presses = 0;
    void pressBtn(BaseButton*) { ++presses; }
};

class GameOverLayerTest : public LevelLoopTest {
protected:
    /// Opens the results as the board does: tag 1009, z-order 10 on a board layer.
    GameOverLayer* open(int level, int used, int stars) {
        gd()->setLv(level);
        board = tw::Layer::create();
        addToScene(board);
        results = GameOverLayer::create();
        EXPECT_NE(results, nullptr);
        if (!results) return nullptr;
        results->setTag(GameOverLayer::kResultsTag);
        results->showInfo(level, used, stars, decide(level, used, stars));
        board->addChild(results, GameOverLayer::kResultsZOrder);
        step();
        return results;
    }
    /// Steps until the banner has left and the panel is built.
    void untilPanel() {
        stepSeconds(GameOverLayer::kBannerSeconds + 0.05);
        ASSERT_NE(results->getPanel(), nullptr);
    }
    tw::Sprite* panel() { return results->getPanel(); }
    float hw() { return panel()->getContentSize().width / 2; }
    float hh() { return panel()->getContentSize().height / 2; }
    tw::LabelAtlas* levelNumber() {
        tw::LabelAtlas* found = nullptr;
        collect(panel(), [&](tw::Node* n) {
            if (auto* l = dynamic_cast<tw::LabelAtlas*>(n)) found = l;
        });
        return found;
    }
    BaseButton* button(int id) {
        BaseButton* found = nullptr;
        if (panel())
            collect(panel(), [&](tw::Node* n) {
                auto* b = dynamic_cast<BaseButton*>(n);
                if (b && b->getID() == id) found = b;
            });
        return found;
    }
    /// Sprites playing the star burst (their frame comes from the Victory sheet).
    int bursts() {
        tw::SpriteFrame* f = tw::SpriteFrameCache::instance().spriteFrameByName("Victory_3.png");
        if (!f || !panel()) return -1;
        int n = 0;
        collect(panel(), [&](tw::Node* node) {
            auto* s = dynamic_cast<tw::Sprite*>(node);
            if (s && s->getTexture() == f->getTexture() && node->numberOfRunningActions() > 0) ++n;
        });
        return n;
    }

    /// The level start dialog opened on the results layer, or nullptr.
    GameStartLayer* startDialog() {
        if (!results) return nullptr;
        for (tw::Node* c : results->getChildren())
            if (auto* d = dynamic_cast<GameStartLayer*>(c)) return d;
        return nullptr;
    }

    tw::Layer* board = nullptr;
    GameOverLayer* results = nullptr;
};

// A lost level: the failed banner, no stars, no next button, the interstitial asked with 2 when the
// panel appears, no analytics event and no change to the save data.
TEST_F(GameOverLayerTest, LostLevelShowsTheShortPanelAndSavesNothing) {
    setSave(
        R"({"level":{"1":{"star":2,"bestTime":50}},"items":{"bomb":1,"find":1,"refresh":1,"time":1,"coin":9}})");
    const std::string before = saveBytes();
    ASSERT_NE(open(1, 181, 0), nullptr);
    EXPECT_EQ(results->getBanner(), spriteWithImage(results, "levelfailed_bg.png"));
    EXPECT_NE(spriteWithImage(results->getBanner(), Localization::imgNation("levelfailed", "png")), nullptr);
    EXPECT_EQ(played("sound/gameover1.mp3"), 1);
    EXPECT_EQ(audioCount("music.stop"), 1);
    EXPECT_EQ(hostCalls.count("GoogleShowInterstitial"), 0) << "not before the panel";
    EXPECT_EQ(results->getPanel(), nullptr);

    stepSeconds(0.7);
    EXPECT_FALSE(screenshot("banner").empty());
    untilPanel();
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({"GoogleShowInterstitial 2"}));
    EXPECT_EQ(spy.flags(msg::ShowItemsLayer), std::vector<bool>({true}));
    EXPECT_EQ(button(GameOverLayer::kNextBtn), nullptr);
    ASSERT_NE(button(GameOverLayer::kHomeBtn), nullptr);
    ASSERT_NE(button(GameOverLayer::kRestartBtn), nullptr);
    EXPECT_FLOAT_EQ(button(GameOverLayer::kHomeBtn)->getPositionX(), hw() - 80);
    EXPECT_FLOAT_EQ(button(GameOverLayer::kRestartBtn)->getPositionX(), hw() + 80);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(spriteWithImage(panel(), "star_" + std::to_string(i) + "_1.png"), nullptr) << i;
    EXPECT_TRUE(onScreen(worldBox(panel())));
    stepSeconds(3.5);
    EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({"GoogleShowInterstitial 2"}));
    EXPECT_EQ(spy.count(msg::RefleshItems), 0);
    EXPECT_EQ(saveBytes(), before);
    EXPECT_FALSE(screenshot().empty());
}

// A won level with one star: the complete banner and event, one flying star with one burst and only
// the first star sound, the interstitial with 1 three seconds after the panel.
TEST_F(GameOverLayerTest, OneStarWinFliesOneStar) {
    ASSERT_NE(open(1, 170, 1), nullptr);
    EXPECT_EQ(results->getBanner(), spriteWithImage(results, "levelcomplete_bg.png"));
    EXPECT_EQ(played("sound/playwin1.mp3"), 1);
    EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({"umengOnEventValue Levels level 1 0"}));
    untilPanel();
    step(2);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(results->getStarSoundsPlayed(), 1);
    stepSeconds(1.5);
    EXPECT_EQ(bursts(), 0) << "the burst removes itself";
    const auto effects = effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/1Star1.mp3"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/2Star1.mp3"), 0);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/3Star1.mp3"), 0);
    // The star has landed on the first empty star, at full size.
    tw::Sprite* star = spriteWithImage(panel(), "star_1_1.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(spriteWithImage(panel(), "star_2_1.png"), nullptr);
    EXPECT_NEAR(star->getPositionX(), hw() - 100, 0.01f);
    EXPECT_NEAR(star->getPositionY(), hh() + 300, 0.01f);
    EXPECT_FLOAT_EQ(star->getScale(), 1.f);

    EXPECT_EQ(hostCalls.count("GoogleShowInterstitial"), 0);
    stepSeconds(1.6); // 3 s after the panel
    EXPECT_EQ(hostCalls.callTexts(),
              std::vector<std::string>({"umengOnEventValue Levels level 1 0", "GoogleShowInterstitial 1"}));
    // The buttons have slid in: home left, restart right, next grown in the middle.
    EXPECT_NEAR(button(GameOverLayer::kHomeBtn)->getPositionX(), hw() - 150, 0.01f);
    EXPECT_NEAR(button(GameOverLayer::kRestartBtn)->getPositionX(), hw() + 150, 0.01f);
    EXPECT_FLOAT_EQ(button(GameOverLayer::kNextBtn)->getScale(), 1.f);
    EXPECT_EQ(button(GameOverLayer::kNextBtn)->getOpacity(), 255);
    for (int id = 0; id <= 2; ++id) EXPECT_TRUE(onScreen(worldBox(button(id)))) << id;
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_FALSE(screenshot().empty());
}

// Three stars land 0.4 s apart, each with its own sound.
TEST_F(GameOverLayerTest, ThreeStarsLandOneAfterTheOther) {
    ASSERT_NE(open(1, 40, 3), nullptr);
    untilPanel();
    auto starSounds = [&] {
        std::vector<std::string> out;
        for (const std::string& e : effectsPlayed())
            if (e.find("Star1.mp3") != std::string::npos) out.push_back(e);
        return out;
    };
    step(2);
    EXPECT_EQ(starSounds().size(), 1u);
    stepSeconds(0.4);
    EXPECT_EQ(starSounds().size(), 2u);
    stepSeconds(0.4);
    EXPECT_EQ(starSounds(),
              std::vector<std::string>({"sound/1Star1.mp3", "sound/2Star1.mp3", "sound/3Star1.mp3"}));
    EXPECT_EQ(results->getStarSoundsPlayed(), 3);
    // A fourth call (none happens on screen) plays nothing more.
    results->starAction(spriteWithImage(panel(), "star_3_1.png"));
    EXPECT_EQ(starSounds().size(), 3u);
    EXPECT_EQ(results->getStarSoundsPlayed(), 4);
}

// The clear time reads as minutes and seconds.
TEST_F(GameOverLayerTest, ClearTimeOfSeventyFiveSecondsShowsAsOneFifteen) {
    ASSERT_NE(open(1, 75, 2), nullptr);
    untilPanel();
    tw::LabelBMFont* t = nullptr;
    for (tw::LabelBMFont* l : bmLabels(panel()))
        if (l->getFntFile() == "font/7.fnt") t = l;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "01:15");
    // "Time:" and the figure stand as one line centred on the panel.
    tw::Sprite* label = spriteWithImage(panel(), "clearTimeEN.png");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->getBoundingBox().getMaxX(), t->getBoundingBox().getMinX());
    EXPECT_NEAR((label->getBoundingBox().getMinX() + t->getBoundingBox().getMaxX()) / 2, hw(), 0.01f);
    EXPECT_FLOAT_EQ(label->getBoundingBox().getMidY(), t->getBoundingBox().getMidY());
}

// The level's title sits on the ribbon's band in both languages (its layout is LevelTitle's).
TEST_F(GameOverLayerTest, LevelTitleSitsOnTheRibbon) {
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        tw::device::setLanguageCode(lang);
        if (board) board->removeFromParent();
        ASSERT_NE(open(12, 100, 1), nullptr);
        untilPanel();
        tw::LabelAtlas* n = levelNumber();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getString(), "12");
        tw::Sprite* ribbon = spriteWithImage(panel(), "dialog_top_0.png");
        ASSERT_NE(ribbon, nullptr);
        EXPECT_FLOAT_EQ(n->getBoundingBox().getMidY(), ribbon->getPositionY() + LevelTitle::kTopRibbonBandDy);
        const char* word = std::string(lang) == "zh" ? "levelCH.png" : "levelEN.png";
        EXPECT_NE(spriteWithImage(panel(), word), nullptr);
    }
}

// "next" dims the screen, hides the counters and, 0.3 s later, opens the level start dialog of the
// next level on this layer; after the last level it leads to the level map instead.
TEST_F(GameOverLayerTest, NextLeadsToTheNextLevelOrToTheMap) {
    struct Row {
        int level;
        int lvAfter;
        bool startDialog;
        std::vector<bool> showItems;
        std::vector<int> changeLayer;
    };
    for (const Row& r : {Row{1, 2, true, {false, true, true}, {}}, Row{3, 3, false, {false, true}, {0}}}) {
        SCOPED_TRACE(r.level);
        if (board) board->removeFromParent();
        ASSERT_NE(open(r.level, 50, 2), nullptr);
        untilPanel();
        stepSeconds(1.6);
        spy.clear();
        tap(worldCentre(button(GameOverLayer::kNextBtn)));
        step();
        EXPECT_EQ(results->getPanel(), nullptr);
        ASSERT_EQ(results->getChildrenCount(), 1u);
        auto* dim = dynamic_cast<tw::LayerColor*>(results->getChildren().front());
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getOpacity(), 200);
        EXPECT_EQ(spy.flags(msg::ShowItemsLayer), std::vector<bool>({false}));
        EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
        stepSeconds(0.35);
        EXPECT_EQ(gd()->getLv(), r.lvAfter);
        EXPECT_EQ(spy.flags(msg::ShowItemsLayer), r.showItems);
        EXPECT_EQ(spy.ints(msg::ChangeLayer), r.changeLayer);
        EXPECT_EQ(startDialog() != nullptr, r.startDialog);
        if (r.startDialog) {
            // The dialog is the next level's: play asks for its board once.
            std::vector<std::string> texts; // the level number and its time limit
            collect(startDialog()->getPanel(), [&](tw::Node* n) {
                if (auto* l = dynamic_cast<tw::LabelAtlas*>(n)) texts.push_back(l->getString());
            });
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(texts, std::vector<std::string>({"120", "2"}));
            stepSeconds(1.6);
            tw::RefPtr<GameStartLayer> keep(startDialog());
            tap(worldCentre(startDialog()->getButton(GameStartLayer::kPlayBtn)));
            step();
            EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>({1}));
            EXPECT_EQ(startDialog(), nullptr);
        }
    }
}

// Home goes to the map; restart opens the level start dialog of the same level and reports it.
TEST_F(GameOverLayerTest, HomeAndRestart) {
    for (int won : {0, 1}) {
        for (int id : {GameOverLayer::kHomeBtn, GameOverLayer::kRestartBtn}) {
            SCOPED_TRACE(std::to_string(won) + "/" + std::to_string(id));
            if (board) board->removeFromParent();
            ASSERT_NE(open(2, 90, won), nullptr);
            untilPanel();
            stepSeconds(1.6);
            spy.clear();
            hostCalls.clear();
            tap(worldCentre(button(id)));
            step();
            const bool restart = id == GameOverLayer::kRestartBtn;
            EXPECT_EQ(spy.flags(msg::ShowItemsLayer),
                      restart ? std::vector<bool>({true, true}) : std::vector<bool>({true}));
            EXPECT_EQ(spy.ints(msg::ChangeLayer), restart ? std::vector<int>() : std::vector<int>({0}));
            EXPECT_EQ(startDialog() != nullptr, restart);
            EXPECT_EQ(hostCalls.callTexts(),
                      restart ? std::vector<std::string>({"umengOnEventValue Button ClickOverRestartBtn 2 0"})
                              : std::vector<std::string>());
            EXPECT_EQ(gd()->getLv(), 2);
            if (restart) {
                // The start dialog covers the results: their buttons beneath no longer fire.
                spy.clear();
                tap(worldCentre(button(GameOverLayer::kHomeBtn)));
                step();
                EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
                EXPECT_NE(startDialog(), nullptr);
            }
        }
    }
}

// Touches that miss the results' buttons are swallowed: a button of the board beneath never fires.
TEST_F(GameOverLayerTest, TheBoardBeneathCannotBeTouched) {
    gd()->setLv(1);
    BelowTarget below;
    board = tw::Layer::create();
    addToScene(board);
    BaseButton* under = BaseButton::create("bomb_btn_0.png", "bomb_btn_1.png", false);
    ASSERT_NE(under, nullptr);
    under->setPosition(Point(60, 480));
    under->setTouchEvent(&below, &BelowTarget::pressBtn);
    board->addChild(under);
    step();
    results = GameOverLayer::create();
    results->showInfo(1, 60, 0);
    board->addChild(results, GameOverLayer::kResultsZOrder);
    step();
    tap(Point(60, 480)); // during the banner
    step();
    untilPanel();
    tap(Point(60, 480)); // beside the panel
    step();
    EXPECT_EQ(below.presses, 0);
    results->removeFromParent();
    step();
    tap(Point(60, 480));
    step();
    EXPECT_EQ(below.presses, 1);
}
