#include "support/HeadlessFixture.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/base/Boxed.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/TableView.h"
#include "host/HostTable.h"
#include "menus/GameFrontLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "shell/Screens.h"
#include "widgets/BaseButton.h"
#include "widgets/SaveNotice.h"

#include <algorithm>

using namespace tw;

namespace {
class ShellTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        backends().audio = &audio;
        AudioEngine::instance()->resetVolumes();
        SettingsStore::instance().reload();
        GlobalData::Clean();
        const HostMethodKey& exit = HostTable::kExitGame;
        HostRuntime::instance().registerStaticMethod(exit.classPath, exit.name, exit.signature,
                                                     [this](const std::vector<HostValue>&) {
                                                         ++exits;
                                                         return 0;
                                                     });
    }
    void TearDown() override {
        HostRuntime::instance().unregisterAll();
        GlobalData::Clean();
        HeadlessTest::TearDown();
        backends().audio = nullptr;
    }
    GameScene* launch() {
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        return dynamic_cast<GameScene*>(Director::instance()->getRunningScene());
    }
    RecordingAudioBackend audio;
    AppDelegate app;
    int exits = 0;
};
} // namespace

TEST_F(ShellTest, FirstStartWritesSettingsAndALaterSilentStartKeepsThem) {
    launch();
    SettingsStore::instance().reload();
    for (const char* key : {"FirstEnerGame", "BGM", "EFFECT"})
        EXPECT_TRUE(SettingsStore::instance().getBoolForKey(key)) << key;
    EXPECT_FLOAT_EQ(AudioEngine::instance()->getEffectsVolume(), 1.0f);

    SettingsStore::instance().setBoolForKey("EFFECT", false);
    SettingsStore::instance().setBoolForKey("BGM", false);
    SettingsStore::instance().flush();
    Director::instance()->reset();
    launch();
    EXPECT_FLOAT_EQ(AudioEngine::instance()->getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::instance()->getBackgroundMusicVolume(), 0.0f);
    SettingsStore::instance().reload();
    EXPECT_FALSE(SettingsStore::instance().getBoolForKey("BGM")); // not rewritten
}

TEST_F(ShellTest, BackKeyDuringLogoCallsHostAndTheLogoGoesOn) {
    GameScene* scene = launch();
    ASSERT_NE(scene, nullptr);
    auto logos = [scene] { // the logo is the one child above z-order 0 (besides the save notice)
        int n = 0;
        for (Node* c : scene->getChildren()) n += c->getZOrder() > 0 && !dynamic_cast<SaveNotice*>(c);
        return n;
    };
    EXPECT_EQ(logos(), 1);
    step(30);
    backKey();
    EXPECT_EQ(exits, 1);
    step(179);
    EXPECT_EQ(logos(), 1);
    step(1); // 3.5 s: the logo sequence ends, the logo goes and the game goes on
    EXPECT_EQ(logos(), 0);
    EXPECT_GT(scene->getChildrenCount(), 2u);
}

TEST_F(ShellTest, ChangeLayerWithUnknownCodeEmptiesHolderAndStopsSound) {
    GameScene* scene = launch();
    scene->getContentHolder()->addChild(Node::create());
    audio.clear();
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(2));
    EXPECT_EQ(scene->getContentHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(audio.count("effect.stopAll"), 1);
    EXPECT_EQ(audio.count("music.stop"), 1);
    MessageCenter::instance().post(msg::BaseButtonSoundEffect);
    EXPECT_EQ(audio.count("effect.play sound/click.wav"), 1);
}

TEST_F(ShellTest, ForegroundResumesSoundUnlessThePauseDialogIsOpen) {
    launch();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::instance()->isAnimating());
    audio.clear();
    tw::Director::instance()->pause();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::instance()->isAnimating());
    EXPECT_EQ(audio.count("music.resume"), 0);
    tw::Director::instance()->resume();
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio.count("music.resume"), 1);
    EXPECT_EQ(audio.count("effect.resumeAll"), 1);
}

