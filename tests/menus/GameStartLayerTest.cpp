#include "support/LevelLoopFixture.h"

#include "menus/GameStartLayer.h"
#include "menus/ItemsInfoLayer.h"
#include "widgets/LevelTitle.h"

#include "data/Localization.h"
#include "widgets/BaseButton.h"

#include "engine/platform/Device.h"
#include "engine/scene/Layer.h"
#include "engine/ui/LabelAtlas.h"

#include <algorithm>

using tw::Point;

// Counts the presses of a button lying beneath the dialog.
struct BelowTarget {
    int presses = 0;
    void pressBtn(BaseButton*) { ++presses; }
};

class GameStartLayerTest : public LevelLoopTest {
protected:
    /// A save with level 2 at `stars` stars and best time `best`, the given coins and stock
    /// bomb 1, find 2, refresh 3, time 4.
    void saveWith(int coins, int stars = 2, int best = 75) {
        setSave(R"({"level":{"1":{"star":3,"bestTime":40},"2":{"star":)" + std::to_string(stars) +
                R"(,"bestTime":)" + std::to_string(best) +
                R"(}},"items":{"bomb":1,"find":2,"refresh":3,"time":4,"coin":)" + std::to_string(coins) +
                "}}");
    }
    /// Opens the dialog for level `lv` on a map-like holder layer, as the level map does.
    GameStartLayer* open(int lv = 2) {
        gd()->setLv(lv);
        holder = tw::Layer::create();
        addToScene(holder);
        dialog = GameStartLayer::create();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        holder->addChild(dialog);
        step();
        return dialog;
    }
    /// Lets the main buttons finish sliding and growing in.
    void settle() { stepSeconds(1.6); }
    int price(int type) {
        return JsonRead::intAt(gd()->getConfigDic(), {"items", GameStartLayer::itemKey(type)});
    }
    void press(int id) {
        ASSERT_NE(dialog->getButton(id), nullptr) << id;
        tap(worldCentre(dialog->getButton(id)));
        step();
    }
    bool dialogOnStage() const { return holder && dialog && dialog->getParent() == holder; }

    tw::Layer* holder = nullptr;
    GameStartLayer* dialog = nullptr;
};

