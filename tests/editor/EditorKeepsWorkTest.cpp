// Nothing a designer made is lost or overwritten: the level list read as the game reads it ("new"
// never opens an existing level), the unsaved marker and the Save / Discard / Cancel question on
// every way out of a changed level, placement written only with its level, and a level file
// changed on disk while the editor is open.

#include "EditorSceneTest.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"

#include "engine/director/Director.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace tw;

namespace {

constexpr int kFruit = 10;

// Levels 1 and 3 listed (level 2 deleted by hand), and level 7 unlisted.
const char* const kGap = R"json({
  "link": {
    "content": {"1": {"(1,1)": {"id": 3, "image": "fruit_3.png", "type": 10},
                      "(2,1)": {"id": 3, "image": "fruit_3.png", "type": 10}},
                "3": {"(1,1)": {"id": 4, "image": "fruit_4.png", "type": 10},
                      "(3,1)": {"id": 4, "image": "fruit_4.png", "type": 10},
                      "(5,1)": {"id": 5, "image": "fruit_5.png", "type": 10},
                      "(7,1)": {"id": 5, "image": "fruit_5.png", "type": 10}},
                "7": {"(1,1)": {"id": 6, "image": "fruit_6.png", "type": 10}}},
    "info": {"1": {"type": 1, "time": 60, "startime1": 10, "startime2": 20, "startime3": 30},
             "3": {"type": 1, "time": 50, "startime1": 10, "startime2": 20, "startime3": 30},
             "contentID": [1, 3]}
  }
})json";

class EditorKeepsWorkTest : public EditorSceneTest {
protected:
    bool unsavedShown() const {
        Node* marker = board()->getChildByTag(ToolsLayer::kUnsavedTag);
        return marker && marker->isVisible();
    }
    /// Star times 0, 1, 2 on a new level (they start at 0, 0, 0, which the save refuses).
    void risingStars() {
        press(ToolsLayer::kStar1Down + 3);
        press(ToolsLayer::kStar1Down + 5);
        press(ToolsLayer::kStar1Down + 5);
    }
    void placePair(int id, int col, int row) {
        pick("link", kFruit, id);
        tapCell(col, row);
        tapCell(col + 1, row);
    }
    /// Steps until `done` or about `seconds` of frames.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) step();
        return done();
    }
    /// Changes the file behind the editor's back, with a modification time of its own.
    void editOnDisk(const std::function<void(Json::Value&)>& change) {
        Json::Value v = levelsOnDisk();
        change(v);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        putLevels(Data::styledText(v));
        std::filesystem::last_write_time(levelsFile, std::filesystem::file_time_type::clock::now() +
                                                         std::chrono::seconds(2));
    }
};

} // namespace

// A list with a gap reads as the game reads it: [1, 3] is levels 1 and 2 (the old 3), the unlisted
// 7 is left out, and "new" is level 3, empty, never the old level 3; Next from the last level opens
// it too. The list says so in one line and the old file is kept beside.
TEST_F(EditorKeepsWorkTest, AGapInTheListIsRenumberedAndNewIsNeverAnExistingLevel) {
    putLevels(kGap);
    start();
    ASSERT_NE(list()->getNoticeLabel(), nullptr);
    EXPECT_NE(list()->getNoticeLabel()->getString().find("3 -> 2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(levelsFile + ToolsData::kRenumberedSuffix));
    EXPECT_EQ(listButton("3"), nullptr);
    openFromList("new");
    EXPECT_EQ(ToolsData::instance()->getLv(), 3);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());
    EXPECT_EQ(board()->getPictureLayer()->getChildrenCount(), 0u);

    press(ToolsLayer::kHome);
    openFromList("2");
    EXPECT_EQ(board()->getPictureLayer()->getChildrenCount(), 4u) << "the old level 3";
    press(ToolsLayer::kNext);
    EXPECT_EQ(ToolsData::instance()->getLv(), 3);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());

    // A new level saved is level 3; the old content is all still there under its new number.
    placePair(1, 1, 1);
    risingStars();
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    const Json::Value v = levelsOnDisk();
    Json::Value again = v;
    EXPECT_EQ(LevelData::renumber(again), "") << "the file is 1..N";
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 3u);
    EXPECT_EQ(v["link"]["content"]["2"].size(), 4u);
    EXPECT_EQ(v["link"]["content"]["3"].size(), 2u);
}

