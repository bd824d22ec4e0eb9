// The board editor, used by touches as a designer does: a level made from nothing, the brushes,
// the time and star rows, the save rules with their floating alerts, the dialog and the written file.

#include "EditorSceneTest.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/StrExt.h"

#include "engine/base/Boxed.h"
#include "engine/platform/Device.h"
#include "engine/platform/MessageCenter.h"
#include "play/GameLayer.h"

#include <cstdlib>
#include <functional>

using namespace tw;

namespace {

constexpr int kFruit = 10;

const char* const kOneLevel = R"json({
  "link": {
    "content": {"1": {"(1,1)": {"id": 3, "image": "fruit_3.png", "type": 10},
                      "(2,1)": {"id": 3, "image": "fruit_3.png", "type": 10,
                                "jg": {"id": 100, "image": "cover_shell.png", "type": 100}},
                      "(4,4)": {"id": 99, "image": "block.png", "type": 1},
                      "(9,9)": {"id": 5, "image": "fruit_5.png", "type": 10},
                      "x": {"id": 5, "image": "fruit_5.png", "type": 10}}},
    "info": {"1": {"type": 1, "time": 60, "startime1": 10, "startime2": 20, "startime3": 30},
             "contentID": [1]}
  },
  "note": "kept"
})json";

class ToolsLayerTest : public EditorSceneTest {
protected:
    /// A fresh file: the list holds only "new"; open it.
    void openNewLevel() {
        start();
        openFromList("new");
    }
    /// Sets the level time and the star times through the held and step buttons.
    void setTimes(int time, int s1, int s2, int s3) {
        setValue([this] { return board()->getLevelTime(); }, time, ToolsLayer::kTimeDown);
        const int want[3] = {s1, s2, s3};
        for (int k = 1; k <= 3; ++k)
            setValue([this, k] { return board()->getStarTime(k); }, want[k - 1],
                     ToolsLayer::kStar1Down + 2 * (k - 1));
    }
    /// Brings a value to `want`: the fast button for the bulk of the way, then single steps.
    void setValue(const std::function<int()>& value, int want, int downId) {
        const int gap = std::abs(value() - want);
        if (gap > 3) hold(value() > want ? downId : downId + 1, gap - 2);
        for (int guard = 0; value() > want && guard < 400; ++guard) press(downId);
        for (int guard = 0; value() < want && guard < 400; ++guard) press(downId + 1);
        EXPECT_EQ(value(), want) << "button " << downId;
    }
    /// Places fruit `id` on each cell.
    void placeFruit(int id, std::initializer_list<std::pair<int, int>> cells) {
        pick("link", kFruit, id);
        for (auto [c, r] : cells) tapCell(c, r);
    }
};

} // namespace

