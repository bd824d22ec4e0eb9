#pragma once
// Shared fixture of the editor's screen tests: the editor scene on the headless host with the
// build's packaged resources and tools configuration, a level file of the test's own (as
// --levels FILE names it), the level tools' solver answering at once, and helpers that act as a
// designer does: by touches on cells, palette entries and buttons.

#include "EditorWidgetTest.h"

#include "LevelReport.h"
#include "data/Data.h"
#include "editor/EditorAsk.h"
#include "editor/EditorNotice.h"
#include "editor/LevelCheck.h"
#include "editor/LongTouchBtn.h"
#include "editor/RadioButton.h"
#include "editor/SelectButton.h"
#include "editor/SelectLayer.h"
#include "editor/ToolsData.h"
#include "editor/ToolsDialog.h"
#include "editor/ToolsFrontLayer.h"
#include "editor/ToolsLayer.h"
#include "editor/ToolsScene.h"
#include "editor/TouchSprite.h"

#include "engine/base/Dictionary.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

class EditorSceneTest : public EditorWidgetTest {
protected:
    explicit EditorSceneTest(int pixelWidth = 640, int pixelHeight = 960)
        : EditorWidgetTest(pixelWidth, pixelHeight) {}
    void SetUp() override {
        EditorWidgetTest::SetUp();
        ToolsData::Clean();
        levelsFile = writableDir() + "mine.json";
        ToolsData::setLevelFile(levelsFile);
        leveltools::LevelReport::installInEditor();
        LevelCheck::setSynchronous(true);
        LevelFileWriter::setSynchronous(true);
        oldBox = tw::setMessageBoxHandler(
            [this](const std::string& text, const std::string& title) { boxes.emplace_back(text, title); });
    }
    void TearDown() override {
        tw::setMessageBoxHandler(oldBox);
        tw::Director::instance()->reset();
        ToolsData::Clean();
        ToolsData::setLevelFile("");
        LevelCheck::setChecker({});
        LevelCheck::setSynchronous(false);
        LevelFileWriter::setSynchronous(false);
        EditorWidgetTest::TearDown();
    }

