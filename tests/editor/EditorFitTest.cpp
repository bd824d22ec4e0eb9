// The level editor on the shapes of today's phones, tablets and a wide window: the level list, the
// board editor and its save summary keep their controls inside the window, and a press at each
// button's centre in window pixels reaches that button. Entries of a scrolling list or palette
// count where their centre is in view.

#include "EditorSceneTest.h"

#include "support/ScreenCheck.h"

using namespace screencheck;

namespace {

// Two pairs on a level of 60 seconds: it passes the save's checks and the solver clears it.
const char* const kLevels = R"json({
  "link": {
    "content": {"1": {"(1,1)": {"id": 3, "image": "fruit_3.png", "type": 10},
                      "(2,1)": {"id": 3, "image": "fruit_3.png", "type": 10},
                      "(4,4)": {"id": 5, "image": "fruit_5.png", "type": 10},
                      "(5,4)": {"id": 5, "image": "fruit_5.png", "type": 10}}},
    "info": {"1": {"type": 1, "time": 60, "startime1": 10, "startime2": 20, "startime3": 30},
             "contentID": [1]}
  }
})json";

class EditorFitTest : public EditorSceneTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    EditorFitTest() : EditorSceneTest(GetParam().w, GetParam().h) {}

    /// Controls outside scrolling views lie inside the window; the live buttons whose centre is in
    /// the window answer a press there.
    void expectFits(tw::Node* root, const std::string& screen) {
        ASSERT_NE(root, nullptr) << screen;
        const tw::Rect win = window();
        for (tw::Node* n : controls(root)) {
            bool scrolled = false;
            for (tw::Node* p = n->getParent(); p && !scrolled; p = p->getParent())
                scrolled = dynamic_cast<tw::TableView*>(p) != nullptr;
            if (scrolled) continue;
            EXPECT_TRUE(covers(win, worldBox(n))) << screen << ": " << describe(n) << " leaves the window";
        }
        std::vector<BaseButton*> inView;
        for (BaseButton* b : liveButtons(root))
            if (win.containsPoint(hitCentre(b))) inView.push_back(b);
        expectButtonsAnswer(host(), inView, screen);
        step();
        screenshot(screen);
    }
};

TEST_P(EditorFitTest, ListBoardAndSummaryFitAndAnswer) {
    putLevels(kLevels);
    start();
    step(5);
    expectFits(list(), "editor-list");
    EXPECT_GE(liveButtons(list()).size(), 2u) << "level 1 and new";

    screencheck::click(host(), listButton("1"));
    step(5);
    ASSERT_NE(board(), nullptr) << "the board editor opens";
    expectFits(board(), "editor-board");
    EXPECT_GE(liveButtons(board()).size(), 20u) << "the bars, radios, time and star steps and palettes";

    screencheck::click(host(), boardButton(ToolsLayer::kSave));
    step(5);
    ToolsDialog* summary = nullptr;
    for (tw::Node* n : board()->getChildren())
        if (auto* d = dynamic_cast<ToolsDialog*>(n)) summary = d;
    ASSERT_NE(summary, nullptr) << "a board that passes opens the summary";
    expectFits(summary, "editor-summary");
    EXPECT_EQ(liveButtons(summary).size(), 3u) << "OK, Edit and Use suggested times";
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorFitTest, ::testing::ValuesIn(screenSizes()),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) { return sizeName(p.param); });

} // namespace