// A designer makes level 1 of an empty file: new level, tiles and covers from the palettes, time
// and stars, save, the solver's verdict, confirm. The written file is the game's level format.
TEST_F(ToolsLayerTest, ALevelMadeFromNothingIsSavedInTheGamesFormat) {
    openNewLevel();
    ToolsLayer* b = board();
    EXPECT_EQ(ToolsData::instance()->getLv(), 1);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
    EXPECT_NE(b->getChildByTag(ToolsLayer::kBadgeTag), nullptr);
    EXPECT_EQ(b->getLevelTime(), ToolsData::instance()->getGameTime());

    placeFruit(1, {{1, 1}, {2, 1}});
    placeFruit(2, {{1, 2}, {3, 2}});
    pick("jiguan", 100, 100); // shells on both fruit 2: each takes two pairings
    tapCell(1, 2);
    tapCell(3, 2);
    pick("jiguan", 103, 103); // a mystery cover on a fruit 1
    tapCell(2, 1);
    tapCell(5, 5); // no tile there: a cover has nothing to sit on
    EXPECT_EQ(ToolsData::instance()->getIDCount(1), 2);
    EXPECT_EQ(ToolsData::instance()->getIDCount(2), 2);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 4u);
    EXPECT_EQ(b->getPictureLayer()
                  ->getChildByTag(b->cellAt({2, 1})->getCell().gnp())
                  ->getChildByTag(2)
                  ->getOpacity(),
              100);

    setTimes(50, 5, 15, 25);
    EXPECT_EQ(b->getTimeLabel()->getString(), "Time: 50s");
    EXPECT_EQ(b->getStarLabel(3)->getString(), "Star 3: 25s");

    press(ToolsLayer::kSave);
    ToolsDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(d->getVerdictLabel()->getString(), text("check1"));
    EXPECT_EQ(d->getSuggestedTimeLabel()->getString().rfind(text("check5"), 0), 0u);
    EXPECT_TRUE(logged("level 1: clearable without a reshuffle; 4 tiles, 2 kinds"));
    EXPECT_FALSE(std::filesystem::exists(levelsFile)); // nothing written before the confirmation

    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(spy.count(msg::SaveData), 1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(b->getChildByTag(ToolsLayer::kBadgeTag), nullptr);
    EXPECT_FALSE(ToolsData::instance()->getIsNew());

    Json::Value v = levelsOnDisk();
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 1u);
    EXPECT_EQ(v["link"]["info"]["contentID"][0], 1);
    const Json::Value& info = v["link"]["info"]["1"];
    EXPECT_EQ(info["type"], 2);
    EXPECT_EQ(info["time"], 50);
    EXPECT_EQ(info["startime1"], 5);
    EXPECT_EQ(info["startime2"], 15);
    EXPECT_EQ(info["startime3"], 25);
    const Json::Value& cells = v["link"]["content"]["1"];
    EXPECT_EQ(cells.getMemberNames(), (std::vector<std::string>{"(1,1)", "(1,2)", "(2,1)", "(3,2)"}));
    EXPECT_EQ(cells["(1,1)"]["image"], "fruit_1.png");
    EXPECT_EQ(cells["(1,1)"]["id"], 1);
    EXPECT_EQ(cells["(1,1)"]["type"], 10);
    EXPECT_FALSE(cells["(1,1)"].isMember("jg"));
    EXPECT_EQ(cells["(3,2)"]["jg"]["type"], 100);
    EXPECT_EQ(cells["(1,2)"]["jg"]["type"], 100);
    EXPECT_EQ(cells["(2,1)"]["jg"]["image"], "cover_mystery.png");
    // The game's reader takes it as it is.
    Dictionary* tree = ToolsData::instance()->getDataJsonDic();
    EXPECT_EQ(LevelData::readCells(tree, 1).size(), 4u);
    EXPECT_EQ(LevelData::readInfo(tree, 1).starTime3, 25);

    // Saving again writes the same record without listing the level twice.
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(levelsOnDisk()["link"]["info"]["contentID"].size(), 1u);

    // Back on the list the level is listed, with the next "new" after it.
    press(ToolsLayer::kHome);
    ASSERT_NE(list(), nullptr);
    EXPECT_NE(listButton("1"), nullptr);
    EXPECT_NE(listButton("new"), nullptr);
}

// Each rule in its order: the first one the board breaks floats its alert up the screen and
// nothing else happens; a new alert replaces the last one, and each removes itself.
TEST_F(ToolsLayerTest, SaveRulesShowTheirAlertsInOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> fruit1; // cells of fruit 1
        std::vector<std::pair<int, int>> fruit2; // cells of fruit 2
        bool placeThenErase;                     // every tile erased again before saving
        int time, s1, s2, s3;
        const char* alert; // nullptr: the dialog opens
        int marked;        // cells the alert marks
    };
    const std::vector<Case> cases = {
        {"empty board", {}, {}, false, 60, 10, 20, 30, "alert2", 0},
        {"one fruit 1 and a pair of fruit 2", {{1, 1}}, {{2, 2}, {3, 3}}, false, 60, 10, 20, 30, "alert1", 1},
        {"odd count beats time 0", {{1, 1}, {2, 1}, {3, 1}}, {}, false, 0, 0, 0, 0, "alert1", 3},
        {"time 0", {{1, 1}, {2, 1}}, {}, false, 0, 0, 0, 0, "alert3", 0},
        {"star 1 = star 2", {{1, 1}, {2, 1}}, {}, false, 60, 10, 10, 30, "alert4", 0},
        {"star 2 > star 3", {{1, 1}, {2, 1}}, {}, false, 60, 10, 40, 30, "alert4", 0},
        {"stars 0, 1, 2 pass", {{1, 1}, {2, 1}}, {}, false, 60, 0, 1, 2, nullptr, 0},
        // An emptied board is no level: it would be won before the first tap.
        {"paired, then all erased", {{1, 1}, {2, 1}}, {}, true, 60, 10, 20, 30, "alert2", 0},
    };
    openNewLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetBoard();
        stepSeconds(5); // the last case's alert and marks are gone
        if (!c.fruit1.empty()) {
            pick("link", kFruit, 1);
            for (auto [col, row] : c.fruit1) tapCell(col, row);
        }
        if (!c.fruit2.empty()) {
            pick("link", kFruit, 2);
            for (auto [col, row] : c.fruit2) tapCell(col, row);
        }
        if (c.placeThenErase) {
            pick("link", 0, 0);
            for (auto [col, row] : c.fruit1) tapCell(col, row);
        }
        setTimes(c.time, c.s1, c.s2, c.s3);
        press(ToolsLayer::kSave);
        const std::vector<std::string> now = alerts();
        EXPECT_EQ(highlighted(), c.marked);
        if (c.alert) {
            ASSERT_EQ(now.size(), 1u); // one alert at a time
            EXPECT_EQ(now.back().rfind(text(c.alert), 0), 0u) << now.back();
            EXPECT_EQ(dialog(), nullptr);
        } else {
            ASSERT_NE(dialog(), nullptr);
            EXPECT_TRUE(now.empty());
            dialogButton(ToolsDialog::kBack);
            EXPECT_EQ(dialog(), nullptr);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(levelsFile)); // no rule and no "Edit" wrote anything
    EXPECT_EQ(spy.count(msg::SaveData), 0);
    stepSeconds(5);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(highlighted(), 0);
}