// The dialog shows the level, its saved stars over the slots, the time limit, the best time as
// minutes:seconds, the shop with prices and owned counts, and asks the counters to show.
TEST_F(GameStartLayerTest, ShowsTheLevelsRecordAndTheShop) {
    saveWith(50);
    ASSERT_NE(open(2), nullptr);
    settle();
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_EQ(spy.flags(msg::ShowItemsLayer), std::vector<bool>({true}));
    tw::Sprite* panel = dialog->getPanel();
    ASSERT_NE(panel, nullptr);
    const float cx = panel->getContentSize().width / 2, cy = panel->getContentSize().height / 2;

    // Two stars of three: the filled ones lie exactly on slots 1 and 2.
    const Point slots[3] = {Point(cx - 100, cy + 300), Point(cx, cy + 330), Point(cx + 100, cy + 300)};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        tw::Sprite* slot = spriteWithImage(panel, "star_" + std::to_string(i) + "_0.png");
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getPosition(), slots[i - 1]);
        auto filled = spritesWithImage(panel, "star_" + std::to_string(i) + "_1.png");
        if (i <= 2) {
            ASSERT_EQ(filled.size(), 1u);
            EXPECT_EQ(filled.front()->getPosition(), slots[i - 1]);
        } else {
            EXPECT_TRUE(filled.empty());
        }
    }

    // Level number and time limit (level 2 allows 120 s).
    std::vector<std::string> atlasTexts;
    collect(panel, [&](tw::Node* n) {
        if (auto* l = dynamic_cast<tw::LabelAtlas*>(n)) atlasTexts.push_back(l->getString());
    });
    std::sort(atlasTexts.begin(), atlasTexts.end());
    EXPECT_EQ(atlasTexts, std::vector<std::string>({"120", "2"}));

    // Best time of 75 s.
    tw::LabelBMFont* best = bmLabel(panel, "01:15");
    ASSERT_NE(best, nullptr);
    tw::Sprite* bestLabel = spriteWithImage(panel, "bestRecordEN.png");
    ASSERT_NE(bestLabel, nullptr);
    // "Best:" and the figure stand as one line centred on the panel, below the separator.
    EXPECT_NEAR((bestLabel->getBoundingBox().getMinX() + best->getBoundingBox().getMaxX()) / 2, cx, 0.01f);
    ASSERT_NE(spriteWithImage(panel, "line.png"), nullptr);
    EXPECT_LT(bestLabel->getBoundingBox().getMaxY(), spriteWithImage(panel, "line.png")->getPositionY());

    // The shop: price on each button, the owned count in its label, a narrowed hit box.
    const int owned[4] = {1, 2, 3, 4};
    const float dx[4] = {-150, -50, 50, 150};
    for (int type = GameStartLayer::kBombBtn; type <= GameStartLayer::kTimeBtn; ++type) {
        SCOPED_TRACE(type);
        BaseButton* b = dialog->getButton(type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), Point(cx + dx[type - 3], cy - 100));
        EXPECT_GT(price(type), 0);
        EXPECT_EQ(JsonRead::intValue(b->getUserObject(), -1), price(type));
        EXPECT_NE(bmLabel(b, std::to_string(price(type))), nullptr);
        ASSERT_NE(dialog->getCountLabel(type), nullptr);
        EXPECT_EQ(dialog->getCountLabel(type)->getString(), std::to_string(owned[type - 3]));
        EXPECT_EQ(dialog->getCountLabel(type)->getParent(), b);
        const tw::Rect box = b->addBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, b->getContentSize().width - 40);
        EXPECT_TRUE(onScreen(worldBox(b)));
    }
    // Home, play and help have come to rest on the panel's lower edge.
    EXPECT_EQ(dialog->getButton(GameStartLayer::kHomeBtn)->getPosition(), Point(cx - 150, 0));
    EXPECT_EQ(dialog->getButton(GameStartLayer::kPlayBtn)->getPosition(), Point(cx, 0));
    EXPECT_EQ(dialog->getButton(GameStartLayer::kHelpBtn)->getPosition(), Point(cx + 150, 0));
    EXPECT_FLOAT_EQ(dialog->getButton(GameStartLayer::kPlayBtn)->getScale(), 1.f);
    EXPECT_EQ(dialog->getButton(GameStartLayer::kPlayBtn)->getOpacity(), 255);
    for (int id = GameStartLayer::kHomeBtn; id <= GameStartLayer::kHelpBtn; ++id)
        EXPECT_TRUE(onScreen(worldBox(dialog->getButton(id)))) << id;
    ASSERT_NE(dialog->getNoMoneyTip(), nullptr);
    EXPECT_EQ(dialog->getNoMoneyTip()->getOpacity(), 0);
    EXPECT_FALSE(screenshot("game_start_layer").empty());
}

