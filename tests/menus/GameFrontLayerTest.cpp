// The level map: pages of the level list, locks and stars from the save data, the frontier marker,
// the opening position and the ends of the column, what a level button does, music and banner.

#include "support/LevelLoopFixture.h"

#include "data/PointStrExt.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameLevelBar.h"
#include "menus/GameStartLayer.h"
#include "widgets/BaseButton.h"

#include "engine/ui/LabelAtlas.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <map>
#include <string>
#include <vector>

namespace {

/// A level document listing levels 1 .. n in map order.
std::string levelList(int n) {
    // The two strings grow side by side: `ids` becomes the contentID array and `info` the entries
    // that follow it in the same object. For n = 2, `ids` is "1,2", while both `info` entries
    // carry a leading comma because contentID already stands before them. With n = 0 the array is
    // empty and no entry follows.
    std::string ids, info;
    for (int i = 1; i <= n; ++i) {
        ids += (i > 1 ? "," : "") + std::to_string(i);
        info += ",\"" + std::to_string(i) +
                R"(":{"type":1,"time":120,"startime1":20,"startime2":40,"startime3":70})";
    }
    return R"({"link":{"content":{},"info":{"contentID":[)" + ids + "]" + info + "}}}";
}

/// A save document with the given levels (number -> stars) unlocked.
std::string saveWith(const std::map<int, int>& stars) {
    // The map iterates in ascending level order and the separator depends on whether `levels` is
    // still empty, so {1:3, 2:0} gives "1":{"star":3},"2":{"star":0}. A level left out of the map
    // is a locked one; an empty map gives a save with no level unlocked.
    std::string levels;
    for (const auto& [lv, s] : stars)
        levels +=
            (levels.empty() ? "\"" : ",\"") + std::to_string(lv) + "\":{\"star\":" + std::to_string(s) + "}";
    return R"({"level":{)" + levels + R"(},"items":{"bomb":1,"find":1,"refresh":1,"time":1,"coin":0}})";
}

/// Levels 1 .. n unlocked with the given stars each.
std::map<int, int> allWith(int n, int stars) {
    // Callers often overwrite or add one entry afterwards, for example allWith(8, 2) plus m[9] = 0
    // to make level 9 the frontier.
    std::map<int, int> m;
    for (int i = 1; i <= n; ++i) m[i] = stars;
    return m;
}

} // namespace

class GameFrontLayerTest : public LevelLoopTest {
protected:
    void TearDown() override {
        // `map_` is a plain pointer that keeps nothing alive, so it is cleared before the base
        // class takes its own things down.
        map_ = nullptr;
        LevelLoopTest::TearDown();
    }

    /// Builds the map for `levels` levels and the given save, puts it on the stage, runs a frame.
    GameFrontLayer* open(int levels, const std::map<int, int>& save) {
        setLevels(levelList(levels));
        setSave(saveWith(save));
        return openMap();
    }
    GameFrontLayer* openMap() {
        map_ = GameFrontLayer::create();
        if (!map_) return nullptr;
        addToScene(map_);
        step();
        return map_;
    }
    tw::TableView* table() { return map_->getTableView(); }
    float offsetY() { return table()->getContentOffset().y; }
    /// The page shown by cell `idx` (nullptr while it is not in view).
    GameLevelBar* page(unsigned idx) {
        tw::TableViewCell* cell = table()->cellAtIndex(idx);
        if (!cell || cell->getChildren().empty()) return nullptr;
        return dynamic_cast<GameLevelBar*>(cell->getChildren().front());
    }
    /// Page sizes of the map.
    std::vector<unsigned> pageSizes() {
        std::vector<unsigned> out;
        for (tw::Ref* p : *map_->getPages())
            out.push_back(static_cast<unsigned>(static_cast<tw::ObjectArray*>(p)->count()));
        return out;
    }
    BaseButton* button(unsigned pageIdx, unsigned i) {
        GameLevelBar* bar = page(pageIdx);
        return bar && i < bar->getButtons().size() ? bar->getButtons()[i] : nullptr;
    }
    static tw::LabelAtlas* numberLabel(tw::Node* btn) {
        for (tw::Node* c : btn->getChildren())
            if (auto* l = dynamic_cast<tw::LabelAtlas*>(c)) return l;
        return nullptr;
    }
    /// Whether the level start dialog was opened.
    bool levelOpened() {
        for (tw::Node* c : map_->getChildren())
            if (dynamic_cast<GameStartLayer*>(c)) return true;
        return false;
    }

