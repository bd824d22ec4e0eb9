// The level file as the editor keeps it: its text made from pieces equals the whole document's
// styled text, a save rewrites only the lines of the level saved, the list's own edits (duplicate,
// delete, insert before, move) renumber through the one rule, and a write that fails says why.

#include "editor/EditorTestEnv.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "editor/LevelFileText.h"
#include "editor/LevelListEdit.h"
#include "editor/LevelSave.h"

#include <algorithm>
#include <sstream>

namespace {

using Op = LevelListEdit::Op;

// Level n holds one pair of fruit n at (n % 8 + 1, 1) and time 60 + n.
Json::Value levels(int count) {
    Json::Value doc;
    doc["link"]["info"]["contentID"] = Json::Value(Json::arrayValue);
    for (int n = 1; n <= count; ++n) {
        const std::string key = std::to_string(n);
        for (int c : {n % 7 + 1, n % 7 + 2}) {
            Json::Value& cell = doc["link"]["content"][key]["(" + std::to_string(c) + ",1)"];
            cell["id"] = n;
            cell["image"] = "fruit_" + key + ".png";
            cell["type"] = 10;
        }
        doc["link"]["info"][key]["time"] = 60 + n;
        doc["link"]["info"][key]["type"] = 1;
        doc["link"]["info"]["contentID"].append(n);
    }
    return doc;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

/// The lines of `after` that are not in a longest common line sequence with `before`: what a line
/// diff shows as added or changed.
std::vector<std::string> changedLines(const std::string& before, const std::string& after) {
    const std::vector<std::string> a = linesOf(before), b = linesOf(after);
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] =
                a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<std::string> out;
    std::size_t i = 0, j = 0;
    while (j < b.size()) {
        if (i < a.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (i < a.size() && common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            out.push_back(b[j++]);
        }
    }
    return out;
}

/// The time of each level in list order: which level stands where.
std::vector<int> times(const Json::Value& doc) {
    std::vector<int> out;
    for (int n = 1; n <= LevelListEdit::count(doc); ++n)
        out.push_back(JsonRead::intAt(doc, {"link", "info", std::to_string(n).c_str(), "time"}));
    return out;
}

class LevelFileTest : public editortest::EditorFilesTest {
protected:
    void SetUp() override {
        editortest::EditorFilesTest::SetUp();
        putTools();
    }
};

} // namespace

// The pieces join to exactly what the whole document's styled text is, whatever else it holds.
TEST_F(LevelFileTest, ThePiecesJoinToTheWholeStyledText) {
    Json::Value other = levels(3);
    other["link"]["content"]["note"] = "kept";
    other["link"]["info"]["2"] = Json::Value(Json::objectValue);
    other["link"]["extra"]["a"] = Json::Value(Json::arrayValue);
    other["version"] = 2;
    Json::Value noLevels;
    noLevels["link"] = Json::Value(Json::objectValue);
    for (const Json::Value& doc : {levels(12), other, noLevels, Json::Value(Json::objectValue)}) {
        LevelFileText text;
        EXPECT_EQ(text.text(doc), Data::styledText(doc));
        EXPECT_EQ(text.text(doc), Data::styledText(doc)) << "from the pieces kept";
    }
}

// A save of one level of a long file, in the editor's layout (tabs) and in the level tools' (three
// spaces): the file keeps its layout, and the lines that changed are that level's alone.
TEST_F(LevelFileTest, ASaveRewritesOnlyTheLinesOfTheLevelSaved) {
    for (const char* indent : {"\t", "   "}) {
        SCOPED_TRACE(indent[0] == '\t' ? "tabs" : "three spaces");
        ToolsData::Clean();
        auto layout = [indent](const Json::Value& doc) {
            LevelFileText text;
            text.setIndent(indent);
            return text.text(doc);
        };
        const std::string before = layout(levels(40));
        putLevels(before);
        ToolsData* store = ToolsData::instance();
        store->setLvAndIsNew(17, false);
        ASSERT_TRUE(LevelSave::saveLevel(store, {}, 1, 90, 10, 20, 30));
        store->drainWrites();
        const std::string after = levelsText();
        Json::Value expected = levels(40);
        expected["link"]["content"]["17"] = Json::Value(Json::objectValue);
        expected["link"]["info"]["17"]["time"] = 90;
        expected["link"]["info"]["17"]["startime1"] = 10;
        expected["link"]["info"]["17"]["startime2"] = 20;
        expected["link"]["info"]["17"]["startime3"] = 30;
        EXPECT_EQ(after, layout(expected));
        const std::vector<std::string> changed = changedLines(before, after);
        ASSERT_FALSE(changed.empty());
        for (const std::string& l : changed)
            EXPECT_TRUE(l.find("fruit_") == std::string::npos || l.find("fruit_17") != std::string::npos)
                << l;
        EXPECT_LT(changed.size(), 30u);
        // A second level saved adds only its own lines.
        store->setLvAndIsNew(3, false);
        ASSERT_TRUE(LevelSave::saveLevel(store, {}, 1, 70, 10, 20, 30));
        store->drainWrites();
        for (const std::string& l : changedLines(after, levelsText()))
            EXPECT_TRUE(l.find("fruit_") == std::string::npos || l.find("fruit_3.") != std::string::npos)
                << l;
    }
}

// The list's edits, each on levels 1..4 (times 61..64): where every level stands afterwards, the list
// dense, and where each level came from.
TEST_F(LevelFileTest, ListEditsRenumberThroughTheOneRule) {
    Json::Value fresh;
    fresh["time"] = 50;
    struct Case {
        const char* what;
        Op op;
        int lv;
        std::vector<int> times, from;
        int selected;
    };
    const Case cases[] = {
        {"duplicate 2", Op::Duplicate, 2, {61, 62, 62, 63, 64}, {1, 2, 0, 3, 4}, 3},
        {"delete 2", Op::Delete, 2, {61, 63, 64}, {1, 3, 4}, 2},
        {"delete the last", Op::Delete, 4, {61, 62, 63}, {1, 2, 3}, 3},
        {"insert before 1", Op::InsertBefore, 1, {50, 61, 62, 63, 64}, {0, 1, 2, 3, 4}, 1},
        {"insert at the end", Op::InsertBefore, 5, {61, 62, 63, 64, 50}, {1, 2, 3, 4, 0}, 5},
        {"move 3 up", Op::MoveUp, 3, {61, 63, 62, 64}, {1, 3, 2, 4}, 2},
        {"move 3 down", Op::MoveDown, 3, {61, 62, 64, 63}, {1, 2, 4, 3}, 4},
        {"move the first up", Op::MoveUp, 1, {61, 62, 63, 64}, {}, 1},
        {"move the last down", Op::MoveDown, 4, {61, 62, 63, 64}, {}, 4},
        {"delete a level not there", Op::Delete, 9, {61, 62, 63, 64}, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value doc = levels(4);
        std::vector<int> from;
        EXPECT_EQ(LevelListEdit::apply(doc, c.op, c.lv, from, fresh), !c.from.empty());
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(times(doc), c.times);
        Json::Value again = doc;
        EXPECT_EQ(LevelData::renumber(again), "") << "the list is 1..N";
        EXPECT_EQ(doc["link"]["content"].size(), c.times.size()) << "no content left unlisted";
        if (!from.empty()) {
            EXPECT_EQ(LevelListEdit::selectionAfter(c.op, c.lv, LevelListEdit::count(doc)), c.selected);
        }
    }
    // The only level deleted: an empty list, still an edit that is written.
    Json::Value one = levels(1);
    std::vector<int> none{7};
    EXPECT_TRUE(LevelListEdit::apply(one, Op::Delete, 1, none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(LevelListEdit::count(one), 0);
    // A copy of the tutorial level is not the tutorial.
    Json::Value doc = levels(2);
    doc["link"]["info"]["1"][LevelData::kGuideKey] = 1;
    std::vector<int> from;
    LevelListEdit::apply(doc, Op::Duplicate, 1, from);
    EXPECT_TRUE(doc["link"]["info"]["1"].isMember(LevelData::kGuideKey));
    EXPECT_FALSE(doc["link"]["info"]["2"].isMember(LevelData::kGuideKey));
}

// Through the store: a move and a save afterwards write the file as the document's styled text,
// the pieces following the levels to their new numbers, and the dictionary the screens read agrees.
TEST_F(LevelFileTest, TheStoreKeepsTextAndTreeInStepWithListEdits) {
    putLevels(Data::styledText(levels(6)));
    ToolsData* store = ToolsData::instance();
    auto edit = [store](Op op, int lv) {
        store->editList([&](Json::Value& doc) {
            std::vector<int> from;
            EXPECT_TRUE(LevelListEdit::apply(doc, op, lv, from));
            return from;
        });
    };
    edit(Op::MoveDown, 2);
    edit(Op::Delete, 5);
    store->queueWrite();
    store->drainWrites();
    Json::Value expected = levels(6);
    std::vector<int> from;
    LevelListEdit::apply(expected, Op::MoveDown, 2, from);
    LevelListEdit::apply(expected, Op::Delete, 5, from);
    EXPECT_EQ(levelsText(), Data::styledText(expected));
    EXPECT_EQ(times(expected), (std::vector<int>{61, 63, 62, 64, 66}));
    EXPECT_EQ(LevelData::contentIds(store->getDataJsonDic()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(LevelData::readInfo(store->getDataJsonDic(), 2).time, 63);
    EXPECT_EQ(LevelData::readCells(store->getDataJsonDic(), 5).at(0).tile.id, 6);
    EXPECT_EQ(LevelData::infoDic(store->getDataJsonDic(), 6), nullptr);
}