// No record for the level, or a best time of 0, shows no stars and no best-time line; a level
// without a time limit shows 0.
TEST_F(GameStartLayerTest, MissingRecordsShowNothing) {
    struct Row {
        const char* name;
        int lv;
        int best;
        const char* levels;
        const char* limit;
    };
    const std::string noTime = levelDoc(3, R"({"type":1,"startime1":1,"startime2":2,"startime3":3})");
    const Row rows[] = {{"best time 0", 2, 0, nullptr, "120"},
                        {"no record, no time", 3, 75, noTime.c_str(), "0"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (holder) holder->removeFromParent();
        if (r.levels) setLevels(r.levels);
        saveWith(10, 0, r.best);
        ASSERT_NE(open(r.lv), nullptr);
        tw::Sprite* panel = dialog->getPanel();
        EXPECT_EQ(spriteWithImage(panel, "bestRecordEN.png"), nullptr);
        for (tw::LabelBMFont* l : bmLabels(panel)) EXPECT_EQ(l->getString().find(':'), std::string::npos);
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(spritesWithImage(panel, "star_" + std::to_string(i) + "_1.png").empty());
        std::vector<std::string> atlasTexts;
        collect(panel, [&](tw::Node* n) {
            if (auto* l = dynamic_cast<tw::LabelAtlas*>(n)) atlasTexts.push_back(l->getString());
        });
        std::vector<std::string> expected({std::to_string(r.lv), r.limit});
        std::sort(atlasTexts.begin(), atlasTexts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(atlasTexts, expected);
    }
}

// Buying with exactly the price in coins succeeds for each item: coins 0, the item up by one in
// the label and in data.json as a fresh process reads it, one reload of the counters, one
// analytics event.
TEST_F(GameStartLayerTest, PurchaseSpendsCoinsAndIsSavedAtOnce) {
    struct Row {
        int type;
        const char* key;
        int before;
        const char* event;
    };
    const Row rows[] = {{GameStartLayer::kBombBtn, "bomb", 1, "BuyBomb"},
                        {GameStartLayer::kFindBtn, "find", 2, "BuyFind"},
                        {GameStartLayer::kRefreshBtn, "refresh", 3, "BuyRefresh"},
                        {GameStartLayer::kTimeBtn, "time", 4, "BuyTime"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        if (holder) holder->removeFromParent();
        saveWith(price(r.type));
        ASSERT_NE(open(2), nullptr);
        spy.clear();
        hostCalls.clear();
        press(r.type);
        EXPECT_EQ(dialog->getCountLabel(r.type)->getString(), std::to_string(r.before + 1));
        EXPECT_EQ(spy.count(msg::RefleshItems), 1);
        EXPECT_EQ(hostCalls.callTexts(),
                  std::vector<std::string>({std::string("umengOnEventValue Items ") + r.event + " 2 0"}));
        EXPECT_EQ(dialog->getNoMoneyTip()->getOpacity(), 0);
        EXPECT_EQ(dialog->getNoMoneyTip()->numberOfRunningActions(), 0u);
        // The dictionary follows at once, and the file holds the same.
        EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"items", "coin"}), 0);
        const Json::Value saved = reloadSave();
        EXPECT_EQ(saved["items"]["coin"].asInt(), 0);
        EXPECT_EQ(saved["items"][r.key].asInt(), r.before + 1);
        for (const char* other : {"bomb", "find", "refresh", "time"}) {
            if (std::string(other) != r.key) {
                EXPECT_EQ(saved["items"][other], gd()->getDataJsonValue()["items"][other]);
            }
        }
        EXPECT_EQ(saved["level"]["2"]["bestTime"].asInt(), 75) << "the rest of the save is kept";
        holder->removeFromParent();
        holder = nullptr;
    }
}

// Without enough coins nothing is bought and the no-money picture fades in for 0.3 s, stays 2.5 s
// and vanishes; a second tap while it shows does not restart it.
TEST_F(GameStartLayerTest, NotEnoughCoinsBuysNothingAndShowsTheTip) {
    saveWith(0);
    const int bomb = price(GameStartLayer::kBombBtn);
    ASSERT_GT(bomb, 0);
    saveWith(bomb - 1);
    const std::string before = saveBytes();
    ASSERT_NE(open(2), nullptr);
    spy.clear();
    hostCalls.clear();
    tw::Sprite* tip = dialog->getNoMoneyTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), dialog) << "above the panel";
    EXPECT_EQ(tip->getPosition(), dialog->getScreenCenter());

    press(GameStartLayer::kBombBtn);
    stepSeconds(0.35);
    EXPECT_EQ(tip->getOpacity(), 255);
    EXPECT_FALSE(screenshot("no_money").empty());
    stepSeconds(1.0); // 1.35 s after the first tap
    press(GameStartLayer::kBombBtn);
    stepSeconds(1.2); // 2.55 s: still showing
    EXPECT_EQ(tip->getOpacity(), 255);
    stepSeconds(0.35); // 2.9 s: gone, not held on by the second tap
    EXPECT_EQ(tip->getOpacity(), 0);
    EXPECT_EQ(tip->numberOfRunningActions(), 0u);

    EXPECT_EQ(dialog->getCountLabel(GameStartLayer::kBombBtn)->getString(), "1");
    EXPECT_EQ(spy.count(msg::RefleshItems), 0);
    EXPECT_TRUE(hostCalls.callTexts().empty());
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(reloadSave()["items"]["coin"].asInt(), bomb - 1);

    // A later tap shows it again.
    press(GameStartLayer::kBombBtn);
    stepSeconds(0.35);
    EXPECT_EQ(dialog->getNoMoneyTip()->getOpacity(), 255);
}