    GameFrontLayer* map_ = nullptr;
};

// The first page takes up to six levels, later ones up to ten, and an empty closing page always
// follows. So 17 levels give 6, 10, 1 and 0, while 16 fill their pages exactly and add no empty
// level page before the closing one.
TEST_F(GameFrontLayerTest, LevelListIsSplitIntoPagesOfSixThenTenPlusClosingPage) {
    struct Case {
        int levels;
        std::vector<unsigned> sizes;
    };
    const Case cases[] = {{16, {6, 10, 0}}, {6, {6, 0}},         {3, {3, 0}},
                          {0, {0}},         {17, {6, 10, 1, 0}}, {26, {6, 10, 10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        ASSERT_NE(open(c.levels, {{1, 0}}), nullptr);
        EXPECT_EQ(pageSizes(), c.sizes);
        EXPECT_EQ(map_->getCellCount(), c.sizes.size());
        EXPECT_EQ(map_->numberOfCellsInTableView(table()), c.sizes.size());
        EXPECT_FLOAT_EQ(map_->getCellHeight(), 500.f);
        // Levels keep the list order across the pages.
        int expect = 1;
        for (tw::Ref* p : *map_->getPages())
            for (tw::Ref* lv : *static_cast<tw::ObjectArray*>(p))
                EXPECT_EQ(static_cast<tw::BoxedInt*>(lv)->getValue(), expect++);
        // The old map has to go before the next round opens another, since a map made while one
        // still lives does not become the shared instance.
        map_->removeFromParent();
        step();
    }
}

TEST_F(GameFrontLayerTest, MissingLevelListGivesOnlyTheClosingPage) {
    // The info object is there but has no contentID. The map must still open, with the same single
    // empty page that a list of zero levels gives; {0} below is one element of value 0, not an
    // empty vector.
    setLevels(R"({"link":{"info":{}}})");
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(pageSizes(), std::vector<unsigned>{0});
    ASSERT_NE(page(0), nullptr);
    EXPECT_NE(spriteWithImage(page(0), "front_bg_5.jpg"), nullptr);
}

// The frontier is the first level in list order that is unlocked with zero stars, and its page
// decides where the map opens. Without a frontier the last page with levels is used, never the
// closing page.
TEST_F(GameFrontLayerTest, MapOpensWithTheFrontierPageAtTheBottom) {
    struct Case {
        const char* what;
        int levels;
        std::map<int, int> save;
        unsigned currentPage;
    };
    std::map<int, int> toNine = allWith(8, 2);
    toNine[9] = 0;
    std::map<int, int> toTwentyFour = allWith(23, 3);
    // Pages one and two hold levels 1 to 16 and page three 17 to 26, so level 24 lies on the third
    // page.
    toTwentyFour[24] = 0;
    const Case cases[] = {
        {"first start: level 1 open, page 0 at the bottom", 16, {{1, 0}}, 1},
        {"frontier level 6 is still on the first page",
         16,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 0}},
         1},
        {"frontier level 9 on the second page", 16, toNine, 2},
        {"frontier level 24 on the third page", 36, toTwentyFour, 3},
        {"every unlocked level has a star: last level page", 16, allWith(16, 1), 2},
        {"no level unlocked: last level page", 16, {}, 2},
        {"the first zero-star level in list order wins", 26, {{1, 3}, {3, 0}, {20, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(c.levels, c.save), nullptr);
        EXPECT_EQ(map_->getCurrentPage(), c.currentPage);
        // getCurrentPage() counts from 1 and a page is 500 high, so page 1 means offset 0, page 2
        // means -500 and page 3 means -1000.
        const float want = (1.f - static_cast<float>(c.currentPage)) * 500.f;
        EXPECT_FLOAT_EQ(offsetY(), want);
        // The current page's cell lies at the bottom of the screen.
        GameLevelBar* bar = page(c.currentPage - 1);
        ASSERT_NE(bar, nullptr);
        // Cell k starts at 500 * k inside the container, and the offset cancels exactly that
        // amount, which puts the page's lower edge at world y 0.
        EXPECT_NEAR(bar->convertToWorldSpace(tw::Point(0, 0)).y, 0.f, 0.01f);
        step(30); // the offset check leaves a position within the ends alone
        EXPECT_FLOAT_EQ(offsetY(), want);
        map_->removeFromParent();
        step();
    }
}

// Page pictures are numbered from 1 and stay on the fourth for every index from 3 up, so a longer
// level list needs no new picture.
TEST_F(GameFrontLayerTest, PagesShowTheirPicturesOverlaysAndOrder) {
    ASSERT_NE(open(36, allWith(36, 1)), nullptr); // 6 + 10 + 10 + 10 and the closing page
    EXPECT_EQ(GameFrontLayer::backgroundName(0), "front_bg_1.jpg");
    EXPECT_EQ(GameFrontLayer::backgroundName(3), "front_bg_4.jpg");
    EXPECT_EQ(GameFrontLayer::backgroundName(4), "front_bg_4.jpg");
    EXPECT_EQ(GameFrontLayer::backgroundName(9), "front_bg_4.jpg");
    table()->setContentOffset(tw::Point(0, 0));
    step();
    for (unsigned idx = 0; idx < 5; ++idx) {
        SCOPED_TRACE(idx);
        // Scrolls so that the page before `idx` is at the bottom and `idx` lies above it. For idx
        // 4 that is -1500, still inside the lowest offset of 960 - 2500 = -1540; putting the
        // closing page itself at the bottom would need -2000, which the column cannot reach.
        table()->setContentOffset(tw::Point(0, -500.f * static_cast<float>(idx > 0 ? idx - 1 : 0)));
        step();
        GameLevelBar* bar = page(idx);
        ASSERT_NE(bar, nullptr);
        tw::Texture2D* bg = tw::TextureCache::instance().textureForKey(GameFrontLayer::backgroundName(idx));
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bar->getTexture(), bg);
        EXPECT_FALSE(bg->isLinearFilter());
        EXPECT_EQ(bar->getAnchorPoint(), tw::Point(0, 0));
        EXPECT_EQ(bar->getParent()->getZOrder(), 5 - static_cast<int>(idx)); // a lower page draws on top
        ASSERT_NE(bar->getOverlay(), nullptr);
        // The closing page (index 4) carries only the end of the trail.
        EXPECT_EQ(bar->getOverlay()->getTexture(),
                  tw::TextureCache::instance().textureForKey(idx == 0   ? "front_0.png"
                                                             : idx == 4 ? "front_end.png"
                                                                        : "front_1.png"));
        EXPECT_EQ(bar->getOverlay()->getZOrder(), GameLevelBar::kOverlayZ);
        EXPECT_EQ(bar->getOverlay()->getPosition(), tw::Point(320, 250));
    }
}

TEST_F(GameFrontLayerTest, ButtonsStandAtTheConfiguredPositions) {
    ASSERT_NE(open(16, allWith(16, 2)), nullptr);
    tw::Dictionary* config = gd()->getConfigDic();
    for (unsigned idx = 0; idx < 2; ++idx) {
        SCOPED_TRACE(idx);
        table()->setContentOffset(tw::Point(0, idx == 0 ? 0.f : -500.f));
        step();
        GameLevelBar* bar = page(idx);
        ASSERT_NE(bar, nullptr);
        const unsigned n = idx == 0 ? 6 : 10;
        ASSERT_EQ(bar->getButtons().size(), n);
        for (unsigned i = 0; i < n; ++i) {
            // The key path is position, page, button index. The temporary behind c_str() lives
            // until the end of this full expression, so the pointer is valid throughout the call.
            const std::string text =
                JsonRead::stringAt(config, {"position", idx == 0 ? "0" : "1", std::to_string(i).c_str()});
            ASSERT_FALSE(text.empty());
            BaseButton* btn = bar->getButtons()[i];
            EXPECT_EQ(btn->getParent(), bar->getOverlay());
            EXPECT_EQ(btn->getPosition(), PointStrExt::stringToPosition(text)) << text;
            // The ID of an open level's button is its level number: the first page starts at 1 and
            // the second at 7, so its ten buttons run from 7 to 16.
            EXPECT_EQ(btn->getID(), static_cast<int>(idx == 0 ? i + 1 : i + 7));
            ASSERT_NE(numberLabel(btn), nullptr);
            EXPECT_EQ(numberLabel(btn)->getString(), std::to_string(btn->getID()));
        }
    }
}

TEST_F(GameFrontLayerTest, OpenAndLockedLevelsAndStarsFollowTheSave) {
    ASSERT_NE(open(6, {{1, 3}, {2, 2}, {3, 1}, {4, 0}}), nullptr);
    GameLevelBar* bar = page(0);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->getButtons().size(), 6u);
    tw::Texture2D* open = tw::TextureCache::instance().textureForKey("have_star.png");
    tw::Texture2D* lock = tw::TextureCache::instance().textureForKey("lock.png");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(lock, nullptr);
    const int stars[] = {3, 2, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        BaseButton* btn = bar->getButtons()[static_cast<unsigned>(i)];
        EXPECT_EQ(btn->getTexture(), open);
        EXPECT_EQ(btn->getID(), i + 1);
        EXPECT_TRUE(btn->hasTouchEvent());
        const auto gold = spritesWithImage(btn, "font_star.png");
        const auto gray = spritesWithImage(btn, "font_star_gray.png");
        EXPECT_EQ(gold.size(), static_cast<std::size_t>(stars[i]));
        EXPECT_EQ(gold.size() + gray.size(), 3u);
        for (tw::Sprite* s : gold) EXPECT_TRUE(s->isVisible());
        for (tw::Sprite* s : gray) EXPECT_TRUE(s->isVisible());
    }
    // The three star slots: left, middle, right, with the earned ones from the left.
    BaseButton* two = bar->getButtons()[1];
    const tw::Point c(two->getContentSize().width / 2, two->getContentSize().height / 2);
    const auto gold = spritesWithImage(two, "font_star.png");
    const auto gray = spritesWithImage(two, "font_star_gray.png");
    ASSERT_EQ(gold.size(), 2u);
    ASSERT_EQ(gray.size(), 1u);
    EXPECT_LT(gold[0]->getPositionX(), gold[1]->getPositionX());
    EXPECT_LT(gold[1]->getPositionX(), gray[0]->getPositionX());
    EXPECT_LT(gold[0]->getRotation(), 0.f);
    EXPECT_GT(gray[0]->getRotation(), 0.f);
    EXPECT_GT(gold[1]->getPositionY(), gold[0]->getPositionY()) << "the middle star crowns the button";
    // The crown stays within the button's width, so it never reaches the next button on the path.
    for (tw::Sprite* s : {gold[0], gold[1], gray[0]}) {
        EXPECT_GE(s->getBoundingBox().getMinX(), 0.f);
        EXPECT_LE(s->getBoundingBox().getMaxX(), two->getContentSize().width);
    }
    ASSERT_NE(numberLabel(two), nullptr);
    EXPECT_EQ(numberLabel(two)->getPosition(), tw::Point(c.x, c.y + 20));

    // Level 4: open without a star yet, stars hidden, the frontier.
    BaseButton* frontier = bar->getButtons()[3];
    EXPECT_EQ(frontier->getTexture(), open);
    EXPECT_EQ(frontier->getID(), 4);
    const auto hidden = spritesWithImage(frontier, "font_star_gray.png");
    EXPECT_EQ(hidden.size(), 3u);
    for (tw::Sprite* s : hidden) EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(bar->hasMarker());
    EXPECT_EQ(bar->getMarkerPosition(), frontier->getPosition());

    // Levels 5 and 6: locked, their number small under the padlock, no stars, no sound; a tap
    // only rattles the lock.
    for (unsigned i = 4; i < 6; ++i) {
        BaseButton* btn = bar->getButtons()[i];
        EXPECT_EQ(btn->getTexture(), lock);
        EXPECT_EQ(btn->getID(), 0);
        EXPECT_FALSE(btn->getIsPlayDefaultEffect());
        ASSERT_EQ(btn->getChildrenCount(), 1u);
        auto* number = dynamic_cast<tw::LabelAtlas*>(btn->getChildren()[0]);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(i + 1));
        EXPECT_LT(number->getScale(), 1.f);
    }
}

