// The editor scene and its level list: pages of level buttons from the level file, the new-level
// button, opening a level one frame after the press, and the file's name and state on screen.

#include "EditorSceneTest.h"

#include "common/Messages.h"
#include "data/ResourcePacker.h"
#include "editor/LevelBar.h"

#include "engine/base/Boxed.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"

#include <sstream>

using namespace tw;

namespace {

std::string levelsWith(const std::vector<int>& ids) {
    std::ostringstream s;
    s << R"({"link": {"content": {}, "info": {"contentID": [)";
    for (std::size_t i = 0; i < ids.size(); ++i) s << (i ? ", " : "") << ids[i];
    s << "]}}}";
    return s.str();
}

class ToolsSceneTest : public EditorSceneTest {
protected:
    /// Drops the running editor and its store, as a fresh run would start.
    void restart() {
        if (editor) editor->removeFromParent();
        editor = nullptr;
        step();
        ToolsData::Clean();
    }
    /// "num" and "new" of every entry of the list, as "3" or "new 3".
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        ObjectArray* list = this->list()->getEntries();
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto* e = static_cast<Dictionary*>(list->objectAtIndex(i));
            const int num = static_cast<BoxedInt*>(e->objectForKey("num"))->getValue();
            const bool fresh = static_cast<BoxedBool*>(e->objectForKey("new"))->getValue();
            out.push_back((fresh ? "new " : "") + std::to_string(num));
        }
        return out;
    }
    /// Buttons of page `page` with their labels.
    std::vector<std::string> pageLabels(unsigned page) const {
        std::vector<std::string> out;
        TableViewCell* cell = list()->tableCellAtIndex(list()->getTableView(), page);
        std::vector<BaseButton*> found;
        collect(cell, found);
        for (BaseButton* b : found) out.push_back(static_cast<LabelTTF*>(b->getBtnName())->getString());
        return out;
    }
};

} // namespace

TEST_F(ToolsSceneTest, PagesOfThirtyButtonsWithTheNewLevelLast) {
    struct Case {
        const char* what;
        const char* file; // nullptr: no level file
        unsigned pages;
        std::string last;
    };
    std::vector<int> twentyNine, thirty;
    for (int i = 1; i <= 29; ++i) twentyNine.push_back(i);
    thirty = twentyNine;
    thirty.push_back(30);
    const std::string f29 = levelsWith(twentyNine), f30 = levelsWith(thirty), f31 = levelsWith({3, 1});
    const Case cases[] = {
        {"no file", nullptr, 1, "new 1"},
        {"no contentID", R"({"link": {"content": {}}})", 1, "new 1"},
        {"29 levels", f29.c_str(), 1, "new 30"},
        {"30 levels", f30.c_str(), 2, "new 31"},
        {"list [3, 1] renumbered in its order", f31.c_str(), 1, "new 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::filesystem::remove(levelsFile);
        if (c.file) putLevels(c.file);
        start();
        ASSERT_NE(list(), nullptr);
        EXPECT_EQ(list()->getPageCount(), c.pages);
        EXPECT_EQ(entries().back(), c.last);
    }
    // The last case: level 3 became 1 and level 1 became 2, said in one line on the list.
    EXPECT_EQ(pageLabels(0), (std::vector<std::string>{"1", "2", "new"}));
    ASSERT_NE(list()->getNoticeLabel(), nullptr);
    EXPECT_NE(list()->getNoticeLabel()->getString().find("3 -> 1, 1 -> 2"), std::string::npos);
    // 30 levels: the second page holds only "new".
    restart();
    putLevels(f30);
    start();
    EXPECT_EQ(pageLabels(0).size(), 30u);
    EXPECT_EQ(pageLabels(1), std::vector<std::string>{"new"});
}

// A press sets the current level; the board editor replaces the list on the next frame, once,
// for the last button pressed in that frame.
TEST_F(ToolsSceneTest, ALevelButtonOpensTheBoardEditorOneFrameLater) {
    putLevels(levelsWith({1, 2, 3}));
    start();
    BaseButton* two = listButton("2");
    BaseButton* three = listButton("3");
    ASSERT_TRUE(two && three);
    auto* bar = dynamic_cast<LevelBar*>(two->getParent());
    ASSERT_NE(bar, nullptr);
    bar->pressBtn(two);
    bar->pressBtn(three);
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0);
    EXPECT_NE(list(), nullptr);
    step();
    EXPECT_EQ(spy.count(msg::ChangeLayer), 1);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(ToolsData::instance()->getLv(), 3);
    EXPECT_FALSE(ToolsData::instance()->getIsNew());

    // By touch: home, then the new level.
    press(ToolsLayer::kHome);
    ASSERT_NE(list(), nullptr);
    openFromList("new");
    EXPECT_EQ(ToolsData::instance()->getLv(), 4);
    EXPECT_TRUE(ToolsData::instance()->getIsNew());

    // Any other code leaves the holder empty.
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(2));
    EXPECT_EQ(editor->getContentHolder()->getChildrenCount(), 0u);
}

// The list names the file; a file that does not parse is kept as FILE.bad and the list says the
// editor starts empty; a tools configuration without palettes gives empty palettes.
TEST_F(ToolsSceneTest, TheListNamesTheFileAndSaysWhenItCouldNotBeRead) {
    putLevels("{\"link\": {\"info\": ");
    start();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->getFileLabel()->getString(), text("list1") + levelsFile);
    ASSERT_NE(list()->getNoticeLabel(), nullptr);
    EXPECT_EQ(list()->getNoticeLabel()->getString(), text("list2"));
    EXPECT_EQ(entries(), std::vector<std::string>{"new 1"});
    std::ifstream bad(levelsFile + ToolsData::kBadLevelSuffix);
    EXPECT_TRUE(bad.good());
}

TEST_F(ToolsSceneTest, AConfigurationWithoutPalettesGivesEmptyPalettes) {
    // The packaged configuration without its two palette sections, in its packaged form.
    const std::string res = writableDir() + "res/";
    std::filesystem::create_directories(res + "tools");
    for (const auto& e : std::filesystem::recursive_directory_iterator(TW_RES_DIR)) {
        const auto rel = std::filesystem::relative(e.path(), TW_RES_DIR);
        if (e.is_directory())
            std::filesystem::create_directories(res + rel.string());
        else if (rel != "tools/tools_init.json")
            std::filesystem::copy_file(e.path(), res + rel.string());
    }
    std::vector<uint8_t> packed;
    std::string error;
    const std::string config = R"({"text": {"alert2": "none"}, "other": {"gametime": 30}})";
    ASSERT_TRUE(ResourcePacker::packBytes("tools/tools_init.json",
                                          std::vector<uint8_t>(config.begin(), config.end()), packed, error));
    std::ofstream(res + "tools/tools_init.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    FileUtils::instance().setResourceRoot(res);
    start();
    openFromList("new");
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(paletteOf("link")->getEntries()->count(), 0u);
    EXPECT_EQ(paletteOf("jiguan")->getEntries()->count(), 0u);
    tapCell(1, 1);
    press(ToolsLayer::kSave);
    EXPECT_EQ(alerts(), std::vector<std::string>{"none"});
}
