// Every screen on the shapes of today's phones, tablets and a wide window: through the real flow
// (logo, title, its settings panel, the daily bonus over the map, map pages, start dialog with its
// shop and help, the board under the guide, the board with its HUD, pause, results won and lost),
// the controls lie inside the window and clear of a notch and a home bar, full-screen backgrounds
// and dimming cover it, and a press at each button's centre, given in window pixels, reaches that
// button and no other.

#include "support/HeadlessFixture.h"
#include "support/ScreenCheck.h"

#include "board/LinkSprite.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Backends.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/TableView.h"
#include "menus/DailyBonusLayer.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/GetOnlineDataLayer.h"
#include "menus/ItemsInfoLayer.h"
#include "menus/SettingsLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"
#include "widgets/BaseDialogLayer.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tw;
using namespace screencheck;

namespace {

/// Answers every request with one body (the time service of the daily bonus).
class FixedAnswer : public HttpTransport {
public:
    explicit FixedAnswer(std::string body) : body_(std::move(body)) {}
    HttpTransferResult perform(const HttpTransfer&) override {
        HttpTransferResult r;
        r.completed = true;
        r.statusCode = 200;
        r.body.assign(body_.begin(), body_.end());
        return r;
    }

private:
    std::string body_;
};

class ScreenFitTest : public HeadlessTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    ScreenFitTest() : HeadlessTest(GetParam().w, GetParam().h) {}

    void SetUp() override {
        HeadlessTest::SetUp();
        director()->setSafeAreaInsets(static_cast<float>(GetParam().top), 0,
                                      static_cast<float>(GetParam().bottom), 0);
        GlobalData::Clean();
        setLogToStderr(false);
        backends().http = std::make_shared<FixedAnswer>("1700000000");
        GameFrontLayer::setDailyBonusOffered(false);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        backends().http = savedTransport_;
        GameFrontLayer::setDailyBonusOffered(false);
        HeadlessTest::TearDown();
        GlobalData::Clean();
        setLogToStderr(true);
    }

    Director* director() const { return Director::instance(); }
    GameScene* gameScene() const { return dynamic_cast<GameScene*>(director()->getRunningScene()); }

    /// Runs frames without drawing them (the scene is hidden meanwhile): transitions pass quickly.
    void fastForward(int frames) {
        Node* s = director()->getRunningScene();
        if (s) s->setVisible(false);
        step(frames);
        if (s) s->setVisible(true);
    }
    bool fastForwardUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) fastForward(1);
        return done();
    }
    /// Draws one frame and saves it (named after the size and the screen).
    void shot(const std::string& screen) {
        step();
        screenshot(screen);
    }

    template <class T> static T* find(Node* root) {
        if (!root) return nullptr;
        if (auto* t = dynamic_cast<T*>(root)) return t;
        for (Node* c : root->getChildren())
            if (T* t = find<T>(c)) return t;
        return nullptr;
    }
    static BaseButton* button(Node* root, int id) {
        if (!root) return nullptr;
        if (auto* b = dynamic_cast<BaseButton*>(root); b && b->getID() == id) return b;
        for (Node* c : root->getChildren())
            if (BaseButton* b = button(c, id)) return b;
        return nullptr;
    }
    GameLayer* board() const { return find<GameLayer>(gameScene()); }

    void expectScreen(Node* root, const std::string& screen, std::initializer_list<Node*> alsoInside = {}) {
        ASSERT_NE(root, nullptr) << screen;
        expectInside(root, screen);
        for (Node* n : alsoInside) expectInside(n, screen);
        expectButtonsAnswer(host(), liveButtons(root), screen);
        shot(screen);
    }
    void click(BaseButton* b) { screencheck::click(host(), b); }
    /// A full-screen layer or picture covers the whole window.
    void expectCovers(const Rect& world, const std::string& what) {
        EXPECT_TRUE(covers(world, window())) << what << " (" << world.origin.x << ", " << world.origin.y
                                             << ") " << world.size.width << " x " << world.size.height;
    }
    void expectDialogCovers(BaseDialogLayer* dlg, const std::string& screen) {
        ASSERT_NE(dlg, nullptr) << screen;
        expectCovers(dlg->nodeToWorldTransform().applyToRect(dlg->getFillRect()),
                     screen + ": the dialog's layer");
        // The full-screen picture, where the dialog has one, is its largest child sprite.
        Sprite* bg = nullptr;
        for (Node* c : dlg->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c);
                s && (!bg || worldBox(s).size.height > worldBox(bg).size.height))
                bg = s;
        if (bg && worldBox(bg).size.height >= window().size.height - 1)
            expectCovers(worldBox(bg), screen + ": the dialog's background");
    }

    std::shared_ptr<HttpTransport> savedTransport_ = backends().http;
};