// The odd kind's alert names the fruit and its cells, stays inside the screen, and a shelled tile
// counts as two pairings: one shelled and three plain apples leave one pairing short.
TEST_F(ToolsLayerTest, OddKindAlertNamesTheFruitAndCountsShells) {
    openNewLevel();
    placeFruit(1, {{2, 2}, {3, 2}, {5, 5}, {6, 5}});
    pick("jiguan", 100, 100);
    tapCell(2, 2);
    setTimes(60, 10, 20, 30);
    press(ToolsLayer::kSave);
    ASSERT_EQ(alerts().size(), 1u);
    const std::string alert = alerts().back();
    EXPECT_NE(alert.find("fruit_1.png"), std::string::npos) << alert;
    EXPECT_NE(alert.find("(2,2) (3,2) (5,5) (6,5)"), std::string::npos) << alert;
    EXPECT_EQ(highlighted(), 4);
    for (Node* n : board()->getChildren())
        if (n->getZOrder() == ToolsLayer::kAlertZ) {
            const tw::Rect box = n->getBoundingBox();
            EXPECT_GE(box.origin.x, 0.f);
            EXPECT_LE(box.origin.x + box.size.width, 640.f);
        }
}

// Lowering the level time pulls the star times down with it: time 8 cannot keep stars 5, 20, 40.
TEST_F(ToolsLayerTest, StarTimesFollowTheLevelTimeDown) {
    openNewLevel();
    setTimes(60, 5, 20, 40);
    setValue([this] { return board()->getLevelTime(); }, 8, ToolsLayer::kTimeDown);
    EXPECT_EQ(board()->getStarTime(1), 5);
    EXPECT_EQ(board()->getStarTime(2), 8);
    EXPECT_EQ(board()->getStarTime(3), 8);
    press(ToolsLayer::kStar1Down + 5); // star 3 up stops at the time
    EXPECT_EQ(board()->getStarTime(3), 8);
}

// An existing level opens as stored (bad cell keys skipped with a log line) and a change is saved
// over it; everything else in the file passes through.
TEST_F(ToolsLayerTest, AnExistingLevelReopensAndIsChanged) {
    putLevels(kOneLevel);
    start();
    openFromList("1");
    ToolsLayer* b = board();
    EXPECT_EQ(b->getChildByTag(ToolsLayer::kBadgeTag), nullptr);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 3u);
    EXPECT_TRUE(logged("cell key x is off the board"));
    EXPECT_TRUE(logged("cell key (9,9) is off the board"));
    EXPECT_EQ(ToolsData::instance()->getIDCount(3), 2);
    EXPECT_EQ(b->cellAt({2, 1})->getjgDic()->count(), 3u);
    EXPECT_EQ(b->getLevelTime(), 60);
    EXPECT_EQ(b->getStarTime(2), 20);
    auto* fixed = dynamic_cast<RadioButton*>(boardButton(ToolsLayer::kFixed));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->getSelectedID(), ToolsLayer::kFixed);

    // The shelled fruit 3 becomes a fruit 4 (its shell goes with it), a pair of 4 is completed,
    // and a cover cannot go onto the block.
    placeFruit(4, {{2, 1}, {3, 1}});
    pick("jiguan", 101, 101);
    tapCell(4, 4);
    EXPECT_EQ(b->cellAt({4, 4})->getjgDic()->count(), 0u);
    EXPECT_EQ(b->cellAt({2, 1})->getjgDic()->count(), 0u);
    pick("link", kFruit, 3);
    tapCell(5, 1);
    EXPECT_EQ(ToolsData::instance()->getIDCount(3), 2);
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 2);
    // Random placement is part of this level's edit: nothing is written before its save.
    press(ToolsLayer::kRandom);
    EXPECT_EQ(b->getPlacement(), 2);
    EXPECT_EQ(JsonRead::intAt(ToolsData::instance()->getDataJsonValue(), {"link", "info", "1", "type"}), 1);

    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    dialogButton(ToolsDialog::kConfirm);
    Json::Value v = levelsOnDisk();
    EXPECT_EQ(v["note"], "kept");
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 1u);
    EXPECT_EQ(v["link"]["info"]["1"]["type"], 2);
    const Json::Value& cells = v["link"]["content"]["1"];
    EXPECT_EQ(cells.getMemberNames(),
              (std::vector<std::string>{"(1,1)", "(2,1)", "(3,1)", "(4,4)", "(5,1)"}));
    EXPECT_EQ(cells["(2,1)"]["id"], 4);
    EXPECT_FALSE(cells["(2,1)"].isMember("jg"));
    EXPECT_EQ(cells["(4,4)"]["type"], 1);
}

