#include "support/LevelLoopFixture.h"

#include "menus/GameItemsLayer.h"

#include "engine/platform/MessageCenter.h"

#include <algorithm>

using tw::Point;

class GameItemsLayerTest : public LevelLoopTest {
protected:
    using T = GameItemsLayer;
    static constexpr const char* kSave = R"({"level":{"1":{"star":0}},
        "items":{"coin":120,"refresh":3,"bomb":4,"time":5,"find":6}})";

    GameItemsLayer* open() {
        bar = GameItemsLayer::create();
        if (!bar) return nullptr;
        addToScene(bar.get());
        step();
        return bar.get();
    }
    /// What each label shows, in the order coin, refresh, bomb, time, find.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (int type : {T::kCoin, T::kRefresh, T::kBomb, T::kTime, T::kFind})
            out.push_back(bar->getLabel(type) ? bar->getLabel(type)->getString() : "<none>");
        return out;
    }
    /// One read-modify-write cycle of the save data that sets "items"/key to n.
    void saveItem(const char* key, int n) {
        Json::Value v = gd()->getDataJsonValue();
        JsonRead::ensureObject(v, "items")[key] = n;
        ASSERT_TRUE(gd()->saveDataValue(v));
    }
    void postPlus(int type, int count) {
        tw::Dictionary* d = tw::Dictionary::create();
        d->setObject(tw::BoxedInt::create(type), "type");
        d->setObject(tw::BoxedInt::create(count), "count");
        tw::MessageCenter::instance().post(msg::RefleshItemsPlus, d);
    }
    void postShow(bool on) {
        tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedBool::create(on));
    }

    tw::RefPtr<GameItemsLayer> bar;
};

// The bar hangs 10 below the top edge; the five numbers of the save data sit on one line at the
// slots of coin, refresh, bomb, time and find.
TEST_F(GameItemsLayerTest, ShowsTheSavedCountsOnTheBar) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    tw::Sprite* pic = spriteWithImage(bar.get(), "dialog_2.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getAnchorPoint(), Point(0.5f, 1.f));
    EXPECT_EQ(pic->getPosition(), Point(320, 950));
    EXPECT_TRUE(onScreen(worldBox(pic)));

    EXPECT_EQ(shown(), std::vector<std::string>({"120", "3", "4", "5", "6"}));
    const struct {
        int type;
        float x;
        int total;
    } slots[] = {// coins, then the items in the shop's and the HUD's order
                 {T::kCoin, 120, 120},
                 {T::kBomb, 260, 4},
                 {T::kFind, 340, 6},
                 {T::kRefresh, 425, 3},
                 {T::kTime, 505, 5}};
    for (const auto& s : slots) {
        tw::LabelBMFont* l = bar->getLabel(s.type);
        ASSERT_NE(l, nullptr) << s.type;
        EXPECT_EQ(l->getParent(), bar.get());
        EXPECT_EQ(l->getAnchorPoint(), Point(0.f, 0.5f));
        EXPECT_EQ(l->getPosition(), Point(s.x, 925)) << s.type;
        EXPECT_EQ(bar->getTotal(s.type), s.total);
        EXPECT_TRUE(onScreen(worldBox(l))) << s.type;
        // Each number lies on the bar picture.
        const tw::Rect box = worldBox(pic);
        EXPECT_GE(worldCentre(l).y, box.origin.y);
        EXPECT_LE(worldCentre(l).y, box.origin.y + box.size.height);
    }
    EXPECT_FALSE(screenshot().empty());
}