TEST_F(ShellTest, TheLogoHidesTheLoadingOfTheTitleAndTheBoard) {
    std::vector<std::string> decoded;
    TextureCache::instance().setDecodeObserver(
        [&](const std::string& path, double) { decoded.push_back(path); });
    GameScene* scene = launch();
    ASSERT_NE(scene, nullptr);
    // Most of the logo, at a window's pace while pictures preload: the preloads are done by now.
    for (int i = 0; i < 60 * 3; ++i) {
        host().paceWhilePreloading();
        step();
    }
    decoded.clear();
    step(60); // the title comes
    ASSERT_EQ(scene->getChildren().size(), 4u) << "back-key layer, holder, save notice, title";
    for (const std::string& p : decoded) ADD_FAILURE() << "the title decoded " << p << " itself";

    // The board of level 1 (with its countdown and guide) from the title.
    decoded.clear();
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
    step(2);
    ASSERT_EQ(scene->getContentHolder()->getChildren().size(), 1u);
    for (const std::string& p : decoded) ADD_FAILURE() << "the board decoded " << p << " itself";
    TextureCache::instance().setDecodeObserver({});
}

// A resized window or a turned phone lays the running screen out again: the title and the map are
// made anew for the new visible area (the map on the same page, the one map there is), and a board
// in play is kept as it is.
TEST_F(ShellTest, ANewWindowShapeLaysTheRunningScreenOutAgain) {
    GameScene* scene = launch();
    ASSERT_NE(scene, nullptr);
    step(60 * 4); // the logo, then the title
    auto only = [](Node* parent, screens::Kind kind) {
        Node* found = nullptr;
        for (Node* c : parent->getChildren())
            if (screens::kindOf(c) == kind) found = found ? nullptr : c;
        return found;
    };
    auto rightmostButton = [](Node* root) {
        float x = 0;
        tw::findNode<BaseButton>(root, [&x](BaseButton* b) {
            x = std::max(x, b->convertToWorldSpaceAR(Point()).x);
            return false;
        });
        return x;
    };
    Director* d = Director::instance();
    Node* title = only(scene, screens::Kind::Title);
    ASSERT_NE(title, nullptr);
    const float edge = rightmostButton(title);
    EXPECT_LT(edge, 640.f);
    d->setFrameSize(1440, 960); // a wide window: the title's side buttons go to its right edge
    Node* wide = only(scene, screens::Kind::Title);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(rightmostButton(wide), edge + (d->getVisibleSize().width - 640.f));
    d->setFrameSize(640, 960);
    EXPECT_FLOAT_EQ(rightmostButton(only(scene, screens::Kind::Title)), edge);

    MessageCenter::instance().post(msg::FirstLayer);
    step(2);
    auto* map = dynamic_cast<GameFrontLayer*>(only(scene->getContentHolder(), screens::Kind::LevelMap));
    ASSERT_NE(map, nullptr);
    map->getTableView()->setContentOffset(Point(0, map->getTableView()->getContentOffset().y - 120), false);
    const float offset = map->getTableView()->getContentOffset().y;
    d->setFrameSize(640, 1280); // a tall phone
    auto* tall = dynamic_cast<GameFrontLayer*>(only(scene->getContentHolder(), screens::Kind::LevelMap));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(GameFrontLayer::instance(), tall);
    EXPECT_FLOAT_EQ(tall->getTableView()->getContentOffset().y, offset);
    step(2);
    ASSERT_NE(only(scene, screens::Kind::ItemsOverlay), nullptr);
    EXPECT_TRUE(only(scene, screens::Kind::ItemsOverlay)->isVisible());

    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
    step(2);
    Node* board = only(scene->getContentHolder(), screens::Kind::Board);
    ASSERT_NE(board, nullptr);
    d->setFrameSize(640, 960);
    EXPECT_EQ(only(scene->getContentHolder(), screens::Kind::Board), board);
}