// Brushes: nothing happens before a palette choice; the cover brush changes covers only; erasers
// of both palettes; the counts on the tile palette follow the board on the next frame.
TEST_F(ToolsLayerTest, BrushesAndPaletteCounts) {
    openNewLevel();
    ToolsLayer* b = board();
    tapCell(1, 1);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("GNP = 11"));

    placeFruit(4, {{1, 1}, {2, 1}});
    pick("jiguan", 101, 101);
    tapCell(1, 1);
    tapCell(3, 3); // empty: no cover
    EXPECT_EQ(b->cellAt({1, 1})->getjgDic()->count(), 3u);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 2u);
    pick("jiguan", 102, 102); // replaces the ice
    tapCell(1, 1);
    EXPECT_EQ(JsonRead::intValue(b->cellAt({1, 1})->getjgDic()->objectForKey("type")), 102);
    pick("jiguan", 0, 0); // the cover eraser keeps the tile
    tapCell(1, 1);
    EXPECT_EQ(b->cellAt({1, 1})->getjgDic()->count(), 0u);
    EXPECT_EQ(b->cellAt({1, 1})->getLinkDic()->count(), 3u);

    // Fruit 4 replaced by fruit 5: one count down, one up; the label shows it a frame later.
    placeFruit(5, {{2, 1}});
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 1);
    EXPECT_EQ(ToolsData::instance()->getIDCount(5), 1);
    step();
    SelectButton* four = entryButton(paletteOf("link"), kFruit, 4);
    ASSERT_NE(four, nullptr);
    ASSERT_NE(four->getCountLabel(), nullptr);
    EXPECT_EQ(four->getCountLabel()->getString(), "1");
    pick("link", 0, 0); // the tile eraser empties the cell
    tapCell(1, 1);
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 0);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 1u);

    // Reset asks first; "Cancel" keeps the board, "Empty" keeps the times and empties the board and
    // the counts.
    hold(ToolsLayer::kTimeUp, 5);
    const int time = b->getLevelTime();
    press(ToolsLayer::kReset);
    answer(1);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 1u);
    resetBoard();
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(ToolsData::instance()->getCountDic()->count(), 0u);
    EXPECT_EQ(b->getLevelTime(), time);
}

// The held buttons repeat once a frame; time stops at 0, a star time at the level time.
TEST_F(ToolsLayerTest, TimeAndStarRows) {
    openNewLevel();
    ToolsLayer* b = board();
    const int start = b->getLevelTime();
    hold(ToolsLayer::kTimeUp, 10);
    EXPECT_GE(b->getLevelTime(), start + 10);
    EXPECT_LE(b->getLevelTime(), start + 11);
    hold(ToolsLayer::kTimeDown, b->getLevelTime() + 20);
    EXPECT_EQ(b->getLevelTime(), 0);
    press(ToolsLayer::kTimeUp);
    press(ToolsLayer::kTimeUp);
    EXPECT_EQ(b->getLevelTime(), 2);
    hold(ToolsLayer::kStar1Down + 5, 10); // star 3 up stops at the level time
    EXPECT_EQ(b->getStarTime(3), 2);
    press(ToolsLayer::kStar1Down + 4);
    EXPECT_EQ(b->getStarTime(3), 1);
    EXPECT_EQ(b->getStarLabel(3)->getString(), "Star 3: 1s");
}

// Previous and next walk the listed levels; past the last one the next is a new level.
TEST_F(ToolsLayerTest, PreviousAndNext) {
    putLevels(R"({"link": {"content": {}, "info": {"contentID": [1, 2]}}})");
    start();
    openFromList("2");
    press(ToolsLayer::kPrevious);
    EXPECT_EQ(ToolsData::instance()->getLv(), 1);
    EXPECT_FALSE(ToolsData::instance()->getIsNew());
    press(ToolsLayer::kPrevious);
    EXPECT_EQ(ToolsData::instance()->getLv(), 1);
    press(ToolsLayer::kNext);
    press(ToolsLayer::kNext);
    EXPECT_EQ(ToolsData::instance()->getLv(), 3);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
    EXPECT_NE(board()->getChildByTag(ToolsLayer::kBadgeTag), nullptr);
    press(ToolsLayer::kNext);
    EXPECT_EQ(ToolsData::instance()->getLv(), 3);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
}