// Huge counts used to draw their digits over the next slot; they shrink to fit their own, also
// after a count-up (which never overflows).
TEST_F(GameItemsLayerTest, HugeCountsStayInTheirOwnSlots) {
    setSave(R"({"level":{"1":{"star":0}},"items":{"coin":2147483000,"refresh":2147483647,"bomb":1999999999,
        "time":123456789,"find":2000000000}})");
    ASSERT_NE(open(), nullptr);
    postPlus(T::kCoin, 1000);
    stepSeconds(3);
    EXPECT_EQ(bar->getTotal(T::kCoin), 2147483647);
    std::vector<tw::LabelBMFont*> labels; // left to right
    for (int type : {T::kCoin, T::kRefresh, T::kBomb, T::kTime, T::kFind}) {
        ASSERT_NE(bar->getLabel(type), nullptr) << type;
        labels.push_back(bar->getLabel(type));
    }
    std::sort(labels.begin(), labels.end(), [&](tw::LabelBMFont* a, tw::LabelBMFont* b) {
        return worldBox(a).origin.x < worldBox(b).origin.x;
    });
    for (std::size_t i = 0; i + 1 < labels.size(); ++i) {
        tw::LabelBMFont* l = labels[i];
        tw::LabelBMFont* next = labels[i + 1];
        const tw::Rect a = worldBox(l), b = worldBox(next);
        // The next slot's icon takes the 25 points before its number.
        EXPECT_LE(a.origin.x + a.size.width, b.origin.x - 25)
            << l->getString() << " runs into " << next->getString();
    }
    EXPECT_TRUE(onScreen(worldBox(labels.back())));
    EXPECT_FALSE(screenshot().empty());
}

// A first start shows one of each item and no coins.
TEST_F(GameItemsLayerTest, FirstStartShowsOneOfEachItem) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(shown(), std::vector<std::string>({"0", "1", "1", "1", "1"}));
}

// A save cycle shows on the bar only once "RefleshItemsMsg" comes, and then every count follows.
TEST_F(GameItemsLayerTest, ReloadFollowsASaveCycle) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    saveItem("coin", 95);
    saveItem("bomb", 5);
    saveItem("find", 0);
    EXPECT_EQ(shown(), std::vector<std::string>({"120", "3", "4", "5", "6"}));
    tw::MessageCenter::instance().post(msg::RefleshItems);
    EXPECT_EQ(shown(), std::vector<std::string>({"95", "3", "5", "5", "0"}));
    EXPECT_EQ(bar->getTotal(T::kCoin), 95);
    // The file says the same as a fresh process reads it.
    EXPECT_EQ(JsonRead::intAt(reloadSave(), {"items", "coin"}), 95);
}

// A save without "items" (or with a count of the wrong type) shows 0 there, without a crash.
TEST_F(GameItemsLayerTest, MissingOrBadCountsShowZero) {
    setSave(R"({"level":{"1":{"star":0}},"items":{"coin":"lots","bomb":2}})");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(shown(), std::vector<std::string>({"0", "0", "2", "0", "0"}));
    setSave(R"({"level":{"1":{"star":0}}})");
    tw::MessageCenter::instance().post(msg::RefleshItems);
    EXPECT_EQ(shown(), std::vector<std::string>({"0", "0", "0", "0", "0"}));
}

// Show and hide follow the flag; while hidden the bar still reloads and counts up, so the numbers
// are right when it shows again.
TEST_F(GameItemsLayerTest, HiddenBarKeepsCounting) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(bar->isVisible());
    postShow(false);
    EXPECT_FALSE(bar->isVisible());
    saveItem("refresh", 7);
    tw::MessageCenter::instance().post(msg::RefleshItems);
    postPlus(T::kCoin, 30);
    stepSeconds(2.0);
    EXPECT_FALSE(bar->isVisible());
    postShow(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(shown(), std::vector<std::string>({"150", "7", "4", "5", "6"}));
    postShow(true);
    EXPECT_TRUE(bar->isVisible());
    // A payload of the wrong kind changes nothing.
    tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedInt::create(0));
    EXPECT_TRUE(bar->isVisible());
}

// Two coin rewards posted in one frame each wait 1.5 s, then the label ends at the sum, after a
// pulse to 1.5 and back to 1.0.
TEST_F(GameItemsLayerTest, CountUpWaitsThenReachesTheSum) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    postPlus(T::kCoin, 10);
    postPlus(T::kCoin, 25);
    stepSeconds(1.4);
    EXPECT_EQ(bar->getLabel(T::kCoin)->getString(), "120");
    stepSeconds(0.15);
    EXPECT_EQ(bar->getLabel(T::kCoin)->getString(), "155");
    EXPECT_EQ(bar->getTotal(T::kCoin), 155);
    stepSeconds(0.25);
    EXPECT_NEAR(bar->getLabel(T::kCoin)->getScale(), 1.5f, 0.06f);
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(bar->getLabel(T::kCoin)->getScale(), 1.0f);
    // The other labels did not move.
    EXPECT_EQ(shown(), std::vector<std::string>({"155", "3", "4", "5", "6"}));
    for (int type : {T::kRefresh, T::kBomb, T::kTime, T::kFind})
        EXPECT_FLOAT_EQ(bar->getLabel(type)->getScale(), 1.0f);
}

