// The editor's three screens as a designer sees them, in English and Chinese: the level list, the
// board editor with both palettes in use (the tile palette scrolled), and the save dialog with the
// solver's verdict. Each shot goes to the gallery folder (TW_GALLERY_DIR, else <build>/gallery) and
// is compared with the picture under tests/fixtures/editor (small differences allowed;
// TW_UPDATE_GOLDENS=1 writes them afresh).

#include "EditorSceneTest.h"
#include "support/GoldenShot.h"

#include "engine/platform/Backends.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"

#include <cstdlib>

namespace fs = std::filesystem;
using namespace tw;

namespace {

class EditorScreens : public EditorSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        device::setLanguageCode(GetParam());
    }

    /// Saves the frame as `name`_LANG.png in the gallery and compares it with its golden.
    void shot(const std::string& name) {
        step();
        goldenshot::shot(host(), name + "_" + GetParam() + ".png", fs::path(TW_TEST_DATA_DIR) / "editor");
    }
};

} // namespace

TEST_P(EditorScreens, ListBoardEditorAndDialog) {
    putLevels(R"json({"link": {
  "content": {"1": {"(3,3)": {"id": 7, "image": "fruit_7.png", "type": 10},
                    "(6,3)": {"id": 7, "image": "fruit_7.png", "type": 10}}},
  "info": {"1": {"type": 1, "time": 90, "startime1": 10, "startime2": 40, "startime3": 60},
           "contentID": [1, 2, 3, 4, 5, 6, 7]}}})json");
    start();
    ASSERT_NE(list(), nullptr);
    // The file's path differs from run to run; its label is checked elsewhere.
    list()->getFileLabel()->setVisible(false);
    shot("editor_list");

    openFromList("1");
    pick("link", 10, 2);
    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{1, 1}, {8, 1}, {4, 6}, {5, 6}})
        tapCell(c, r);
    pick("jiguan", 100, 100);
    tapCell(1, 1);
    tapCell(8, 1);
    pick("jiguan", 101, 101);
    tapCell(4, 6);
    pick("jiguan", 103, 103);
    tapCell(3, 3);
    pick("link", 1, 99); // the block, at the end of the scrolled tile palette
    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{4, 4}, {5, 4}}) tapCell(c, r);
    stepSeconds(1.0); // the palette's scroll comes to rest
    shot("editor_board");

    press(ToolsLayer::kSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getVerdictLabel()->getString(), text("check1"));
    shot("editor_dialog");
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorScreens, ::testing::Values("en", "zh"));