// The dialog: a tap beside its buttons reaches nothing below; "Edit" closes it unsaved.
TEST_F(ToolsLayerTest, TheDialogKeepsTouchesFromTheBoard) {
    openNewLevel();
    placeFruit(1, {{1, 1}, {8, 8}});
    setTimes(60, 10, 20, 30);
    press(ToolsLayer::kSave);
    ToolsDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    spy.clear();
    tapCell(4, 4);        // under the panel
    tap(Point(320, 110)); // the save button, under the veil
    step();
    EXPECT_EQ(spy.count(msg::TouchSprite), 0);
    EXPECT_EQ(dialog(), d);
    dialogButton(ToolsDialog::kBack);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(spy.count(msg::SaveData), 0);
    EXPECT_FALSE(std::filesystem::exists(levelsFile));
}

// A level the solver cannot clear is still saved; the dialog says so. Without a solver the dialog
// says that no verdict is available.
TEST_F(ToolsLayerTest, TheVerdictOfABoardThatCannotBeCleared) {
    openNewLevel();
    // A fruit 3 walled in by blocks on its four sides never links.
    pick("link", 1, 99);
    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{1, 2}, {3, 2}, {2, 1}, {2, 3}})
        tapCell(c, r);
    placeFruit(3, {{2, 2}, {8, 8}});
    setTimes(60, 10, 20, 30);
    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getVerdictLabel()->getString(), text("check2"));
    EXPECT_TRUE(logged("level 1: stuck without a reshuffle"));
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 6u);

    LevelCheck::setChecker({});
    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getVerdictLabel()->getString(), text("check6"));
}

// The dialog says why a board is not clearable and marks the cells (ice that nothing beside it can
// break); on a clearable board it shows the difficulty, dead-board share and solve times with the
// same figures as tarnwick_levelcheck, and "Use suggested times" takes the suggested clock.
TEST_F(ToolsLayerTest, TheDialogExplainsAndSuggests) {
    openNewLevel();
    placeFruit(1, {{1, 1}, {2, 1}});
    placeFruit(2, {{8, 8}, {1, 8}});
    pick("jiguan", 101, 101);
    tapCell(8, 8);
    setTimes(60, 10, 20, 30);
    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getVerdictLabel()->getString(), text("check2"));
    EXPECT_FALSE(dialog()->getReasonLabel()->getString().empty());
    EXPECT_EQ(highlighted(), 1);
    dialogButton(ToolsDialog::kBack);

    pick("jiguan", 0, 0); // the cover eraser
    tapCell(8, 8);
    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getVerdictLabel()->getString(), text("check1"));
    EXPECT_EQ(dialog()->getReasonLabel()->getString(), "");
    Json::Value doc;
    LevelSave::writeInto(doc, 1, true, board()->boardCells(), board()->getPlacement(), 60, 10, 20, 30);
    const LevelVerdict expected = leveltools::LevelReport::make(doc, 1).verdict();
    ASSERT_GT(expected.lines, 0);
    const std::string difficulty = dialog()->getDifficultyLabel()->getString();
    EXPECT_NE(difficulty.find(StrExt::stringWithFormat("%.1f", expected.difficulty)), std::string::npos)
        << difficulty;
    EXPECT_NE(difficulty.find(StrExt::stringWithFormat("%.0f%%", 100.0 * expected.deadShare)),
              std::string::npos)
        << difficulty;
    dialogButton(ToolsDialog::kUseSuggested);
    ASSERT_NE(dialog(), nullptr) << "the dialog stays open";
    EXPECT_EQ(board()->getLevelTime(), expected.time);
    EXPECT_EQ(board()->getStarTime(1), expected.starTime1);
    EXPECT_EQ(board()->getStarTime(3), expected.starTime3);
}

// Off the main thread the verdict arrives on a later frame; the dialog shows "checking" until then.
TEST_F(ToolsLayerTest, TheVerdictArrivesFromTheWorker) {
    LevelCheck::setSynchronous(false);
    openNewLevel();
    placeFruit(1, {{1, 1}, {2, 1}});
    setTimes(60, 10, 20, 30);
    press(ToolsLayer::kSave);
    ToolsDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 600 && !d->getCheck()->isDone(); ++i) step();
    step();
    EXPECT_EQ(d->getVerdictLabel()->getString(), text("check1"));
}

