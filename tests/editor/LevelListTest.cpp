// The level list as a designer arranges it, by taps on the headless host: Arrange, a level chosen,
// duplicate, move, delete (after asking), insert before, each written to the file at once with the
// list 1..N; pages that come to rest after a drag, the page turner and Go to level.

#include "EditorSceneTest.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "editor/LevelBar.h"
#include "editor/LevelJump.h"

#include <sstream>

using namespace tw;

namespace {

// Levels 1..n: level k holds a pair of fruit k % 20 + 1 and the time 60 + k.
std::string levels(int n) {
    Json::Value doc;
    doc["link"]["info"]["contentID"] = Json::Value(Json::arrayValue);
    for (int k = 1; k <= n; ++k) {
        const std::string key = std::to_string(k);
        const int id = k % 20 + 1;
        for (int c : {1, 2}) {
            Json::Value& cell = doc["link"]["content"][key]["(" + std::to_string(c) + ",1)"];
            cell["id"] = id;
            cell["image"] = "fruit_" + std::to_string(id) + ".png";
            cell["type"] = 10;
        }
        Json::Value& info = doc["link"]["info"][key];
        info["time"] = 60 + k;
        info["type"] = 1;
        info["startime1"] = 10;
        info["startime2"] = 20;
        info["startime3"] = 30;
        doc["link"]["info"]["contentID"].append(k);
    }
    return Data::styledText(doc);
}

class LevelListTest : public EditorSceneTest {
protected:
    void control(int id) {
        BaseButton* b = list()->getControl(id);
        ASSERT_TRUE(b && b->isVisible()) << id;
        tap(centreOf(b));
        step();
    }
    void tapLevel(const std::string& label) {
        BaseButton* b = listButton(label);
        ASSERT_NE(b, nullptr) << label;
        tap(centreOf(b));
        step();
    }
    /// The time of each level in the file on disk, in list order; empty when the list is not 1..N.
    std::vector<int> timesOnDisk() const {
        Json::Value v = levelsOnDisk(), again = v;
        if (!LevelData::renumber(again).empty()) return {};
        std::vector<int> out;
        for (const Json::Value& id : v["link"]["info"]["contentID"])
            out.push_back(JsonRead::intAt(v, {"link", "info", id.asString().c_str(), "time"}));
        return out;
    }
};

} // namespace

TEST_F(LevelListTest, ArrangingDuplicatesMovesDeletesAndInsertsByTaps) {
    putLevels(levels(4));
    start();
    // Each level shows its board's picture; "new" has none.
    auto picture = [this](const std::string& label) {
        return findNode<Sprite>(listButton(label), [](Sprite* s) {
            return s->getTexture() && s->getTexture()->getPixelsWide() == 8;
        });
    };
    EXPECT_NE(picture("1"), nullptr);
    EXPECT_EQ(picture("new"), nullptr);
    EXPECT_FALSE(list()->getControl(ToolsFrontLayer::kDuplicate)->isVisible());
    control(ToolsFrontLayer::kArrange);
    ASSERT_TRUE(list()->isArranging());
    tapLevel("2");
    EXPECT_EQ(list()->getChosen(), 2);
    ASSERT_NE(list(), nullptr) << "a tap chooses while arranging; it does not open";

    control(ToolsFrontLayer::kDuplicate);
    EXPECT_EQ(timesOnDisk(), (std::vector<int>{61, 62, 62, 63, 64}));
    EXPECT_EQ(list()->getChosen(), 3) << "the copy is chosen";
    control(ToolsFrontLayer::kMoveDown);
    control(ToolsFrontLayer::kMoveDown);
    EXPECT_EQ(timesOnDisk(), (std::vector<int>{61, 62, 63, 64, 62}));
    EXPECT_FALSE(list()->getControl(ToolsFrontLayer::kMoveDown)->getIsTouch()) << "the last level";
    control(ToolsFrontLayer::kMoveUp);
    EXPECT_EQ(timesOnDisk(), (std::vector<int>{61, 62, 63, 62, 64}));

    // Delete asks; Cancel keeps the level, Delete removes it.
    control(ToolsFrontLayer::kDelete);
    ASSERT_NE(question(), nullptr);
    answer(1);
    EXPECT_EQ(timesOnDisk().size(), 5u);
    control(ToolsFrontLayer::kDelete);
    answer(0);
    EXPECT_EQ(timesOnDisk(), (std::vector<int>{61, 62, 63, 64}));
    EXPECT_EQ(list()->getChosen(), 4);

    // An empty level before level 1; "new" is always one past the last.
    tapLevel("1");
    control(ToolsFrontLayer::kInsertBefore);
    EXPECT_EQ(timesOnDisk(), (std::vector<int>{ToolsData::instance()->getGameTime(0), 61, 62, 63, 64}));
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 0u);
    // The empty level carries the badge of a level the save would refuse; the others do not.
    EXPECT_NE(listButton("1")->getChildByTag(LevelBar::kBadgeTag), nullptr);
    EXPECT_EQ(listButton("2")->getChildByTag(LevelBar::kBadgeTag), nullptr);
    EXPECT_NE(listButton("5"), nullptr);
    EXPECT_EQ(listButton("6"), nullptr);

    // A second tap on the chosen level opens it; "new" opens a new level 6.
    tapLevel("2");
    tapLevel("2");
    step();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(ToolsData::instance()->getLv(), 2);
    EXPECT_EQ(board()->getPictureLayer()->getChildrenCount(), 2u);
    press(ToolsLayer::kHome);
    openFromList("new");
    EXPECT_EQ(ToolsData::instance()->getLv(), 6);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
}