// Every way out of a changed level asks first: Cancel stays, Discard leaves without writing, Save
// writes and leaves. The marker shows while the level differs from its saved state.
TEST_F(EditorKeepsWorkTest, LeavingAChangedLevelAsksSaveDiscardOrCancel) {
    start();
    openFromList("new");
    EXPECT_FALSE(unsavedShown());
    press(ToolsLayer::kHome);
    EXPECT_NE(list(), nullptr) << "an untouched level leaves at once";
    openFromList("new");

    placePair(1, 1, 1);
    risingStars();
    EXPECT_TRUE(unsavedShown());
    struct Way {
        const char* what;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"List", [this] { press(ToolsLayer::kHome); }},
        {"Escape",
         [this] {
             backKey();
             step();
         }},
        {"the window's close", [this] { EXPECT_FALSE(Director::instance()->mayClose()); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        w.leave();
        ASSERT_NE(question(), nullptr);
        EXPECT_EQ(question()->getAnswerCount(), 3);
        answer(2); // Cancel
        ASSERT_NE(board(), nullptr);
        EXPECT_TRUE(unsavedShown());
        EXPECT_FALSE(Director::instance()->isEnding());
    }
    // Escape on the question is Cancel too.
    press(ToolsLayer::kHome);
    backKey();
    step();
    EXPECT_EQ(question(), nullptr);
    ASSERT_NE(board(), nullptr);

    // Save from the question: written, then the list.
    press(ToolsLayer::kHome);
    answer(0);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 2u);

    // Next on a changed level, Discard: nothing written, the next level opens.
    openFromList("1");
    EXPECT_FALSE(unsavedShown());
    placePair(2, 1, 3);
    const std::string before = levelsText();
    press(ToolsLayer::kNext);
    answer(1);
    EXPECT_EQ(ToolsData::instance()->getLv(), 2);
    EXPECT_EQ(levelsText(), before);

    // Prev on a changed level; the window's close with Discard ends the run.
    press(ToolsLayer::kFixed);
    EXPECT_TRUE(unsavedShown()) << "placement is an edit";
    press(ToolsLayer::kPrevious);
    answer(1);
    EXPECT_EQ(ToolsData::instance()->getLv(), 1);
    EXPECT_EQ(levelsText(), before) << "no stray info for a level never saved";
    EXPECT_FALSE(levelsOnDisk()["link"]["info"].isMember("2"));
    placePair(2, 1, 3);
    EXPECT_FALSE(Director::instance()->mayClose());
    answer(1);
    EXPECT_TRUE(Director::instance()->isEnding());
}

// Undoing an edit by hand clears the marker: it follows the level, not the taps.
TEST_F(EditorKeepsWorkTest, TheMarkerFollowsTheLevelNotTheTaps) {
    start();
    openFromList("new");
    placePair(1, 1, 1);
    risingStars();
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_FALSE(unsavedShown());
    pick("link", 0, 0);
    tapCell(1, 1);
    EXPECT_TRUE(unsavedShown());
    pick("link", kFruit, 1);
    tapCell(1, 1);
    EXPECT_FALSE(unsavedShown());
}

// The file changed on disk while the editor had it open (a level added by hand): the editor asks;
// Reload keeps the board's edit and the next save keeps the hand-made level; Overwrite replaces it.
TEST_F(EditorKeepsWorkTest, AFileChangedOnDiskIsNeverOverwrittenSilently) {
    start();
    openFromList("new");
    placePair(1, 1, 1);
    risingStars();
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);

    editOnDisk([](Json::Value& doc) {
        doc["link"]["content"]["2"]["(4,4)"] = doc["link"]["content"]["1"]["(1,1)"];
        doc["link"]["content"]["2"]["(5,4)"] = doc["link"]["content"]["1"]["(1,1)"];
        doc["link"]["info"]["2"]["time"] = 40;
        doc["link"]["info"]["contentID"].append(2);
    });
    placePair(2, 1, 2);
    ASSERT_TRUE(stepUntil([this] { return question() != nullptr; }, 3)) << "the watch asks";
    answer(1); // Reload
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(ToolsData::instance()->changedOnDisk());
    EXPECT_TRUE(unsavedShown()) << "the board's edit is kept";
    EXPECT_EQ(board()->getPictureLayer()->getChildrenCount(), 4u);
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    Json::Value v = levelsOnDisk();
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 2u);
    EXPECT_EQ(v["link"]["content"]["2"].size(), 2u) << "the hand-made level 2 is kept";
    EXPECT_EQ(v["link"]["content"]["1"].size(), 4u);

    // Changed again, then a save: the save asks instead of writing; Overwrite, and it writes.
    editOnDisk([](Json::Value& doc) { doc["link"]["info"]["2"]["time"] = 41; });
    placePair(3, 1, 3);
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 4u) << "nothing written yet";
    answer(0); // Overwrite
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    EXPECT_EQ(levelsOnDisk()["link"]["content"]["1"].size(), 6u);
}

// A file that did not exist says so on the list only until a save makes it.
TEST_F(EditorKeepsWorkTest, TheNewFileNoticeGoesOnceTheFirstSaveMadeTheFile) {
    start();
    ASSERT_NE(list()->getNoticeLabel(), nullptr);
    EXPECT_EQ(list()->getNoticeLabel()->getString(), text("list3"));
    openFromList("new");
    placePair(1, 1, 1);
    risingStars();
    press(ToolsLayer::kSave);
    dialogButton(ToolsDialog::kConfirm);
    press(ToolsLayer::kHome);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->getNoticeLabel(), nullptr);
}