// A file that cannot be written: the message box, the board and the level stay in memory, and
// the next successful save writes it.
TEST_F(ToolsLayerTest, AnUnwritableFileLosesNothing) {
    openNewLevel();
    placeFruit(1, {{1, 1}, {2, 1}});
    setTimes(60, 10, 20, 30);
    std::filesystem::create_directories(levelsFile + ".tmp"); // every write of the file fails
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Error:Save Data Fail!");
    EXPECT_EQ(boxes[0].second, "ERROR");
    EXPECT_FALSE(std::filesystem::exists(levelsFile));
    EXPECT_EQ(board()->getPictureLayer()->getChildrenCount(), 2u);
    EXPECT_EQ(LevelData::contentIds(ToolsData::instance()->getDataJsonDic()), std::vector<int>{1});

    std::filesystem::remove_all(levelsFile + ".tmp");
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 2u);
    EXPECT_EQ(boxes.size(), 1u);
}

// The slide selector steps through the seven slides (wrapping both ways); the slide is part of the
// level's edit (the level text gets it with the level's save only, none removes it), and the solver's
// verdict judges the board with that slide.
TEST_F(ToolsLayerTest, TheSlideSelectorIsSavedAndJudgedWithTheBoard) {
    openNewLevel();
    ToolsLayer* b = board();
    EXPECT_EQ(b->getShiftLabel()->getString(), "Slide: no slide");
    placeFruit(1, {{1, 1}, {2, 1}});
    placeFruit(2, {{1, 2}, {3, 2}});
    auto shiftOf = [b] { return JsonRead::getInt(b->record()["info"], "shift"); };
    press(ToolsLayer::kShiftDown);
    EXPECT_EQ(shiftOf(), 6);
    EXPECT_EQ(b->getShiftLabel()->getString(), "Slide: middle column \u2192\u2190");
    press(ToolsLayer::kShiftUp);
    EXPECT_EQ(shiftOf(), 0);
    press(ToolsLayer::kShiftUp);
    EXPECT_EQ(shiftOf(), 1);
    EXPECT_EQ(b->getShiftLabel()->getString(), "Slide: down \u2193");
    EXPECT_FALSE(ToolsData::instance()->getDataJsonValue()["link"]["info"]["1"].isMember("shift"));

    setTimes(50, 5, 15, 25);
    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(logged("tiles slide down"));
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(levelsOnDisk()["link"]["info"]["1"]["shift"], 1);
    EXPECT_FALSE(b->isUnsaved());
}

// Undo takes back every kind of edit one gesture at a time (a held button, a run of taps on one
// button, a tile, a cover, the placement, the slide, Reset), redo makes them again, and the save
// writes what the board shows.
TEST_F(ToolsLayerTest, UndoAndRedoTakeBackEveryEditAndTheSaveWritesWhatIsShown) {
    openNewLevel();
    ToolsLayer* b = board();
    const Json::Value opened = b->record();
    placeFruit(4, {{1, 1}, {2, 1}});
    pick("jiguan", 101, 101);
    tapCell(1, 1);
    hold(ToolsLayer::kTimeUp, 5);
    press(ToolsLayer::kStar1Down + 1);
    press(ToolsLayer::kStar1Down + 1);
    press(ToolsLayer::kFixed);
    press(ToolsLayer::kShiftUp);
    const Json::Value edited = b->record();

    struct Step {
        const char* what;
        std::function<bool()> undone; // true once the step is taken back
    };
    const int time = b->getLevelTime();
    const std::vector<Step> steps = {
        {"slide", [b] { return !b->record()["info"].isMember("shift"); }},
        {"placement", [b] { return b->getPlacement() == 2; }},
        {"two taps on star 1 up", [b] { return b->getStarTime(1) == 0; }},
        {"the held time button", [b, time] { return b->getLevelTime() < time - 3; }},
        {"the ice",
         [b] {
             return b->cellAt({1, 1})->getjgDic()->count() == 0;
         }},
        {"the second tile",
         [b] {
             return b->cellAt({2, 1})->getLinkDic()->count() == 0;
         }},
        {"the first tile", [b] { return b->getPictureLayer()->getChildrenCount() == 0; }},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        EXPECT_FALSE(st.undone());
        press(ToolsLayer::kUndo);
        EXPECT_TRUE(st.undone());
    }
    EXPECT_EQ(b->record(), opened);
    EXPECT_FALSE(b->isUnsaved());
    EXPECT_FALSE(b->history().canUndo());
    for (std::size_t k = 0; k < steps.size(); ++k) press(ToolsLayer::kRedo);
    EXPECT_EQ(b->record(), edited);
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 2);

    resetBoard();
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 0u);
    press(ToolsLayer::kUndo);
    EXPECT_EQ(b->record(), edited);
    setTimes(50, 5, 15, 25);
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    const Json::Value level = levelsOnDisk()["link"];
    EXPECT_EQ(level["content"]["1"]["(1,1)"]["jg"]["type"], 101);
    EXPECT_EQ(level["info"]["1"]["type"], 1);
    EXPECT_EQ(level["info"]["1"]["shift"], 1);
}

