#include "support/HeadlessFixture.h"
#include "support/LevelLoopFixture.h"

#include "play/GameUILayer.h"
#include "play/ReadyGoLayer.h"
#include "widgets/BaseButton.h"

#include "common/Messages.h"
#include "data/Data.h"

#include "engine/base/Boxed.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LabelBMFont.h"

#include <string>
#include <tuple>
#include <vector>

using namespace tw;

namespace {

/// A full-screen layer at priority 0 (where tiles and HUD buttons sit) that counts the touches it gets.
class TouchCounter : public Layer {
public:
    static TouchCounter* create() { return createWith<TouchCounter>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchPriority(0);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class ReadyGoLayerTest : public WidgetTest {
protected:
    struct Post {
        int code;     // BoxedInt payload, -1 otherwise
        bool onStage; // whether the countdown was still in the tree when the post went out
        long frame;
    };

    void SetUp() override {
        WidgetTest::SetUp();
        Data::installDescrambler();
        spy.onPost = [this](const MessageSpy::Message& m) {
            if (m.name == msg::GameStatus)
                status_.push_back({m.number.value_or(-1), layer && layer->getParent() != nullptr, frame});
        };
    }
    void TearDown() override {
        spy.stop();
        layer.reset();
        WidgetTest::TearDown();
    }
    /// The "GameStatusMsg" posts, as the moment of each post saw them.
    const std::vector<Post>& statusPosts() const { return status_; }
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            step();
        }
    }
    int effectCount(const std::string& file) { return host().audio()->count("effect.play " + file); }
    Sprite* word() const {
        return layer->getChildrenCount() == 1 ? dynamic_cast<Sprite*>(layer->getChildren()[0]) : nullptr;
    }
    bool shows(Sprite* s, const char* file) const {
        return s && s->getTexture() == TextureCache::instance().addImage(file);
    }

    RefPtr<ReadyGoLayer> layer;
    std::vector<Post> status_;
    long frame = 0;
};

TEST_F(ReadyGoLayerTest, DimsTheScreenAndStartsWithReadyAtHalfSizeInTheCentre) {
    layer = ReadyGoLayer::create();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getColor(), (Color3B{10, 10, 10}));
    EXPECT_EQ(layer->getOpacity(), ReadyGoLayer::kDimOpacity);
    EXPECT_EQ(layer->getTouchPri(), -1);
    Sprite* ready = word();
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(shows(ready, "readyEN.png"));
    EXPECT_FLOAT_EQ(ready->getScale(), 0.5f);
    EXPECT_EQ(ready->getPosition(), layer->getScreenCenter());
    Director* d = Director::instance();
    EXPECT_EQ(layer->getScreenCenter(), Point(d->getVisibleOrigin().x + d->getVisibleSize().width / 2,
                                              d->getVisibleOrigin().y + d->getVisibleSize().height / 2));
    // The ready sound goes out with the picture.
    EXPECT_EQ(effectCount("sound/ready1.mp3"), 1);
    EXPECT_EQ(effectCount("sound/go1.mp3"), 0);
}

TEST_F(ReadyGoLayerTest, ReadyThenGoEachGrowAndFadeForSixTenthsThenStatusZeroOnceOffStage) {
    layer = ReadyGoLayer::create();
    ASSERT_TRUE(layer);
    addToScene(layer);
    Sprite* ready = word();
    ASSERT_NE(ready, nullptr);

    // Half-way through "ready": full size and fully opaque, so it reads over a full board; it fades
    // only at its end.
    stepFrames(18);
    EXPECT_NEAR(ready->getScale(), 1.f, 0.02f);
    EXPECT_EQ(ready->getOpacity(), 255);
    EXPECT_TRUE(shows(word(), "readyEN.png"));

    // "ready" is done after 36 frames (0.6 s); "go" replaces it, with its sound.
    stepFrames(17);
    EXPECT_TRUE(shows(word(), "readyEN.png"));
    EXPECT_EQ(effectCount("sound/go1.mp3"), 0);
    stepFrames(1);
    Sprite* go = word();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(shows(go, "goEN.png"));
    EXPECT_FLOAT_EQ(go->getScale(), 0.5f);
    EXPECT_EQ(go->getPosition(), layer->getScreenCenter());
    EXPECT_EQ(effectCount("sound/go1.mp3"), 1);
    EXPECT_TRUE(statusPosts().empty());

    // "go" takes another 36 frames; the clock must not start before.
    stepFrames(35);
    EXPECT_TRUE(statusPosts().empty());
    EXPECT_EQ(layer->getParent(), scene());
    stepFrames(2);
    auto status = statusPosts();
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].code, 0);
    EXPECT_FALSE(status[0].onStage) << "posted before the countdown left the board";
    EXPECT_GE(status[0].frame, 72);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(go->isRunning()) << "the go word leaves the stage with the layer";

    // Nothing more, however long the level runs; one sound of each kind.
    stepFrames(200);
    EXPECT_EQ(statusPosts().size(), 1u);
    EXPECT_EQ(effectCount("sound/ready1.mp3"), 1);
    EXPECT_EQ(effectCount("sound/go1.mp3"), 1);
}