TEST_F(LevelListTest, PagesComeToRestAndGoToLevelTurnsToIt) {
    putLevels(levels(75));
    start();
    ToolsFrontLayer* l = list();
    const float page = l->getTableView()->getViewSize().width;
    EXPECT_EQ(l->getPageLabel()->getString(), "Page 1 / 3");
    EXPECT_FALSE(l->getControl(ToolsFrontLayer::kPagePrevious)->isVisible());
    // A drag of most of a page, let go: the list comes to rest on the second page.
    const Point mid = l->getTableView()->convertToWorldSpace(
        Point(page * 0.5f, l->getTableView()->getViewSize().height * 0.5f));
    host().drag(mid, Point(mid.x - page * 0.7f, mid.y), 8);
    step(60);
    EXPECT_EQ(l->getPage(), 1u);
    EXPECT_FLOAT_EQ(l->getTableView()->getContentOffset().x, -page);
    EXPECT_EQ(l->getPageLabel()->getString(), "Page 2 / 3");
    // A short drag springs back.
    host().drag(mid, Point(mid.x - page * 0.2f, mid.y), 8);
    step(60);
    EXPECT_EQ(l->getPage(), 1u);
    control(ToolsFrontLayer::kPageNext);
    step(30);
    EXPECT_EQ(l->getPage(), 2u);
    EXPECT_FALSE(l->getControl(ToolsFrontLayer::kPageNext)->isVisible());

    // Go to level 7 while arranging: the first page, level 7 chosen.
    control(ToolsFrontLayer::kArrange);
    control(ToolsFrontLayer::kJump);
    auto* box = findNode<LevelJump>(l);
    ASSERT_NE(box, nullptr);
    step();
    // The keys by touch; Go closes the box, so each key is found before it is tapped.
    auto key = [&](int id) {
        BaseButton* found = findNode<BaseButton>(box, [id](BaseButton* b) { return b->getID() == id; });
        ASSERT_NE(found, nullptr) << id;
        tap(centreOf(found));
        step();
    };
    key(9);
    key(LevelJump::kDelete);
    key(7);
    EXPECT_EQ(box->getTyped(), "7");
    key(LevelJump::kGo);
    step(30);
    EXPECT_EQ(findNode<LevelJump>(l), nullptr);
    EXPECT_EQ(l->getPage(), 0u);
    EXPECT_EQ(l->getChosen(), 7);
}
