#include "support/HeadlessFixture.h"

#include "common/Messages.h"
#include "data/Data.h"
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
#include "menus/GameStartLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "shell/Screens.h"
#include "widgets/BaseButton.h"
#include "widgets/SaveNotice.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
    // Drops the calls recorded during the launch, so the counts below belong to the message alone.
    // No frame is stepped before the checks, so the work has to happen within the post.
    audio.clear();
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(2));
    EXPECT_EQ(scene->getContentHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(audio.count("effect.stopAll"), 1);
    EXPECT_EQ(audio.count("music.stop"), 1);
    // Stopping the sounds must not silence later ones: a button click still plays.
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

// Every screen's pictures decode on the worker before it opens: the title and the board behind the
// logo, the start dialog behind the map, the board again behind the start dialog after a level took
// the player back to the map, and the map's pages ahead of a scroll.
TEST_F(ShellTest, EveryScreenOpensWithItsPicturesDecodedAhead) {
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> decoded;
    cache.setDecodeObserver([&](const std::string& path, double) { decoded.push_back(path); });
    // A screen looked at for a while: frames at a window's pace until its preloads are in.
    auto lookAt = [&] {
        do {
            cache.waitForDecodes();
            host().paceWhilePreloading();
            step();
        } while (cache.pendingPreloads() > 0);
    };
    auto opens = [&](const char* screen, const std::function<void()>& open) {
        lookAt();
        decoded.clear();
        open();
        step(2);
        for (const std::string& p : decoded) ADD_FAILURE() << screen << " decoded " << p << " itself";
    };
    // Forty levels won: the map opens on a page far from the first ones, whose scenery differs.
    Json::Value save = GlobalData::firstStartData();
    for (int n = 1; n <= 40; ++n) save["level"][std::to_string(n)]["star"] = 3;
    save["level"]["41"]["star"] = 0;
    ASSERT_TRUE(Data::writeJsonToFile(Data::styledText(save), GlobalData::kSaveFileName, true));
    GameScene* scene = launch();
    ASSERT_NE(scene, nullptr);
    Node* holder = scene->getContentHolder();
    auto onlyScreen = [&] { return holder->getChildren().size() == 1 ? holder->getChildren()[0] : nullptr; };
    auto stepUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 10 && !done(); ++i) step();
        return done();
    };

    opens("the title", [&] {
        ASSERT_TRUE(stepUntil([&] { return scene->getChildren().size() == 4u; }))
            << "back-key layer, holder, save notice, title";
    });
    opens("the map", [] { MessageCenter::instance().post(msg::FirstLayer); });
    for (const char* round : {"the first level", "a level after a level"}) {
        SCOPED_TRACE(round);
        opens("the start dialog", [&] {
            ASSERT_EQ(screens::kindOf(onlyScreen()), screens::Kind::LevelMap);
            onlyScreen()->addChild(GameStartLayer::create(), 1);
        });
        opens("the board", [] { MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1)); });
        ASSERT_EQ(screens::kindOf(onlyScreen()), screens::Kind::Board);
        opens("the map after a level",
              [] { MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(0)); });
    }
    auto* map = dynamic_cast<GameFrontLayer*>(onlyScreen());
    ASSERT_NE(map, nullptr);
    TableView* table = map->getTableView();
    const float lowest = Director::instance()->getVisibleSize().height -
                         static_cast<float>(map->getCellCount()) * map->getCellHeight();
    // Page by page down to the first page, then up to the closing one: each scroll onto a page not
    // built yet.
    for (float dir : {1.f, -1.f}) {
        while (dir > 0 ? table->getContentOffset().y < -1.f : table->getContentOffset().y > lowest + 1.f) {
            opens("a map scroll", [&] {
                const float y = table->getContentOffset().y + dir * map->getCellHeight();
                table->setContentOffset(Point(0, std::clamp(y, lowest, 0.f)), false);
            });
        }
    }
    cache.setDecodeObserver({});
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