// Each reward type counts on its own label; types outside 1..5 change nothing.
TEST_F(GameItemsLayerTest, RewardTypesPickTheirLabel) {
    const struct {
        int type;
        std::vector<std::string> after;
    } cases[] = {
        {1, {"120", "3", "6", "5", "6"}}, {2, {"120", "3", "4", "5", "8"}},  {3, {"120", "5", "4", "5", "6"}},
        {4, {"120", "3", "4", "7", "6"}}, {5, {"122", "3", "4", "5", "6"}},  {0, {"120", "3", "4", "5", "6"}},
        {6, {"120", "3", "4", "5", "6"}}, {-1, {"120", "3", "4", "5", "6"}},
    };
    setSave(kSave);
    for (const auto& c : cases) {
        if (bar) bar->removeFromParent();
        ASSERT_NE(open(), nullptr);
        postPlus(c.type, 2);
        stepSeconds(2.2);
        EXPECT_EQ(shown(), c.after) << "type " << c.type;
        for (int type = T::kBomb; type <= T::kCoin; ++type)
            EXPECT_FLOAT_EQ(bar->getLabel(type)->getScale(), 1.0f) << type;
    }
    // A call with a missing dictionary, or a plus message without one, does nothing either.
    bar->runGetAction(nullptr);
    tw::MessageCenter::instance().post(msg::RefleshItemsPlus, tw::BoxedInt::create(5));
    stepSeconds(2.0);
    EXPECT_EQ(shown(), std::vector<std::string>({"120", "3", "4", "5", "6"}));
}

// The count-up uses the numbers of the post: a sender that changes its dictionary afterwards does
// not change the reward.
TEST_F(GameItemsLayerTest, CountUpKeepsThePostedNumbers) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    tw::RefPtr<tw::Dictionary> d(tw::Dictionary::create());
    d->setObject(tw::BoxedInt::create(T::kCoin), "type");
    d->setObject(tw::BoxedInt::create(40), "count");
    tw::MessageCenter::instance().post(msg::RefleshItemsPlus, d.get());
    d->setObject(tw::BoxedInt::create(1000), "count");
    stepSeconds(2.0);
    EXPECT_EQ(bar->getLabel(T::kCoin)->getString(), "160");
}

// Off the stage the bar hears none of its three messages; back on it, it does again.
TEST_F(GameItemsLayerTest, ListensOnlyWhileOnTheStage) {
    setSave(kSave);
    ASSERT_NE(open(), nullptr);
    tw::MessageCenter& mc = tw::MessageCenter::instance();
    EXPECT_EQ(mc.subscriberCount(msg::ShowItemsLayer), 1u);
    EXPECT_EQ(mc.subscriberCount(msg::RefleshItems), 1u);
    EXPECT_EQ(mc.subscriberCount(msg::RefleshItemsPlus), 1u);
    bar->removeFromParent();
    EXPECT_EQ(mc.subscriberCount(msg::ShowItemsLayer), 0u);
    EXPECT_EQ(mc.subscriberCount(msg::RefleshItems), 0u);
    EXPECT_EQ(mc.subscriberCount(msg::RefleshItemsPlus), 0u);
    saveItem("coin", 1);
    mc.post(msg::RefleshItems);
    postShow(false);
    EXPECT_EQ(bar->getLabel(T::kCoin)->getString(), "120");
    EXPECT_TRUE(bar->isVisible());

    addToScene(bar.get());
    step();
    mc.post(msg::RefleshItems);
    EXPECT_EQ(bar->getLabel(T::kCoin)->getString(), "1");
}