TEST_F(GameFrontLayerTest, FrontierMarkerAnimatesOverTheFrontierLevelOnly) {
    std::map<int, int> save = allWith(8, 1);
    save[9] = 0;
    ASSERT_NE(open(16, save), nullptr);
    // At -40 the view covers container heights 40 to 1000, which is nearly all of page 0 and the
    // whole of page 1.
    table()->setContentOffset(tw::Point(0, -40)); // pages 0 and 1 in view
    step();
    GameLevelBar* first = page(0);
    GameLevelBar* second = page(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->hasMarker());
    ASSERT_TRUE(second->hasMarker());
    // The second page starts at level 7, so index 2 is level 9.
    BaseButton* nine = second->getButtons()[2];
    EXPECT_EQ(nine->getID(), 9);
    EXPECT_EQ(second->getMarkerPosition(), nine->getPosition());

    tw::SpriteFrame* hand0 = tw::SpriteFrameCache::instance().spriteFrameByName("Guide_0.png");
    tw::SpriteFrame* sign0 = tw::SpriteFrameCache::instance().spriteFrameByName("start_a_0.png");
    ASSERT_NE(hand0, nullptr);
    ASSERT_NE(sign0, nullptr);
    // Nothing of the marker on the first page's overlay: only its six buttons.
    EXPECT_EQ(first->getOverlay()->getChildrenCount(), 6u);
    // On the second: ten buttons, then the hand, then the start sign (z-order 5).
    const auto& kids = second->getOverlay()->getChildren();
    ASSERT_EQ(kids.size(), 12u);
    auto* hand = dynamic_cast<tw::Sprite*>(kids[10]);
    auto* sign = dynamic_cast<tw::Sprite*>(kids[11]);
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(sign, nullptr);
    // A BaseButton is a sprite as well, so the cast above would accept one. This check makes sure
    // that the eleventh child is the hand and not another level button.
    EXPECT_EQ(dynamic_cast<BaseButton*>(kids[10]), nullptr);
    const tw::Point at(nine->getPosition().x, nine->getPosition().y + 20);
    EXPECT_EQ(hand->getPosition(), at);
    EXPECT_EQ(hand->getZOrder(), 0);
    EXPECT_TRUE(hand->isFrameDisplayed(hand0));
    EXPECT_EQ(hand->numberOfRunningActions(), 1u);
    EXPECT_EQ(sign->getPosition(), at);
    EXPECT_EQ(sign->getZOrder(), 5);
    EXPECT_EQ(sign->getAnchorPoint(), tw::Point(0.5f, 0.f));
    EXPECT_TRUE(sign->isFrameDisplayed(sign0));
    EXPECT_EQ(sign->numberOfRunningActions(), 1u);
    // Both keep animating: the hand through its eight frames, the sign after its pause too.
    step(6);
    EXPECT_FALSE(hand->isFrameDisplayed(hand0));
    EXPECT_FALSE(sign->isFrameDisplayed(sign0));
    stepSeconds(10);
    // An action that runs out is no longer counted, so a count of 1 after ten seconds shows that
    // the animation repeats.
    EXPECT_EQ(hand->numberOfRunningActions(), 1u);
    EXPECT_EQ(sign->numberOfRunningActions(), 1u);
}