TEST_F(ReadyGoLayerTest, TheWordsAreInThePlayersLanguage) {
    // Each language has its own pictures of both words, and they differ.
    for (auto [code, ready, go] :
         {std::tuple{"en", "readyEN.png", "goEN.png"}, {"zh", "readyCH.png", "goCH.png"}}) {
        device::setLanguageCode(code);
        layer = ReadyGoLayer::create();
        addToScene(layer);
        EXPECT_TRUE(shows(word(), ready)) << code;
        stepFrames(37);
        EXPECT_TRUE(shows(word(), go)) << code;
        layer->removeFromParent();
    }
    EXPECT_NE(TextureCache::instance().addImage("readyEN.png"),
              TextureCache::instance().addImage("readyCH.png"));
    device::setLanguageCode("en");
}

TEST_F(ReadyGoLayerTest, SwallowsEveryTouchUntilItIsGone) {
    TouchCounter* board = TouchCounter::create();
    addToScene(board);
    BaseButton* item = BaseButton::create("fruit_1.png", false);
    ASSERT_NE(item, nullptr);
    item->setPosition(Point(100, 100));
    item->setTouchEvent(&target, &ClickTarget::pressBtn);
    addToScene(item);
    layer = ReadyGoLayer::create();
    addToScene(layer);
    step();

    // Taps on a "tile" spot and on an item button: neither reacts while the countdown runs.
    for (int i = 0; i < 3; ++i) {
        tap(Point(320, 480));
        tap(Point(100, 100));
        step(10);
    }
    EXPECT_EQ(board->touches, 0);
    EXPECT_TRUE(target.ids.empty());

    step(60); // well past 1.2 s
    ASSERT_EQ(statusPosts().size(), 1u);
    tap(Point(100, 100));
    step(2);
    EXPECT_EQ(target.ids.size(), 1u);
    tap(Point(320, 480));
    step();
    EXPECT_GE(board->touches, 1);
}

TEST_F(ReadyGoLayerTest, LeavingTheBoardDuringTheCountdownPostsNothing) {
    Node* board = Node::create();
    addToScene(board);
    layer = ReadyGoLayer::create();
    board->addChild(layer);
    stepFrames(40); // "go" is showing
    ASSERT_EQ(effectCount("sound/go1.mp3"), 1);
    board->removeFromParent();
    stepFrames(200);
    EXPECT_TRUE(statusPosts().empty());
}

TEST_F(ReadyGoLayerTest, OnePostPerLevelStartAcrossRestarts) {
    // Each board builds its own countdown; three starts give three posts, each after its own 1.2 s.
    for (int run = 1; run <= 3; ++run) {
        layer = ReadyGoLayer::create();
        addToScene(layer);
        stepFrames(70);
        EXPECT_EQ(statusPosts().size(), static_cast<std::size_t>(run - 1));
        stepFrames(10);
        EXPECT_EQ(statusPosts().size(), static_cast<std::size_t>(run));
    }
    EXPECT_EQ(effectCount("sound/ready1.mp3"), 3);
    EXPECT_EQ(effectCount("sound/go1.mp3"), 3);
}

// With the real HUD under it: the clock waits for the countdown, and the item buttons are dead.
class ReadyGoWithHudTest : public LevelLoopTest {};

TEST_F(ReadyGoWithHudTest, LevelClockShowsTheFullTimeAndItemsStayUntouchableUntilGo) {
    setLevels(levelDoc(2, R"({"time":60,"startime1":0,"startime2":20,"startime3":40,"type":1})"));
    gd()->setLv(2);
    GameUILayer* hud = GameUILayer::create();
    ASSERT_NE(hud, nullptr);
    addToScene(hud);
    addToScene(ReadyGoLayer::create());
    step();
    ASSERT_NE(hud->getButton(GameUILayer::kBombBtn), nullptr);
    const Point bomb = worldCentre(hud->getButton(GameUILayer::kBombBtn));
    const Point pause = worldCentre(hud->getButton(GameUILayer::kPauseBtn));

    // Seconds pass on the system clock during the countdown; the label does not move.
    for (int i = 0; i < 6; ++i) {
        host().setTime(kT0 + 0.2 * i);
        tap(bomb);
        tap(pause);
        step(8);
        EXPECT_EQ(hud->getTimeLabel()->getString(), "60");
        EXPECT_EQ(hud->getClockState(), GameUILayer::ClockState::Waiting);
    }
    EXPECT_EQ(spy.count(msg::Props), 0);
    EXPECT_TRUE(spy.ints(msg::GameStatus).empty());

    step(40); // past the end of "go"
    EXPECT_EQ(spy.ints(msg::GameStatus), std::vector<int>{0});
    EXPECT_EQ(hud->getClockState(), GameUILayer::ClockState::Running);
    // The same tap on the pause button now reaches it.
    tap(pause);
    step(2);
    EXPECT_EQ(spy.ints(msg::GameStatus), (std::vector<int>{0, 2}));
}

} // namespace