    /// The level file before the editor starts.
    void putLevels(const std::string& text) { std::ofstream(levelsFile, std::ios::binary) << text; }
    std::string levelsText() const {
        std::ifstream in(levelsFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    Json::Value levelsOnDisk() const {
        Json::Value v;
        EXPECT_TRUE(Data::parseJsonText(levelsText(), v));
        return v;
    }

    /// Starts the editor on its level list.
    void start() {
        editor = ToolsScene::create();
        ASSERT_NE(editor, nullptr);
        addToScene(editor);
        step();
    }
    tw::Node* screen() const {
        tw::Node* holder = editor->getContentHolder();
        return holder->getChildrenCount() ? holder->getChildren().at(0) : nullptr;
    }
    ToolsFrontLayer* list() const { return dynamic_cast<ToolsFrontLayer*>(screen()); }
    ToolsLayer* board() const { return dynamic_cast<ToolsLayer*>(screen()); }

    /// World centre of a node.
    static tw::Point centreOf(tw::Node* n) {
        const tw::Size s = n->getContentSize();
        return n->convertToWorldSpace(tw::Point(s.width * 0.5f, s.height * 0.5f));
    }
    /// The list's button labelled `label` on the page shown.
    BaseButton* listButton(const std::string& label) const {
        std::vector<BaseButton*> found;
        collect(list(), found);
        for (BaseButton* b : found) {
            auto* name = dynamic_cast<tw::LabelTTF*>(b->getBtnName());
            if (name && name->getString() == label) return b;
        }
        return nullptr;
    }
    /// Taps the list button `label` and lets the board editor open.
    void openFromList(const std::string& label) {
        BaseButton* b = listButton(label);
        ASSERT_NE(b, nullptr) << label;
        tap(centreOf(b));
        step(2);
        ASSERT_NE(board(), nullptr);
    }

    /// The board editor's button of `id`: the step button, or the held one when `held`.
    BaseButton* boardButton(int id, bool held = false) const {
        for (tw::Node* n : board()->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(n);
            if (!b || b->getID() != id) continue;
            if ((dynamic_cast<LongTouchBtn*>(b) != nullptr) == held) return b;
        }
        return nullptr;
    }
    void press(int id) {
        BaseButton* b = boardButton(id);
        ASSERT_NE(b, nullptr) << id;
        tap(centreOf(b));
        step();
    }
    /// Holds the fast button of `id` for `frames` frames.
    void hold(int id, int frames) {
        BaseButton* b = boardButton(id, true);
        ASSERT_NE(b, nullptr) << id;
        const tw::Point at = centreOf(b);
        host().touchBegan(at);
        step(frames);
        host().touchEnded(at);
        step();
    }
    /// Taps the cell (col, row) of the board.
    void tapCell(int col, int row) {
        tap(board()->getGrid().centreOf(CellPos(col, row)));
        step();
    }
    /// Taps the palette entry of `section` ("link", "jiguan") whose "type" and "id" match, scrolling
    /// the palette when the entry lies below its window.
    void pick(const std::string& section, int type, int id) {
        SelectLayer* palette = paletteOf(section);
        ASSERT_NE(palette, nullptr);
        const int wanted = entryIndex(palette, type, id);
        ASSERT_GE(wanted, 0) << "no palette entry " << type << "/" << id << " in " << section;
        for (int attempt = 0; attempt < 6; ++attempt) {
            // The entries the window shows now: tap the one, or drag the list toward it.
            int lowest = 1 << 30, highest = -1;
            for (int e = 0; e < static_cast<int>(palette->getEntries()->count()); ++e) {
                SelectButton* b = entryButton(palette, e);
                if (!b || !inView(b)) continue;
                if (e == wanted) {
                    tap(centreOf(b));
                    step();
                    return;
                }
                lowest = std::min(lowest, e);
                highest = std::max(highest, e);
            }
            const float x = palette->getTableView()->getPosition().x + 30;
            if (wanted > highest)
                host().drag(tw::Point(x, 200), tw::Point(x, 600), 8);
            else
                host().drag(tw::Point(x, 600), tw::Point(x, 200), 8);
            step(60);
        }
        FAIL() << "palette entry " << type << "/" << id << " never came into view";
    }
    static bool inView(SelectButton* b) {
        const tw::Point at = centreOf(b);
        const tw::Rect& view = b->getTouchRect();
        return at.y > view.origin.y + 40 && at.y < view.origin.y + view.size.height - 40;
    }
    static int entryIndex(SelectLayer* palette, int type, int id) {
        tw::ObjectArray* entries = palette->getEntries();
        for (std::size_t e = 0; e < entries->count(); ++e) {
            auto* entry = static_cast<tw::Dictionary*>(entries->objectAtIndex(e));
            auto* t = dynamic_cast<tw::BoxedInt*>(entry->objectForKey("type"));
            auto* i = dynamic_cast<tw::BoxedInt*>(entry->objectForKey("id"));
            if (t && i && t->getValue() == type && i->getValue() == id) return static_cast<int>(e);
        }
        return -1;
    }
    /// The loaded button of palette entry `e`, or null.
    static SelectButton* entryButton(SelectLayer* palette, int e) {
        std::vector<BaseButton*> found;
        collect(palette, found);
        tw::Ref* entry = palette->getEntries()->objectAtIndex(static_cast<std::size_t>(e));
        for (BaseButton* b : found)
            if (b->getUserObject() == entry) return dynamic_cast<SelectButton*>(b);
        return nullptr;
    }
    SelectLayer* paletteOf(const std::string& section) const {
        int n = 0;
        for (tw::Node* child : board()->getChildren())
            if (auto* p = dynamic_cast<SelectLayer*>(child)) {
                if ((section == "link" && n == 0) || (section == "jiguan" && n == 1)) return p;
                ++n;
            }
        return nullptr;
    }
    static SelectButton* entryButton(SelectLayer* palette, int type, int id) {
        const int e = entryIndex(palette, type, id);
        return e < 0 ? nullptr : entryButton(palette, e);
    }
    static void collect(tw::Node* n, std::vector<BaseButton*>& out) {
        if (!n) return;
        if (auto* b = dynamic_cast<BaseButton*>(n)) out.push_back(b);
        for (tw::Node* c : n->getChildren()) collect(c, out);
    }

    /// Texts of the floating alerts on the board editor, oldest first.
    std::vector<std::string> alerts() const {
        std::vector<std::string> out;
        for (tw::Node* n : board()->getChildren())
            if (auto* l = dynamic_cast<tw::LabelTTF*>(n); l && n->getZOrder() == ToolsLayer::kAlertZ)
                out.push_back(l->getString());
        return out;
    }
    ToolsDialog* dialog() const {
        for (tw::Node* n : board()->getChildren())
            if (auto* d = dynamic_cast<ToolsDialog*>(n)) return d;
        return nullptr;
    }
    /// Taps a button of the open dialog.
    void dialogButton(int id) {
        ToolsDialog* d = dialog();
        ASSERT_NE(d, nullptr);
        std::vector<BaseButton*> found;
        collect(d, found);
        for (BaseButton* b : found)
            if (b->getID() == id) {
                tap(centreOf(b));
                step();
                return;
            }
        FAIL() << "no dialog button " << id;
    }
    /// The open question of the board editor or the list, or null.
    EditorAsk* question() const {
        if (board()) return board()->getQuestion();
        return list() ? tw::findNode<EditorAsk>(list()) : nullptr;
    }
    /// Taps answer `choice` of the open question.
    void answer(int choice) {
        EditorAsk* q = question();
        ASSERT_NE(q, nullptr);
        step(); // a hand needs a frame to reach the question's buttons
        std::vector<BaseButton*> found;
        collect(q, found);
        for (BaseButton* b : found)
            if (b->getID() == choice) {
                tap(centreOf(b));
                step(2);
                return;
            }
        FAIL() << "no answer " << choice;
    }
    /// Reset, answered "Empty".
    void resetBoard() {
        press(ToolsLayer::kReset);
        answer(0);
        ASSERT_EQ(question(), nullptr);
    }
    /// Cells marked on the board (an alert's or a verdict's).
    int highlighted() const {
        int n = 0;
        for (tw::Node* c : board()->getChildren()) n += c->getTag() == ToolsLayer::kHighlightTag;
        return n;
    }
    std::string text(const char* key) const { return ToolsData::instance()->getText(key); }

    std::string levelsFile;
    ToolsScene* editor = nullptr;
    std::vector<std::pair<std::string, std::string>> boxes;
    tw::MessageBoxHandler oldBox;
};