TEST_F(GameFrontLayerTest, ClosingPageAnnouncesMoreLevels) {
    ASSERT_NE(open(3, {{1, 0}}), nullptr);
    GameLevelBar* closing = page(1);
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->getButtons().empty());
    EXPECT_FALSE(closing->hasMarker());
    tw::Sprite* board = spriteWithImage(closing->getOverlay(), "front_bg_5.jpg");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), closing->getOverlay());
    // Below the page's middle, clear of the counters bar over the top of the screen.
    EXPECT_LT(board->getBoundingBox().getMaxY(), 440.f);
    EXPECT_GT(board->getBoundingBox().getMinY(), 40.f);
    tw::Sprite* soon = spriteWithImage(board, "comingsoonEN.png");
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->getParent(), board);
    EXPECT_EQ(soon->getPosition(), tw::Point(170, 340));
}

TEST_F(GameFrontLayerTest, SceneryAndTwinklingStarsFromTheFourthPageOn) {
    ASSERT_NE(open(46, allWith(46, 1)), nullptr); // pages 0 .. 4 of levels, 5 the closing page
    struct Expect {
        unsigned idx;
        // Expected number of sprites per picture. Entries with 0 matter as much as the others:
        // they prove that scenery of one page does not appear on another.
        std::map<std::string, std::size_t> counts;
    };
    const Expect cases[] = {
        {2, {{"scenery_1.png", 0}, {"scenery_6.png", 0}, {"scenery_7.png", 0}, {"scenery_8.png", 0}}},
        {3,
         {{"scenery_1.png", 1},
          {"scenery_3.png", 1},
          {"scenery_4.png", 1},
          {"scenery_5.png", 0},
          {"scenery_6.png", 3},
          {"scenery_7.png", 5},
          {"scenery_8.png", 5}}},
        {4,
         {{"scenery_5.png", 1},
          {"scenery_2.png", 1},
          {"scenery_4.png", 1},
          {"scenery_1.png", 0},
          {"scenery_6.png", 2},
          {"scenery_7.png", 5},
          {"scenery_8.png", 5}}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.idx);
        // Six pages allow offsets down to 960 - 3000 = -2040, so even page 4 at -2000 can lie at
        // the bottom of the screen.
        table()->setContentOffset(tw::Point(0, -500.f * static_cast<float>(e.idx)));
        step();
        GameLevelBar* bar = page(e.idx);
        ASSERT_NE(bar, nullptr);
        for (const auto& [file, n] : e.counts) {
            std::size_t direct = 0;
            for (tw::Sprite* s : spritesWithImage(bar, file))
                if (s->getParent() == bar) ++direct; // scenery lies on the picture, under the overlay
            EXPECT_EQ(direct, n) << file;
        }
        if (e.idx == 3) {
            // The mirrored small tree and the twinkling stars' place: inside the page's star band.
            bool mirrored = false;
            for (tw::Sprite* s : spritesWithImage(bar, "scenery_6.png"))
                if (s->isFlipX()) {
                    mirrored = true;
                    EXPECT_EQ(s->getPosition(), tw::Point(300, 480));
                    EXPECT_FLOAT_EQ(s->getScale(), 0.6f);
                }
            EXPECT_TRUE(mirrored);
            const auto stars = spritesWithImage(bar, "scenery_7.png");
            // The stars are sampled at the start and after 8 and 16 seconds, so a star that
            // changes its place in between is checked there as well. The table is not scrolled
            // meanwhile, which keeps the page and the sprite pointers valid.
            for (int round = 0; round < 3; ++round) {
                for (tw::Sprite* s : stars) {
                    EXPECT_GE(s->getPositionX(), 0.f);
                    EXPECT_LT(s->getPositionX(), 640.f);
                    EXPECT_GE(s->getPositionY(), 104.f);
                    EXPECT_LT(s->getPositionY(), 500.f - 104.f);
                    EXPECT_EQ(s->numberOfRunningActions(), 1u); // twinkling for as long as the page exists
                }
                stepSeconds(8);
            }
        }
    }
}