TEST_P(ScreenFitTest, EveryScreenIsWholeAndEveryButtonAnswers) {
    // The policy: fixed height on screens at least as wide as 2:3, else the width fits and the
    // 640 x 960 area is centred; the visible rectangle is the window.
    const Rect win = window();
    const Rect vis = director()->getVisibleRect();
    EXPECT_NEAR(vis.getMinX(), win.getMinX(), 1e-3);
    EXPECT_NEAR(vis.getMinY(), win.getMinY(), 1e-3);
    EXPECT_NEAR(vis.getMaxX(), win.getMaxX(), 1.0); // the visible width is rounded up
    EXPECT_NEAR(vis.getMaxY(), win.getMaxY(), 1e-3);
    EXPECT_TRUE(covers(win, Rect(0, 0, 640, 960), 0.01f)) << "the whole design area shows";
    EXPECT_NEAR(win.getMidY(), 480, 1e-3) << "the design area is centred vertically";

    // With both services set, the map shows its daily bonus and level fetch buttons.
    AppDelegate app(ServiceAddresses{"http://time.test", "http://dev.test"});
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    // Logo, grown to its full size: its backdrop fills the window, the picture is whole and at
    // its own aspect.
    fastForward(31);
    Node* logo = nullptr;
    for (Node* c : gameScene()->getChildren())
        if (c->getZOrder() == 1) logo = c;
    ASSERT_NE(logo, nullptr);
    expectCovers(worldBox(logo), "logo");
    ASSERT_EQ(logo->getChildren().size(), 1u);
    Node* picture = logo->getChildren()[0];
    EXPECT_FLOAT_EQ(picture->getScaleX(), picture->getScaleY()) << "the logo keeps its aspect";
    EXPECT_TRUE(covers(window(), worldBox(picture), 0.5f)) << "the whole logo shows";
    shot("logo");

    // Title.
    ASSERT_TRUE(fastForwardUntil([&] { return find<FirstLayer>(gameScene()) != nullptr; }, 60 * 4));
    fastForward(40);
    FirstLayer* title = find<FirstLayer>(gameScene());
    // The background and its mirrored copies beside it cover the window together.
    Rect titleBg;
    bool anyBg = false;
    for (Node* c : title->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(c);
        if (!s || dynamic_cast<BaseButton*>(s) ||
            s->getTexture() != TextureCache::instance().textureForKey("start_bg.jpg"))
            continue;
        const Rect box = worldBox(s);
        titleBg =
            anyBg
                ? Rect(
                      std::min(titleBg.getMinX(), box.getMinX()), std::min(titleBg.getMinY(), box.getMinY()),
                      std::max(titleBg.getMaxX(), box.getMaxX()) - std::min(titleBg.getMinX(), box.getMinX()),
                      std::max(titleBg.getMaxY(), box.getMaxY()) - std::min(titleBg.getMinY(), box.getMinY()))
                : box;
        anyBg = true;
    }
    ASSERT_TRUE(anyBg);
    expectCovers(titleBg, "title background");
    expectScreen(title, "title");
    EXPECT_EQ(liveButtons(title).size(), 6u) << "start, sound, settings and the three side buttons";

    // The settings panel over the title, closed again.
    click(button(title, FirstLayer::kSettingsBtn));
    fastForward(30);
    SettingsLayer* settings = find<SettingsLayer>(title);
    expectDialogCovers(settings, "settings");
    expectScreen(settings, "settings");
    EXPECT_EQ(liveButtons(settings).size(), 6u) << "OK, the two switches and the three languages";
    click(settings->getButton(SettingsLayer::kOkBtn));
    fastForward(2);
    ASSERT_EQ(find<SettingsLayer>(title), nullptr);

    // Twelve levels played, so the map pages show numbers and stars.
    std::string levels;
    for (int lv = 1; lv <= 12; ++lv)
        levels += (lv > 1 ? "," : "") + ("\"" + std::to_string(lv) + "\":{\"star\":" +
                                         std::to_string(lv < 12 ? 1 + lv % 3 : 0) + ",\"bestTime\":40}");
    ASSERT_TRUE(GlobalData::instance()->saveDataToDisk(
        R"({"level":{)" + levels + R"(},"items":{"bomb":2,"find":2,"refresh":2,"time":2,"coin":500}})"));
    ASSERT_TRUE(GlobalData::instance()->flush());
    click(button(title, FirstLayer::kStartBtn));

    // The map opens with the daily bonus panel over it, once the time service has answered.
    ASSERT_TRUE(fastForwardUntil([&] { return find<GameFrontLayer>(gameScene()) != nullptr; }, 30));
    GameFrontLayer* map = find<GameFrontLayer>(gameScene());
    GameItemsLayer* counters = find<GameItemsLayer>(gameScene());
    ASSERT_NE(counters, nullptr);
    DailyBonusLayer* bonus = nullptr;
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            bonus = find<DailyBonusLayer>(map);
            return bonus && button(bonus, DailyBonusLayer::kCloseBtn) != nullptr;
        },
        60 * 5));
    fastForward(40); // the panel drops into place
    expectDialogCovers(bonus, "bonus");
    expectScreen(bonus, "bonus", {counters});
    EXPECT_EQ(liveButtons(bonus).size(), 2u);
    click(button(bonus, DailyBonusLayer::kCloseBtn));
    fastForward(2);
    ASSERT_EQ(find<DailyBonusLayer>(map), nullptr);

    // Map: the column covers the window; on several pages every button in view answers.
    TableView* column = map->getTableView();
    expectCovers(worldBox(column), "map column");
    expectInside(counters, "map counters");
    const float cellHeight = map->getCellHeight();
    const unsigned pages = map->getCellCount();
    ASSERT_GE(pages, 3u);
    // Pages fill a phone's width but stop growing on a wide screen, centred between their scenery:
    // a page with its two sides spans the window.
    EXPECT_LE(map->getScale(), GameFrontLayer::kMaxPageScale + 1e-4f);
    EXPECT_NEAR(map->getScale(), std::min(win.size.width / 640.f, GameFrontLayer::kMaxPageScale), 1e-3f);
    if (column->getContainer()->getChildrenCount() > 0) {
        float left = win.getMaxX(), right = win.getMinX();
        for (Node* part : column->getContainer()->getChildren()[0]->getChildren()) {
            left = std::min(left, worldBox(part).getMinX());
            right = std::max(right, worldBox(part).getMaxX());
        }
        EXPECT_LE(left, win.getMinX() + 0.5f);
        EXPECT_GE(right, win.getMaxX() - 0.5f);
    }
    // A scrolling column shows some buttons in part: those whose centre is in view must answer.
    auto centreInView = [&](BaseButton* b) {
        const Rect box = worldBox(b);
        return win.containsPoint(Point(box.getMidX(), box.getMidY()));
    };
    auto mapButtonsInView = [&] {
        std::vector<BaseButton*> out;
        for (BaseButton* b : liveButtons(map))
            if (centreInView(b)) out.push_back(b);
        return out;
    };
    for (unsigned page : {0u, 1u, pages - 1}) {
        column->setContentOffset(Point(0, -static_cast<float>(page) * cellHeight), false);
        fastForward(3);
        const std::string name = "map-page" + std::to_string(page + 1);
        const std::vector<BaseButton*> inView = mapButtonsInView();
        if (page + 1 < pages) {
            EXPECT_GE(inView.size(), 3u) << name << ": the services and some levels";
        }
        expectButtonsAnswer(host(), inView, name);
        shot(name);
    }
    column->setContentOffset(Point(0, 0), false);
    fastForward(3);
    BaseButton* level1 = button(column, 1);
    ASSERT_NE(level1, nullptr);
    EXPECT_TRUE(centreInView(level1)) << "level 1 shows on the first page: " << describe(level1);

    // Start dialog with the shop, then its items help.
    click(level1);
    ASSERT_TRUE(fastForwardUntil([&] { return find<GameStartLayer>(gameScene()) != nullptr; }, 10));
    fastForward(100); // the buttons slide in
    GameStartLayer* start = find<GameStartLayer>(gameScene());
    expectDialogCovers(start, "start");
    expectScreen(start, "start", {counters});
    EXPECT_EQ(liveButtons(start).size(), 7u);
    click(button(start, GameStartLayer::kHelpBtn));
    fastForward(5);
    ItemsInfoLayer* help = find<ItemsInfoLayer>(start);
    expectDialogCovers(help, "shop-help");
    expectScreen(help, "shop-help");
    click(help->getOkButton());
    fastForward(2);
    EXPECT_EQ(find<ItemsInfoLayer>(start), nullptr);

    // Level 1 under the new-player guide: the dimming covers the window, only its box answers.
    click(button(start, GameStartLayer::kPlayBtn));
    ASSERT_TRUE(fastForwardUntil([&] { return board() != nullptr; }, 10));
    NewPlayerGuideLayer* guide = find<NewPlayerGuideLayer>(board());
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            NewPlayerDialogBox* box = guide->getDialogBox();
            return box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0;
        },
        60 * 5));
    fastForward(20);
    auto* dim = dynamic_cast<LayerColor*>(guide->getDim());
    ASSERT_NE(dim, nullptr);
    expectCovers(dim->nodeToWorldTransform().applyToRect(dim->getFillRect()), "guide dimming");
    expectInside(board(), "guide");
    expectButtonsAnswer(host(), liveButtons(guide), "guide");
    shot("guide");

    // Level 2: the board with its HUD.
    GlobalData::instance()->setLv(2);
    MessageCenter::instance().post(msg::ShowItemsLayer, BoxedBool::create(false));
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
    ASSERT_NE(board(), nullptr);
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            GameUILayer* hud = find<GameUILayer>(board());
            return hud && hud->getClockState() == GameUILayer::ClockState::Running;
        },
        60 * 5));
    fastForward(10);
    for (const char* file : {"bg.jpg"})
        for (Node* c : board()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c);
                s && s->isVisible() && worldBox(s).size.height >= win.size.height - 1)
                expectCovers(worldBox(s), std::string("board background ") + file);
    GameLayer* level2 = board();
    expectScreen(level2, "board");
    EXPECT_EQ(liveButtons(level2).size(), 5u) << "pause and the four items";

    // Pause, then resume.
    click(button(find<GameUILayer>(level2), GameUILayer::kPauseBtn));
    fastForward(2);
    GamePauseLayer* pause = find<GamePauseLayer>(level2);
    expectDialogCovers(pause, "pause");
    expectScreen(pause, "pause");
    EXPECT_EQ(liveButtons(pause).size(), 5u) << "resume, restart, home, the sound switch and the settings";
    click(button(pause, GamePauseLayer::kResumeBtn));
    fastForward(2);
    EXPECT_EQ(find<GamePauseLayer>(level2), nullptr);

    // Won: the board reports itself cleared.
    MessageCenter::instance().post(msg::GameStatus, BoxedInt::create(3));
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            auto* over = find<GameOverLayer>(board());
            return over && over->getPanel() && button(over, GameOverLayer::kNextBtn);
        },
        60 * 3));
    fastForward(100); // the buttons slide and grow in
    GameOverLayer* won = find<GameOverLayer>(board());
    expectDialogCovers(won, "won");
    expectScreen(won, "won", {counters});
    EXPECT_EQ(liveButtons(won).size(), 3u);

    // Lost: a fresh board whose clock runs out.
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            GameUILayer* hud = board() ? find<GameUILayer>(board()) : nullptr;
            return hud && hud->getClockState() == GameUILayer::ClockState::Running;
        },
        60 * 5));
    host().setTime(host().time() + find<GameUILayer>(board())->getLevelTime() + 2);
    ASSERT_TRUE(fastForwardUntil(
        [&] {
            auto* over = find<GameOverLayer>(board());
            return over && over->getPanel() && button(over, GameOverLayer::kRestartBtn);
        },
        60 * 3));
    fastForward(10);
    GameOverLayer* lost = find<GameOverLayer>(board());
    EXPECT_EQ(lost->getStars(), 0);
    expectDialogCovers(lost, "lost");
    expectScreen(lost, "lost", {counters});
    EXPECT_EQ(liveButtons(lost).size(), 2u);
}

// Every size, and a tall phone with its notch and home bar.
std::vector<ScreenSize> fitSizes() {
    std::vector<ScreenSize> sizes = screenSizes();
    sizes.push_back({1080, 2340, 141, 102});
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFitTest, ::testing::ValuesIn(fitSizes()),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) { return sizeName(p.param); });

} // namespace