// A drag that begins on a cell paints every cell it crosses, however fast, and is one step of the
// history; a drag that begins off the board paints nothing. The brush's palette entry is marked.
TEST_F(ToolsLayerTest, ADragPaintsEveryCellItCrossesAsOneStep) {
    openNewLevel();
    ToolsLayer* b = board();
    pick("link", kFruit, 4);
    step();
    SelectButton* four = entryButton(paletteOf("link"), kFruit, 4);
    ASSERT_NE(four, nullptr);
    Node* mark = four->getChildByTag(ToolsLayer::kBrushMarkTag);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());

    const Grid& g = b->getGrid();
    host().drag(g.centreOf({1, 2}), g.centreOf({8, 2}), 2); // two moves across eight cells
    step();
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(b->cellAt({c, 2})->getLinkDic()->count(), 3u) << c;
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 8);
    press(ToolsLayer::kUndo);
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(ToolsData::instance()->getIDCount(4), 0);

    // From the level time's row down over the board: nothing is painted.
    host().drag(Point(g.centreOf({4, 1}).x, g.centreOf({4, 1}).y + g.getCellHeight() * 1.5f),
                g.centreOf({4, 4}), 4);
    step();
    EXPECT_EQ(b->getPictureLayer()->getChildrenCount(), 0u);
}

// Every reason the solver gives is said in the editor's language, with its cells and figures; in
// English as the solver gives it.
TEST_F(ToolsLayerTest, TheSolversReasonsAreSaidInTheEditorsLanguage) {
    start();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fruit at (3,4) has a cover no pairing removes", "(3,4) 的水果戴着任何配对都去不掉的机关"},
        {"fruit 7 needs 5 tile pairings' worth of partners, an odd number",
         "水果 7 需要 5 次配对的伙伴，是单数"},
        {"no pair links at the start", "开局就没有能相连的一对"},
        {"every line of play ends on a board without a linkable pair",
         "每一种走法最后都会遇到没有可相连对子的死局"},
        {"3 game deals not proven clearable", "有 3 次游戏发牌未被证明能消完"},
        {"search budget exhausted", "搜索超出了预算"},
        {"search cancelled", "搜索已取消"},
        {"more than 64 tiles", "棋子超过 64 个"},
        {"two tiles on (2,2)", "(2,2) 上有两个棋子"},
        {"tile off the grid at (0,9)", "(0,9) 的棋子在棋盘之外"},
    };
    for (const auto& [english, chinese] : cases) {
        device::setLanguageCode("en");
        EXPECT_EQ(ToolsDialog::reasonText(english), english);
        device::setLanguageCode("zh");
        EXPECT_EQ(ToolsDialog::reasonText(english), chinese);
    }
    EXPECT_EQ(ToolsDialog::reasonText("something new"), "something new");
    device::setLanguageCode("en");
}