TEST_F(GameFrontLayerTest, TappingAnOpenLevelMakesItCurrentAndOpensTheStartDialog) {
    ASSERT_NE(open(6, {{1, 2}, {2, 1}, {3, 0}}), nullptr);
    gd()->setLv(1);
    BaseButton* three = button(0, 2);
    ASSERT_NE(three, nullptr);
    spy.clear();
    tap(worldCentre(three));
    EXPECT_EQ(gd()->getLv(), 3); // set at the release
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 1);
    EXPECT_FALSE(levelOpened()); // the dialog waits for the next frame
    step();
    EXPECT_TRUE(levelOpened());
    for (tw::Node* c : map_->getChildren())
        if (dynamic_cast<GameStartLayer*>(c)) {
            EXPECT_EQ(c->getZOrder(), 1);
        }
    step(90);
    EXPECT_FALSE(screenshot("dialog").empty());
    // The open dialog keeps the level buttons below it from reacting.
    BaseButton* one = button(0, 0);
    ASSERT_NE(one, nullptr);
    tap(worldCentre(one));
    step(2);
    EXPECT_EQ(gd()->getLv(), 3);
}

TEST_F(GameFrontLayerTest, TappingALockedLevelOnlyRattlesItsLock) {
    ASSERT_NE(open(6, {{1, 0}}), nullptr);
    gd()->setLv(1);
    BaseButton* locked = button(0, 3);
    ASSERT_NE(locked, nullptr);
    spy.clear();
    tap(worldCentre(locked));
    step(3);
    EXPECT_NE(locked->getRotation(), 0.f) << "the lock rattles";
    step(30);
    EXPECT_EQ(locked->getRotation(), 0.f);
    EXPECT_EQ(gd()->getLv(), 1);
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 0);
    EXPECT_FALSE(levelOpened());
    EXPECT_EQ(map_->getChildrenCount(), 1u); // only the table view
}