// A negative price (broken configuration) never hands out coins, and no price (nothing, or not a
// whole number such as 1e308) never gives the item away.
TEST_F(GameStartLayerTest, NegativePriceSellsNothing) {
    saveWith(5);
    ASSERT_NE(open(2), nullptr);
    spy.clear();
    EXPECT_FALSE(dialog->buyItems(GameStartLayer::kBombBtn, -10));
    EXPECT_FALSE(dialog->buyItems(GameStartLayer::kBombBtn, 0));
    tw::Dictionary* prices = JsonRead::dicOf(gd()->getConfigDic(), "items");
    ASSERT_NE(prices, nullptr);
    prices->setObject(tw::BoxedFloat::create(1e30f), "find");
    holder->removeFromParent();
    ASSERT_NE(open(2), nullptr);
    const int findPrice = JsonRead::intValue(dialog->getButton(GameStartLayer::kFindBtn)->getUserObject(), 0);
    EXPECT_FALSE(dialog->buyItems(GameStartLayer::kFindBtn, findPrice)) << findPrice;
    EXPECT_FALSE(dialog->buyItems(2, 0)) << "not an item type";
    EXPECT_EQ(spy.count(msg::RefleshItems), 0);
    const Json::Value saved = reloadSave();
    EXPECT_EQ(saved["items"]["coin"].asInt(), 5);
    EXPECT_EQ(saved["items"]["bomb"].asInt(), 1);
}

// Play hides the counters, asks once for a board of the current level, removes the dialog and
// reports "Levels"/"Users"; home shows the counters and asks for the level map.
TEST_F(GameStartLayerTest, PlayAndHomeLeaveTheDialog) {
    struct Row {
        int id;
        std::vector<bool> showItems;
        int changeLayer;
        std::vector<std::string> host;
    };
    const Row rows[] = {{GameStartLayer::kPlayBtn, {false}, 1, {"umengOnEventValue Levels Users 2 0"}},
                        {GameStartLayer::kHomeBtn, {true}, 0, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        if (holder) holder->removeFromParent();
        saveWith(0);
        ASSERT_NE(open(2), nullptr);
        settle();
        spy.clear();
        hostCalls.clear();
        tw::RefPtr<GameStartLayer> keep(dialog);
        press(r.id);
        step(3);
        EXPECT_EQ(spy.flags(msg::ShowItemsLayer), r.showItems);
        EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>({r.changeLayer}));
        EXPECT_EQ(hostCalls.callTexts(), r.host);
        EXPECT_EQ(dialog->getParent(), nullptr) << "removed";
        holder->removeFromParent();
        holder = nullptr;
    }
}

// The help opens over the dialog and takes the touches until OK closes it.
TEST_F(GameStartLayerTest, HelpOpensAndClosesTheItemsInfo) {
    saveWith(1000);
    ASSERT_NE(open(2), nullptr);
    settle();
    press(GameStartLayer::kHelpBtn);
    ItemsInfoLayer* help = nullptr;
    for (tw::Node* c : dialog->getChildren())
        if (auto* h = dynamic_cast<ItemsInfoLayer*>(c)) help = h;
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->getPanel(), nullptr);
    ASSERT_NE(help->getOkButton(), nullptr);
    const float hw = help->getPanel()->getContentSize().width / 2;
    EXPECT_EQ(help->getOkButton()->getPosition(), Point(hw, 0));
    EXPECT_NE(spriteWithImage(help->getPanel(), "items_infoEN.png"), nullptr);
    EXPECT_FALSE(screenshot("items_info_layer").empty());

    // A tap where the bomb button lies beneath buys nothing while the help is open.
    spy.clear();
    tap(worldCentre(dialog->getButton(GameStartLayer::kBombBtn)));
    step();
    EXPECT_EQ(spy.count(msg::RefleshItems), 0);
    EXPECT_EQ(dialog->getCountLabel(GameStartLayer::kBombBtn)->getString(), "1");

    tw::RefPtr<ItemsInfoLayer> keep(help);
    tap(worldCentre(help->getOkButton()));
    step();
    EXPECT_EQ(help->getParent(), nullptr);
    press(GameStartLayer::kBombBtn);
    EXPECT_EQ(spy.count(msg::RefleshItems), 1) << "the shop works again once the help is closed";
}