// The keyboard does what the buttons do (the pointer's cell for Delete), the wheel scrolls the
// palette under the pointer, and the `?` button opens the panel that lists them.
TEST_F(ToolsLayerTest, KeysWheelAndTheHelpPanel) {
    openNewLevel();
    ToolsLayer* b = board();
    auto key = [this](int code, int mods = 0, Point at = {}) {
        KeyPress k;
        k.code = code;
        k.mods = mods;
        k.at = at;
        host().key(k);
        step();
    };
    const Grid g = b->getGrid(); // a copy: the level switch below makes a new board
    key('2');                    // the first fruit of the tile palette
    tapCell(1, 1);
    tapCell(2, 1);
    ASSERT_EQ(b->getPictureLayer()->getChildrenCount(), 2u);
    const int fruit = JsonRead::intValue(b->cellAt({1, 1})->getLinkDic()->objectForKey("id"));
    key('3', KeyPress::kShift); // the cover palette's third entry: ice
    tapCell(1, 1);
    EXPECT_EQ(JsonRead::intValue(b->cellAt({1, 1})->getjgDic()->objectForKey("type")), 101);
    key('z', KeyPress::kCtrl);
    EXPECT_EQ(b->cellAt({1, 1})->getjgDic()->count(), 0u);
    key('y', KeyPress::kCtrl);
    EXPECT_EQ(b->cellAt({1, 1})->getjgDic()->count(), 3u);
    key('z', KeyPress::kCtrl);
    key('z', KeyPress::kCtrl | KeyPress::kShift);
    EXPECT_EQ(b->cellAt({1, 1})->getjgDic()->count(), 3u);
    key(KeyPress::kDelete, 0, g.centreOf({2, 1}));
    EXPECT_EQ(b->cellAt({2, 1})->getLinkDic()->count(), 0u);
    EXPECT_EQ(ToolsData::instance()->getIDCount(fruit), 1);
    key(KeyPress::kDelete, 0, g.centreOf({5, 5})); // an empty cell: no step
    key('z', KeyPress::kCtrl);
    EXPECT_EQ(b->cellAt({2, 1})->getLinkDic()->count(), 3u);

    // Ctrl+S saves at once (after the rules); Page Down opens the next level, Page Up comes back.
    setTimes(50, 5, 15, 25);
    key('s', KeyPress::kCtrl);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"]["(1,1)"]["jg"]["type"], 101);
    EXPECT_FALSE(b->isUnsaved());
    key(KeyPress::kPageDown);
    step();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(ToolsData::instance()->getLv(), 2);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
    key(KeyPress::kPageUp);
    step();
    EXPECT_EQ(ToolsData::instance()->getLv(), 1);
    b = board();

    // A notch down over the tile palette shows later entries; up brings the first back.
    TableView* tiles = paletteOf("link")->getTableView();
    const Point over(tiles->getPosition().x + 30, tiles->getPosition().y + 300);
    const float start = tiles->getContentOffset().y;
    host().wheel(over, -2);
    step();
    EXPECT_GT(tiles->getContentOffset().y, start);
    host().wheel(over, 50);
    step();
    EXPECT_EQ(tiles->getContentOffset().y, start);
    host().wheel(g.centreOf({4, 4}), -2); // over the board: nothing scrolls
    EXPECT_EQ(tiles->getContentOffset().y, start);

    press(ToolsLayer::kHelp);
    ASSERT_NE(b->getQuestion(), nullptr);
    EXPECT_TRUE(logged("Ctrl+Z: undo"));
    key('z', KeyPress::kCtrl); // not while the panel is open
    EXPECT_EQ(b->cellAt({2, 1})->getLinkDic()->count(), 3u);
    host().backKey();
    step();
    EXPECT_EQ(b->getQuestion(), nullptr);
}

// Play plays the board as edited (unsaved) on the game's own board, without the guide on a level 1
// that has no guide flag; the back key, the Back button and any end of the play (what the results
// and the pause menu post) bring the board editor back as it was left, and the save is as before.
TEST_F(ToolsLayerTest, APlayTestRunsTheEditedBoardAndComesBackToIt) {
    openNewLevel();
    press(ToolsLayer::kPlay); // an empty board cannot be played
    EXPECT_FALSE(editor->isPlayTesting());
    EXPECT_TRUE(logged("editor alert"));
    placeFruit(4, {{1, 1}, {2, 1}});
    ToolsLayer* b = board();
    const Json::Value edited = b->record();
    const Json::Value saveBefore = GlobalData::instance()->getDataJsonValue();

    auto play = [&] {
        press(ToolsLayer::kPlay);
        ASSERT_TRUE(editor->isPlayTesting());
        auto* game = dynamic_cast<GameLayer*>(editor->getPlayTestBoard());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->tileOrder().size(), 2u);
        EXPECT_FALSE(LevelData::hasGuide(GlobalData::instance()->getGameJsonDic(), 1));
        stepSeconds(1.0);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"the back key", [this] { host().backKey(); }},
        {"the Back button",
         [this] {
             std::vector<BaseButton*> found;
             collect(editor, found);
             for (BaseButton* button : found)
                 if (button->getParent() && !dynamic_cast<ToolsLayer*>(button->getParent()) &&
                     centreOf(button).y < 60 && centreOf(button).x > 500)
                     tap(centreOf(button));
         }},
        {"the end of the play",
         [] { MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(0)); }},
    };
    for (const auto& [what, leave] : ways) {
        SCOPED_TRACE(what);
        play();
        leave();
        step(2);
        EXPECT_FALSE(editor->isPlayTesting());
        ASSERT_EQ(board(), b);
        EXPECT_EQ(b->record(), edited);
        EXPECT_TRUE(b->isUnsaved());
        EXPECT_TRUE(b->history().canUndo());
    }
    EXPECT_EQ(GlobalData::instance()->getDataJsonValue(), saveBefore);
    EXPECT_EQ(levelsText(), ""); // playing saves nothing
}