TEST_F(GameFrontLayerTest, AQuickSwipeCarriesTheColumnOnByLessThanAPage) {
    // With zero stars everywhere, level 1 is the frontier, so the column starts at offset 0 and
    // has the full height to move through.
    ASSERT_NE(open(36, allWith(36, 0)), nullptr); // the map opens on the first page
    const float before = table()->getContentOffset().y;
    // 500 points in five frames, released at full speed.
    host().touchBegan(tw::Point(320, 850));
    for (int i = 1; i <= 5; ++i) {
        host().touchMoved(tw::Point(320, 850 - i * 100.f));
        step();
    }
    host().touchEnded(tw::Point(320, 350));
    // Three seconds' worth of frames let the fling run out before the distance is measured. The
    // bounds are the finger's 500 points with 5 to spare below, and the largest fling plus 10
    // above.
    step(180);
    const float moved = std::abs(table()->getContentOffset().y - before);
    EXPECT_GE(moved, 495.f) << "the column follows the finger";
    EXPECT_LE(moved, 500.f + GameFrontLayer::kMaxFlingPages * 500.f + 10.f)
        << "and flings on less than a page";
}

TEST_F(GameFrontLayerTest, ADragThatStartedOnALevelButtonOpensNothingFrom25Points) {
    struct Case {
        float dy;
        bool opens;
    };
    // Downward drags: the column moves with the finger away from its lower end.
    const Case cases[] = {{-24.f, true}, {-25.f, false}, {-60.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        ASSERT_NE(open(16, allWith(6, 1)), nullptr);
        gd()->setLv(16);
        spy.clear();
        table()->setContentOffset(tw::Point(0, -200));
        step();
        BaseButton* btn = button(0, 5); // level 6, on the first page's top
        ASSERT_NE(btn, nullptr);
        const tw::Point from = worldCentre(btn);
        host().drag(from, tw::Point(from.x, from.y + c.dy), 4);
        step(2);
        EXPECT_LT(offsetY(), -200.f); // the column followed the finger
        EXPECT_EQ(gd()->getLv(), c.opens ? 6 : 16);
        EXPECT_EQ(levelOpened(), c.opens);
        map_->removeFromParent();
        step();
    }
}

TEST_F(GameFrontLayerTest, OffsetCheckStopsTheColumnExactlyAtEitherEnd) {
    ASSERT_NE(open(16, allWith(10, 1)), nullptr); // 3 pages: offsets from 960 - 1500 = -540 to 0
    const float lowest = 960.f - 3 * 500.f;

    // Pushed past an end directly: back at the end on the next frame.
    table()->getContainer()->setPosition(tw::Point(0, 300));
    step();
    EXPECT_FLOAT_EQ(offsetY(), 0.f);
    table()->getContainer()->setPosition(tw::Point(0, -3000));
    step();
    EXPECT_FLOAT_EQ(offsetY(), lowest);

    // A quick drag up past the lower end, and a fling down past the upper one.
    table()->setContentOffset(tw::Point(0, -100));
    step();
    // The finger's last move may show past the end for the frame it arrives in; from the next
    // frame on the column stays within its ends.
    host().drag(tw::Point(320, 300), tw::Point(320, 700), 3);
    step();
    for (int i = 0; i < 120; ++i) {
        step();
        EXPECT_LE(offsetY(), 0.f) << i;
    }
    EXPECT_FLOAT_EQ(offsetY(), 0.f);
    EXPECT_FALSE(table()->isScrolling());

    // The drag alone takes the column from 0 to -500 at most; the fling has to cover the last 40
    // points to the end at -540.
    host().drag(tw::Point(320, 900), tw::Point(320, 400), 3);
    step();
    for (int i = 0; i < 120; ++i) {
        step();
        EXPECT_GE(offsetY(), lowest) << i;
    }
    EXPECT_FLOAT_EQ(offsetY(), lowest);
    EXPECT_FALSE(table()->isScrolling());

    // A column at rest between the ends is left alone.
    table()->setContentOffset(tw::Point(0, -321));
    step(10);
    EXPECT_FLOAT_EQ(offsetY(), -321.f);
}

TEST_F(GameFrontLayerTest, OnlyPagesInViewExistAndAreRebuiltWhenTheyComeBack) {
    ASSERT_NE(open(46, allWith(46, 1)), nullptr); // six pages
    // A view 960 high over pages of 500 touches three pages at most: at offset -400, for example,
    // it covers 400 to 1360, which is pages 0, 1 and 2.
    EXPECT_LE(table()->liveCellCount(), 3u);
    table()->setContentOffset(tw::Point(0, 0));
    step();
    GameLevelBar* before = page(0);
    ASSERT_NE(before, nullptr);
    // Holding the old page keeps `before` valid after its cell is dropped. It also keeps its
    // memory in use, so the rebuilt page cannot get the same address and the comparison below is
    // meaningful.
    tw::RefPtr<GameLevelBar> keep(before);
    table()->setContentOffset(table()->minContainerOffset());
    step();
    EXPECT_LE(table()->liveCellCount(), 3u);
    EXPECT_EQ(page(0), nullptr);
    EXPECT_FALSE(before->isRunning()); // dropped from the stage with its cell
    table()->setContentOffset(tw::Point(0, 0));
    step();
    ASSERT_NE(page(0), nullptr);
    EXPECT_NE(page(0), before);
    EXPECT_EQ(page(0)->getButtons().size(), 6u);
}

TEST_F(GameFrontLayerTest, MusicAndBannerFollowTheMapsLife) {
    setLevels(levelList(6));
    hostCalls.clear();
    ASSERT_NE(openMap(), nullptr);
    ASSERT_NE(host().audio(), nullptr);
    EXPECT_EQ(audioCount("music.play sound/back8.mp3 loop"), 1);
    EXPECT_EQ(hostCalls.count("GoogleRemoveBanner"), 1);
    EXPECT_EQ(hostCalls.count("GoogleShowBanner"), 0);
    EXPECT_EQ(GameFrontLayer::instance(), map_);

    // A second map made while the first lives does not take its name.
    {
        tw::RefPtr<GameFrontLayer> second(GameFrontLayer::create());
        ASSERT_TRUE(second);
        EXPECT_EQ(GameFrontLayer::instance(), map_);
    }
    step();
    EXPECT_EQ(GameFrontLayer::instance(), map_);
    host().audio()->clear();
    hostCalls.clear();

    map_->removeFromParent();
    step();
    map_ = nullptr;
    EXPECT_EQ(GameFrontLayer::instance(), nullptr);
    EXPECT_EQ(audioCount("effect.stopAll"), 1);
    EXPECT_EQ(audioCount("music.stop"), 1);
    EXPECT_EQ(hostCalls.count("GoogleShowBanner"), 1);
}

TEST_F(GameFrontLayerTest, ScreenshotsOfTheMap) {
    std::map<int, int> save = allWith(8, 3);
    save[3] = 1;
    save[5] = 2;
    save[9] = 0;
    ASSERT_NE(open(46, save), nullptr);
    step(10);
    expectGolden("menus/map_frontier.png", "frontier");
    table()->setContentOffset(tw::Point(0, -1700));
    step(10);
    expectGolden("menus/map_scenery.png", "scenery");
    table()->setContentOffset(table()->minContainerOffset());
    step(10);
    expectGolden("menus/map_top.png", "top");
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}