// Touches that miss the dialog's buttons never reach the screen beneath.
TEST_F(GameStartLayerTest, SwallowsTouchesBelow) {
    saveWith(0);
    BelowTarget below;
    holder = tw::Layer::create();
    addToScene(holder);
    BaseButton* under = BaseButton::create("bomb_btn_0.png", "bomb_btn_1.png", false);
    ASSERT_NE(under, nullptr);
    under->setPosition(Point(40, 480));
    under->setTouchEvent(&below, &BelowTarget::pressBtn);
    holder->addChild(under);
    step();
    gd()->setLv(2);
    dialog = GameStartLayer::create();
    ASSERT_NE(dialog, nullptr);
    holder->addChild(dialog);
    step();
    tap(Point(40, 480));
    step();
    tap(Point(320, 900));
    step();
    EXPECT_EQ(below.presses, 0);
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
    dialog->removeFromParent();
    step();
    tap(Point(40, 480));
    step();
    EXPECT_EQ(below.presses, 1) << "the screen beneath reacts again once the dialog is gone";
}

// The level's title sits on the ribbon's band in both languages (its layout is LevelTitle's). The
// time limit sentence is centred on the panel as a whole, its pieces in
// reading order 6 points apart.
TEST_F(GameStartLayerTest, LevelAndTimeLayoutFollowTheLanguage) {
    saveWith(0);
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        tw::device::setLanguageCode(lang);
        if (holder) holder->removeFromParent();
        ASSERT_NE(open(2), nullptr);
        tw::Sprite* panel = dialog->getPanel();
        const float cx = panel->getContentSize().width / 2, cy = panel->getContentSize().height / 2;
        tw::LabelAtlas* number = nullptr;
        tw::LabelAtlas* limit = nullptr;
        collect(panel, [&](tw::Node* n) {
            if (auto* l = dynamic_cast<tw::LabelAtlas*>(n)) (l->getString() == "2" ? number : limit) = l;
        });
        ASSERT_NE(number, nullptr);
        ASSERT_NE(limit, nullptr);
        stepSeconds(1.6);
        EXPECT_FALSE(screenshot(lang).empty());
        EXPECT_FLOAT_EQ(number->getBoundingBox().getMidY(), cy + 280 + LevelTitle::kTopRibbonBandDy);
        if (std::string(lang) == "zh") {
            ASSERT_NE(spriteWithImage(panel, "levelCH.png"), nullptr);
            EXPECT_NE(spriteWithImage(panel, "yuju_0CH.png"), nullptr);
            EXPECT_NE(spriteWithImage(panel, "yuju_1CH.png"), nullptr);
            EXPECT_NE(spriteWithImage(dialog, "no_moneyCH.png"), nullptr);
        } else {
            ASSERT_NE(spriteWithImage(panel, "levelEN.png"), nullptr);
        }
        std::vector<tw::Node*> line;
        if (std::string(lang) == "zh")
            line = {limit, spriteWithImage(panel, "yuju_0CH.png")};
        else
            line = {spriteWithImage(panel, "yuju_0EN.png"), limit, spriteWithImage(panel, "yuju_0_1EN.png")};
        for (std::size_t i = 0; i < line.size(); ++i) {
            ASSERT_NE(line[i], nullptr) << i;
            EXPECT_FLOAT_EQ(line[i]->boundingBox().getMidY(), cy + 65) << i;
            if (i > 0) {
                EXPECT_NEAR(line[i]->boundingBox().getMinX() - line[i - 1]->boundingBox().getMaxX(), 6.f,
                            0.01f);
            }
        }
        EXPECT_NEAR((line.front()->boundingBox().getMinX() + line.back()->boundingBox().getMaxX()) / 2, cx,
                    0.01f);
    }
    tw::device::setLanguageCode("en");
}
