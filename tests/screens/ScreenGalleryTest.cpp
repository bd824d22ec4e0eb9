// The screen gallery: every screen and state a player meets, in English and Chinese, started
// through the game's own start-up and driven by touches and messages on the headless backend.
// Each case writes its screenshot into the gallery folder (TW_GALLERY_DIR, else <build>/gallery);
// most are also compared with the pictures under tests/fixtures/screens, the main screens at full
// size and the other states at half size (small differences allowed; TW_UPDATE_GOLDENS=1 writes
// them afresh). Layout checks that only a running screen can show (labels apart, panels inside the
// screen) sit beside the shots they concern.

#include "support/GoldenShot.h"
#include "support/HeadlessFixture.h"

#include "app/BoardApp.h"
#include "board/LinkSprite.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonDic.h"
#include "data/LevelData.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/SettingsLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "play/Progress.h"
#include "shell/GameScene.h"
#include "tools/levels/LevelCampaign.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Image.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LabelBMFont.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace tw;

namespace {

constexpr double kT0 = 1700000000.0;

// The shipped level's clock and star times, so that the gallery's figures follow the game's rules.
LevelInfo shippedInfo(int lv) {
    Json::Value game;
    if (Data::readJsonCompressFile(std::string(TW_RES_DIR) + "/game.json", game) != Data::ReadStatus::Ok)
        return {};
    tw::RefPtr<tw::Dictionary> dic(tw::Dictionary::create());
    JsonDic::parseJsonToDic(dic.get(), game);
    return LevelData::readInfo(dic.get(), lv);
}

// A play of `info`'s level that leaves the given stars: the seconds it took (the middle of the range
// of remaining times those stars take).
int secondsFor(const LevelInfo& info, int stars) {
    int first = -1, last = -1;
    for (int used = 1; used < info.time; ++used)
        if (LevelData::starsForRemaining(info, info.time - used) == stars) {
            if (first < 0) first = used;
            last = used;
        }
    return first < 0 ? info.time / 2 : (first + last) / 2;
}

// A save with the first levels played, stock of every item and coins; each played level's best
// time is one that earns its stars on its own clock.
std::string saveWith(int bomb, int find, int refresh, int time, int opened = 5) {
    std::string levels;
    for (int lv = 1; lv <= opened; ++lv) {
        const int stars = lv == opened ? 0 : 1 + lv % 3;
        levels += (lv > 1 ? "," : "") + std::string("\"") + std::to_string(lv) +
                  "\":{\"star\":" + std::to_string(stars) +
                  ",\"bestTime\":" + std::to_string(stars > 0 ? secondsFor(shippedInfo(lv), stars) : 0) + "}";
    }
    return "{\"items\":{\"coin\":1250,\"bomb\":" + std::to_string(bomb) +
           ",\"find\":" + std::to_string(find) + ",\"refresh\":" + std::to_string(refresh) +
           ",\"time\":" + std::to_string(time) + "},\"level\":{" + levels + "}}";
}

class ScreenGallery : public HeadlessTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        device::setLanguageCode(GetParam());
        setLogToStderr(false);
        host().setTime(kT0);
        GlobalData::Clean();
    }
    void TearDown() override {
        app_.reset();
        HeadlessTest::TearDown();
        GlobalData::Clean();
        setLogToStderr(true);
    }

    // The board of `level` through the game's start-up, with `save` as the save file; the coin bar
    // hidden as the start dialog's play button leaves it.
    void openBoard(int level, const std::string& save = saveWith(3, 2, 1, 2)) {
        writeSave(save);
        app_ = std::make_unique<BoardApp>(level);
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        MessageCenter::instance().post(msg::ShowItemsLayer, BoxedBool::create(false));
        step();
    }
    void writeSave(const std::string& json) {
        Data::installDescrambler();
        GlobalData::Clean();
        ASSERT_TRUE(GlobalData::instance()->saveDataToDisk(json));
        ASSERT_TRUE(GlobalData::instance()->flush());
    }
    // The countdown over and the clock started.
    void pastCountdown() { stepSeconds(1.4); }
    // The map as "ChangeLayerMsg" 0 shows it, coin bar on top.
    void openMap(const std::string& save = saveWith(3, 2, 1, 2)) {
        openBoard(1, save);
        MessageCenter::instance().post(msg::ShowItemsLayer, BoxedBool::create(true));
        MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(0));
        step(40);
    }

    GameScene* gameScene() const { return dynamic_cast<GameScene*>(Director::instance()->getRunningScene()); }
    template <class T> static T* findOf(Node* root) { return tw::findNode<T>(root); }
    static BaseButton* findButton(Node* root, int id) {
        return tw::findNode<BaseButton>(root, [id](BaseButton* b) { return b->getID() == id; });
    }
    GameLayer* board() const { return findOf<GameLayer>(gameScene()); }
    GameUILayer* hud() const { return findOf<GameUILayer>(gameScene()); }
    void press(Node* n) {
        ASSERT_NE(n, nullptr);
        tap(n->convertToWorldSpaceAR(Point()));
    }
    static Rect worldBox(Node* n) {
        const Size s = n->getContentSize();
        Point a = n->convertToWorldSpace(Point(0, 0)), b = n->convertToWorldSpace(Point(s.width, s.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    // Writes the gallery shot `name` (the language is added); with `golden`, compares it with the
    // stored picture of the same name (stored at 1/shrink size).
    void shot(const std::string& name, bool golden = false, int shrink = 1) {
        goldenshot::shot(host(), name + "_" + GetParam() + ".png",
                         golden ? fs::path(TW_TEST_DATA_DIR) / "screens" : fs::path(), shrink);
    }

    std::unique_ptr<BoardApp> app_;
};

// --- the board and its HUD ---

TEST_P(ScreenGallery, HudStarMarksStayApartAndGreyOutWhenMissed) {
    for (int level : {2, 3}) {
        openBoard(level);
        pastCountdown();
        GameUILayer* h = hud();
        ASSERT_NE(h, nullptr);
        // Star icons never overlap, whatever the star times.
        std::vector<Rect> icons;
        for (int i = 1; i <= 3; ++i)
            for (Node* c : h->getStarMark(i)->getChildren()) icons.push_back(worldBox(c));
        ASSERT_EQ(icons.size(), 3u);
        for (std::size_t a = 0; a < 3; ++a)
            for (std::size_t b = a + 1; b < 3; ++b) EXPECT_FALSE(icons[a].intersectsRect(icons[b])) << level;
        shot("hud_level" + std::to_string(level), level == 2);
        if (level == 3) {
            // A second under the three-star time: that mark has gone.
            host().setTime(kT0 + 1 + (h->getLevelTime() - h->getStarTime(3) + 1));
            step(2);
            shot("hud_level3_marks_missed");
        }
        app_.reset();
        TearDown();
        SetUp();
    }
}

TEST_P(ScreenGallery, HudItemsEmptyAndTheTapOnOne) {
    openBoard(4, saveWith(0, 2, 0, 1));
    pastCountdown();
    press(hud()->getButton(GameUILayer::kBombBtn));
    step(4);
    shot("hud_items_empty_tap", true, 2);
}

TEST_P(ScreenGallery, HudLowTimeWarnings) {
    openBoard(5); // a long enough clock for the three steps to fall apart
    pastCountdown();
    // The two warning steps (a fifth and a tenth of the clock) and the last three seconds.
    const int total = hud()->getLevelTime();
    for (int left : {total / 5, total / 10, 3}) {
        host().setTime(kT0 + 1 + (total - left));
        step(6);
        shot("hud_time_left_" + std::to_string(left), true, 2);
    }
}

TEST_P(ScreenGallery, LightningRoundTheOutside) {
    openBoard(11); // a full 8 x 8 hall: tiles stand on every edge the paths leave from
    pastCountdown();
    auto path = [&](std::initializer_list<CellPos> cells) {
        ObjectArray* a = ObjectArray::create();
        for (CellPos c : cells) a->addObject(Boxed<CellPos>::create(c));
        MessageCenter::instance().post(msg::KeyPoint, a);
    };
    path({{2, 1}, {2, 0}, {7, 0}, {7, 1}});
    path({{1, 8}, {1, 9}, {8, 9}, {8, 8}});
    path({{1, 3}, {0, 3}, {0, 6}, {1, 6}});
    step(3);
    shot("lightning_outside", true, 2);
}

TEST_P(ScreenGallery, ReadyWord) {
    openBoard(4);
    stepSeconds(0.3);
    shot("ready", true, 2);
}

TEST_P(ScreenGallery, CoversOnTheBoard) {
    bool cracked = false;
    // The first level of each cover kind: shells along a star's diagonals, ice on a ring's inner edge,
    // bonus covers in a heart, mystery covers on a house.
    for (int level : {41, 61, 81, 97}) {
        openBoard(level);
        pastCountdown();
        shot("covers_level" + std::to_string(level), true, 2);
        // The first shelled tile of these levels, paired once: its shell bursts into shards.
        if (LinkSprite* shelled =
                cracked ? nullptr : tw::findNode<LinkSprite>(board()->getTileContainer(), [](LinkSprite* t) {
                    return t->coverType() == 100;
                })) {
            shelled->show(Level::Effect::CrackShell);
            step(7);
            shot("shell_crack", true, 2);
            cracked = true;
        }
        app_.reset();
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(cracked) << "none of these levels holds a shelled tile";
}

TEST_P(ScreenGallery, FindAndShuffleItems) {
    openBoard(4);
    pastCountdown();
    press(hud()->getButton(GameUILayer::kFindBtn));
    step(20);
    shot("item_find", true, 2);
    press(hud()->getButton(GameUILayer::kRefreshBtn));
    step(8);
    shot("item_shuffle", true, 2);
}

TEST_P(ScreenGallery, GuideSteps) {
    openBoard(1);
    stepSeconds(3.0);
    shot("guide_text1");
    NewPlayerGuideLayer* guide = findOf<NewPlayerGuideLayer>(board());
    ASSERT_NE(guide, nullptr);
    // The text box hides no tile and no item button, and its button lies inside it.
    const Rect box = worldBox(guide->getDialogBox()->getBox());
    for (Node* t : board()->getTileContainer()->getChildren()) EXPECT_FALSE(box.intersectsRect(worldBox(t)));
    for (int id = GameUILayer::kBombBtn; id <= GameUILayer::kTimeBtn; ++id)
        EXPECT_FALSE(box.intersectsRect(worldBox(hud()->getButton(id)))) << id;
    const Rect next = worldBox(guide->getDialogBox()->getButton());
    EXPECT_TRUE(box.containsPoint(next.origin) && box.containsPoint(Point(next.getMaxX(), next.getMaxY())));
    for (int i = 0; i < 3; ++i) {
        press(guide->getDialogBox()->getButton());
        stepSeconds(1.2);
    }
    shot("guide_pair1");
}

TEST_P(ScreenGallery, PauseDialog) {
    openBoard(4);
    pastCountdown();
    press(hud()->getButton(GameUILayer::kPauseBtn));
    step(10);
    shot("pause", true);
}

// --- results ---

TEST_P(ScreenGallery, ResultsWonAndLost) {
    openBoard(4);
    pastCountdown();
    GameOverLayer* r = GameOverLayer::create();
    // Times and stars as the rules give them on level 4's own clock.
    const LevelInfo four = shippedInfo(4);
    ASSERT_TRUE(four.present);
    const int fast = secondsFor(four, 3), slower = four.time - four.starTime3;
    ASSERT_EQ(LevelData::starsForRemaining(four, four.time - fast), 3);
    ASSERT_EQ(LevelData::starsForRemaining(four, four.time - slower), 3);
    r->showInfo(4, fast, 3,
                Progress(*GlobalData::instance()).recordWin(4, fast, 3, [] { return random::next31(); }));
    board()->addChild(r, GameLayer::kResultsZ, GameOverLayer::kResultsTag);
    stepSeconds(5);
    shot("results_won", true);
    r->removeFromParent();
    // The same level won again: every award row shows its stamp; amounts stay on their plates.
    GameOverLayer* again = GameOverLayer::create();
    again->showInfo(4, slower, 3, Progress(*GlobalData::instance()).recordWin(4, slower, 3, [] {
        return random::next31();
    }));
    board()->addChild(again, GameLayer::kResultsZ, GameOverLayer::kResultsTag);
    stepSeconds(5);
    shot("results_won_again");
    Texture2D* plate = TextureCache::instance().textureForKey("dialog_0.png");
    ASSERT_NE(plate, nullptr);
    std::vector<Rect> plates, amounts;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* sp = dynamic_cast<Sprite*>(n); sp && sp->getTexture() == plate)
            plates.push_back(worldBox(sp));
        if (auto* l = dynamic_cast<LabelBMFont*>(n); l && !l->getString().empty() && l->getString()[0] == 'x')
            amounts.push_back(worldBox(l));
        for (Node* c : n->getChildren()) walk(c);
    };
    walk(again);
    ASSERT_EQ(plates.size(), 3u);
    ASSERT_EQ(amounts.size(), 3u);
    for (const Rect& a : amounts) {
        bool inside = false;
        for (const Rect& p : plates)
            inside |= a.getMidY() > p.getMinY() && a.getMidY() < p.getMaxY() && a.getMaxX() <= p.getMaxX() &&
                      a.getMinX() >= p.getMinX();
        EXPECT_TRUE(inside) << "an award amount runs past its plate at y " << a.getMidY();
    }
    again->removeFromParent();
    GameOverLayer* lost = GameOverLayer::create();
    lost->showInfo(4, 95, 0);
    board()->addChild(lost, GameLayer::kResultsZ, GameOverLayer::kResultsTag);
    stepSeconds(3);
    shot("results_lost", true);
}

// --- map, start dialog, items help ---

TEST_P(ScreenGallery, MapPages) {
    openMap(saveWith(3, 2, 1, 2, 1));
    shot("map_first_page", true);
    GameFrontLayer* map = findOf<GameFrontLayer>(gameScene());
    ASSERT_NE(map, nullptr);
    // Locked level: its tap gives feedback.
    if (BaseButton* locked = findButton(map, 0)) {
        press(locked);
        step(6);
        shot("map_locked_tap");
    }
    // A slow drag down brings the seam between the first two pages to the middle.
    host().touchBegan(Point(320, 700));
    for (int i = 1; i <= 30; ++i) {
        host().touchMoved(Point(320, 700 - i * 8.f));
        step(2);
    }
    step(20);
    host().touchEnded(Point(320, 460));
    step(60);
    shot("map_seam");
    app_.reset();
}

TEST_P(ScreenGallery, MapComingSoon) {
    // Every level of the campaign played: the map opens at the last level page, under the closing
    // page, and the three-digit numbers stay on their buttons.
    std::string all = "{\"items\":{\"coin\":10,\"bomb\":1,\"find\":1,\"refresh\":1,\"time\":1},\"level\":{";
    for (int lv = 1; lv <= leveltools::LevelCampaign::kLevels; ++lv)
        all += (lv > 1 ? "," : "") + std::string("\"") + std::to_string(lv) + "\":{\"star\":3}";
    openMap(all + "}}");
    host().touchBegan(Point(320, 800));
    for (int i = 1; i <= 30; ++i) {
        host().touchMoved(Point(320, 800 - i * 15.f));
        step(2);
    }
    step(20);
    host().touchEnded(Point(320, 350));
    step(60);
    shot("map_coming_soon", true, 2);
}

TEST_P(ScreenGallery, StartDialogAndItemsHelp) {
    openMap();
    GlobalData::instance()->setLv(3);
    GameFrontLayer* map = findOf<GameFrontLayer>(gameScene());
    ASSERT_NE(map, nullptr);
    map->addChild(GameStartLayer::create(), 1);
    stepSeconds(2);
    shot("start_dialog", true);
    press(findButton(findOf<GameStartLayer>(gameScene()), GameStartLayer::kHelpBtn));
    stepSeconds(1);
    shot("items_help", true);
}

// The settings panel as the title opens it: music and effects switches and the three languages,
// the device's ticked.
TEST_P(ScreenGallery, SettingsPanel) {
    openMap();
    GameFrontLayer* map = findOf<GameFrontLayer>(gameScene());
    ASSERT_NE(map, nullptr);
    SettingsLayer* panel = SettingsLayer::create(true, {});
    ASSERT_NE(panel, nullptr);
    map->addChild(panel, 1);
    stepSeconds(0.5);
    ASSERT_NE(panel->getLanguageTick(), nullptr);
    shot("settings", true);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenGallery, ::testing::Values("en", "zh"),
                         [](const auto& p) { return std::string(p.param); });

} // namespace
