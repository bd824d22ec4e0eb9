/*
 * Checks the scrolling palettes from which the board editor picks tiles and mechanisms.
 * showTableView turns a section of the tools configuration into a list of entries and a table with
 * a button per entry; a tap posts that entry as the payload of a message, with the layer type
 * telling which palette it came from. Table cells are indexed from the bottom, so the first entry
 * sits in the cell with the highest index. The fixture supplies the counts shown on the buttons
 * from a map that tests can change at any time.
 */
#include "EditorWidgetTest.h"

#include "editor/SelectButton.h"
#include "editor/SelectLayer.h"
#include "editor/ToolsData.h"

#include "engine/base/Boxed.h"
#include "engine/base/ObjectArray.h"
#include "engine/director/Director.h"
#include "engine/ui/LabelTTF.h"

#include <map>

using namespace tw;

namespace {

constexpr const char* kMsg = "SelectLayerMsg";
// The height of one table cell; moving a tap point down by this much reaches the next entry.
constexpr float kCell = 85.f;

// The palettes as the board editor places them: 68 wide, the screen's height less 100.
class SelectLayerTest : public EditorWidgetTest {
protected:
    void SetUp() override {
        EditorWidgetTest::SetUp();
        Director* d = Director::instance();
        vs = d->getVisibleSize();
        vo = d->getVisibleOrigin();
        viewSize = Size(68, vs.height - 100);
        linkPos = vo;
        // The 6 moves the palette partly past the right edge: with an origin of 0 and a visible
        // width of 640, x is 578 and the 68 wide view ends at 646.
        jgPos = Point(vo.x + vs.width - 68 + 6, vo.y);
    }
    void TearDown() override {
        // ToolsData is shared by the whole process, so counts set in one test would otherwise
        // carry over into the next.
        ToolsData::Clean();
        EditorWidgetTest::TearDown();
    }
    /// A palette of `name` on the scene, counting with `counts` (missing ids count 0).
    SelectLayer* palette(const std::string& name, Point pos, Dictionary* tools = nullptr) {
        SelectLayer* l = SelectLayer::create();
        // The map is looked up at each call, so a later change to counts shows on the buttons
        // without creating the palette again.
        l->setIDCounter([this](int id) {
            auto it = counts.find(id);
            return it == counts.end() ? 0 : it->second;
        });
        if (tools)
            l->showTableView(viewSize, pos, name, tools);
        else
            l->showTableView(viewSize, pos, name);
        scene()->addChild(l);
        step();
        return l;
    }
    /// The button in cell `idx`, or null when the cell is empty or not loaded.
    static SelectButton* buttonIn(SelectLayer* l, unsigned idx) {
        // The table gives null for a cell that is not loaded, and a filler cell has no children.
        // Scroll a far entry into view and step before asking for it.
        TableViewCell* cell = l->getTableView()->cellAtIndex(idx);
        if (!cell || cell->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<SelectButton*>(cell->getChildren().at(0));
    }
    // A missing key and a value of another type both give the marker text, so a test fails with a
    // readable message instead of a crash. The entry itself must be a Dictionary.
    static std::string stringOf(Ref* entry, const char* key) {
        auto* s = dynamic_cast<BoxedString*>(static_cast<Dictionary*>(entry)->objectForKey(key));
        return s ? s->getValue() : std::string("<none>");
    }
    static int intOf(Ref* entry, const char* key) {
        auto* v = dynamic_cast<BoxedInt*>(static_cast<Dictionary*>(entry)->objectForKey(key));
        // The fallback is not 0, because 0 is a real type and id: the eraser has both.
        return v ? v->getValue() : -12345;
    }
    /// World centre of the top cell's button of a palette at `pos` before any scrolling.
    Point topButton(Point pos) const { return Point(pos.x + 32, pos.y + viewSize.height - kCell + 40); }

    /// A tools dictionary with one section "one" of a single entry.
    static Dictionary* oneEntryTools() {
        Dictionary* entry = Dictionary::create();
        entry->setObject(BoxedString::create("fruit_3.png"), "image");
        entry->setObject(BoxedInt::create(10), "type");
        entry->setObject(BoxedInt::create(3), "id");
        // A key that the tests do not otherwise use, to show that an entry is passed on whole.
        entry->setObject(BoxedString::create("kept"), "extra");
        Dictionary* content = Dictionary::create();
        content->setObject(entry, "fruit3");
        ObjectArray* ids = ObjectArray::create();
        ids->addObject(BoxedString::create("fruit3"));
        ids->addObject(BoxedString::create("missing")); // skipped with a log line
        Dictionary* info = Dictionary::create();
        info->setObject(BoxedInt::create(1), "type");
        info->setObject(ids, "contentID");
        Dictionary* section = Dictionary::create();
        section->setObject(info, "info");
        section->setObject(content, "content");
        Dictionary* tools = Dictionary::create();
        tools->setObject(section, "one");
        return tools;
    }

    Size vs, viewSize;
    Point vo, linkPos, jgPos;
    std::map<int, int> counts;
};

TEST_F(SelectLayerTest, TilePaletteListsTheLinkSectionInOrderTopDown) {
    SelectLayer* l = palette("link", linkPos);
    EXPECT_EQ(l->getLayerType(), 1);
    ASSERT_EQ(l->getEntries()->count(), 26u);
    EXPECT_EQ(l->numberOfCellsInTableView(l->getTableView()), 26u);
    EXPECT_EQ(stringOf(l->getEntries()->objectAtIndex(0), "image"), "tools/eraser.png");
    EXPECT_EQ(stringOf(l->getEntries()->objectAtIndex(1), "image"), "fruit_1.png");
    EXPECT_EQ(stringOf(l->getEntries()->objectAtIndex(25), "image"), "block.png");
    // The layer type is found on every entry, so whoever receives one can tell the palette without
    // asking the layer.
    for (Ref* e : *l->getEntries()) EXPECT_EQ(intOf(e, "layerType"), 1);

    // The list is taller than the view: it scrolls, and the top cell (index n - 1) shows entry 0.
    EXPECT_GT(26 * kCell, viewSize.height);
    // 26 cells of 85 make a container 2210 high.
    EXPECT_EQ(l->getTableView()->getContainerSize().height, 26 * kCell);
    SelectButton* top = buttonIn(l, 25);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getUserObject(), l->getEntries()->objectAtIndex(0));
    Point topWorld = top->convertToWorldSpace(Point(0, 0));
    // Without any scrolling the top cell touches the top edge of the view, so the list opens at
    // its first entry.
    EXPECT_FLOAT_EQ(topWorld.y, linkPos.y + viewSize.height - kCell);
    // The touch rect is the whole view in world coordinates and not the button's own area; this is
    // what keeps scrolled-out buttons from reacting.
    EXPECT_EQ(top->getTouchRect().origin, linkPos);
    EXPECT_EQ(top->getTouchRect().size, viewSize);

    // The bottom of the list is the last entry.
    l->getTableView()->setContentOffset(l->getTableView()->maxContainerOffset());
    // The step lets the table load the cells that have come into view; cell 0 is asked for only
    // after it.
    step();
    SelectButton* bottom = buttonIn(l, 0);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->getUserObject(), l->getEntries()->objectAtIndex(25));
}

TEST_F(SelectLayerTest, TappingAnEntryPostsItWithItsLayerType) {
    SelectLayer* l = palette("link", linkPos);
    // The tap lands 45 below the top edge of the view, which is 40 above the bottom of the top
    // cell.
    tap(topButton(linkPos));
    step();
    auto got = spy.payloads(kMsg);
    ASSERT_EQ(got.size(), 1u);
    // The same object and not a copy, so the receiver gets the palette's own entry.
    EXPECT_EQ(got[0], l->getEntries()->objectAtIndex(0));
    EXPECT_EQ(stringOf(got[0], "image"), "tools/eraser.png");
    EXPECT_EQ(intOf(got[0], "type"), 0);
    EXPECT_EQ(intOf(got[0], "id"), 0);
    EXPECT_EQ(intOf(got[0], "layerType"), 1);

    // The second entry from the top is fruit 1; the mechanism palette carries layer type 2.
    spy.clear();
    tap(topButton(linkPos) - Point(0, kCell));
    step();
    got = spy.payloads(kMsg);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(stringOf(got[0], "image"), "fruit_1.png");

    palette("jiguan", jgPos);
    // Cleared after the second palette is created, so that only the tap below is counted.
    spy.clear();
    tap(topButton(jgPos) - Point(0, kCell));
    step();
    got = spy.payloads(kMsg);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(stringOf(got[0], "image"), "cover_shell.png");
    EXPECT_EQ(intOf(got[0], "layerType"), 2);
}

TEST_F(SelectLayerTest, DraggingThePaletteChoosesNothing) {
    palette("link", linkPos);
    // The third entry from the top, which leaves room to drag both up and down inside the view.
    const Point from = topButton(linkPos) - Point(0, 2 * kCell);
    struct Case {
        const char* name;
        Point by;
        int chosen;
    } cases[] = {
        {"down 25", Point(0, -25), 0},
        {"up 40", Point(0, 40), 0},
        {"sideways 25", Point(25, 0), 0},
        {"still", Point(0, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        host().drag(from, from + c.by, 5);
        step(60); // let a scroll settle
        EXPECT_EQ(spy.count(kMsg), c.chosen);
    }
}

TEST_F(SelectLayerTest, AButtonScrolledOutOfTheViewIgnoresTouches) {
    SelectLayer* l = palette("link", linkPos);
    TableView* t = l->getTableView();
    t->setContentOffset(t->getContentOffset() + Point(0, 60)); // the top button now sticks out by 56
    step();
    SelectButton* top = buttonIn(l, 25);
    ASSERT_TRUE(top);
    const float viewTop = linkPos.y + viewSize.height;
    // The button is 81 high in a cell of 85, so its top edge starts 4 below the view's top.
    // Scrolling by 60 puts it 56 above, which leaves the tap at 20 above well inside the button.
    ASSERT_GT(top->convertToWorldSpace(Point(0, 81)).y, viewTop + 40);

    tap(Point(linkPos.x + 32, viewTop + 20)); // on the button, above the view
    step();
    EXPECT_EQ(spy.count(kMsg), 0);
    tap(Point(linkPos.x + 32, viewTop - 10)); // its part still inside the view
    step();
    auto got = spy.payloads(kMsg);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], top->getUserObject());
}

TEST_F(SelectLayerTest, OnlyPairedTilesOfTheTilePaletteCountAndCountsFollowEveryFrame) {
    counts[1] = 4;
    SelectLayer* link = palette("link", linkPos);
    SelectButton* eraser = buttonIn(link, 25);
    SelectButton* fruit1 = buttonIn(link, 24);
    ASSERT_TRUE(eraser && fruit1);
    // The eraser has type 0 and is not a tile that gets paired, so it carries no count.
    EXPECT_EQ(eraser->getCountLabel(), nullptr);
    ASSERT_TRUE(fruit1->getCountLabel());
    EXPECT_EQ(fruit1->getCountLabel()->getString(), "4");
    EXPECT_EQ(fruit1->getCountLabel()->getColor(), (Color3B{0, 255, 0}));
    // Centred on the button and 10 below its top edge, at y 71.
    EXPECT_EQ(fruit1->getCountLabel()->getPosition(), Point(32, 81 - 10));
    // Nothing announces the change; the label reads the counter again in the next frame.
    counts[1] = 6;
    step();
    EXPECT_EQ(fruit1->getCountLabel()->getString(), "6");

    link->getTableView()->setContentOffset(link->getTableView()->maxContainerOffset());
    step();
    SelectButton* block = buttonIn(link, 0);
    ASSERT_TRUE(block);
    EXPECT_EQ(intOf(block->getUserObject(), "type"), 1);
    // The block belongs to the tile palette too, but its type 1 is not paired, so the type decides
    // and not the palette alone.
    EXPECT_EQ(block->getCountLabel(), nullptr);

    SelectLayer* jg = palette("jiguan", jgPos);
    EXPECT_EQ(jg->getLayerType(), 2);
    ASSERT_EQ(jg->getEntries()->count(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        SelectButton* b = buttonIn(jg, i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getLayerType(), 2);
        EXPECT_EQ(b->getCountLabel(), nullptr);
    }
}

TEST_F(SelectLayerTest, CountsComeFromToolsDataByDefault) {
    SelectButton* b = SelectButton::create("fruit_2.png", false);
    ASSERT_TRUE(b);
    Dictionary* entry = Dictionary::create();
    entry->setObject(BoxedInt::create(10), "type");
    entry->setObject(BoxedInt::create(2), "id");
    // The entry is attached before the layer type is set, so the type and the id are known when
    // the count label is made.
    b->setUserObject(entry);
    ToolsData::instance()->setIDCount(2, 3);
    b->setLayerType(1);
    scene()->addChild(b);
    ASSERT_TRUE(b->getCountLabel());
    EXPECT_EQ(b->getCountLabel()->getString(), "3");
    // setIDCount adds to the count and does not replace it: 3 + 2 = 5.
    ToolsData::instance()->setIDCount(2, 2);
    step();
    EXPECT_EQ(b->getCountLabel()->getString(), "5");
}

TEST_F(SelectLayerTest, OneEntryShowsThreeCellsWithTheEntryOnTop) {
    Dictionary* tools = oneEntryTools();
    SelectLayer* l = palette("one", linkPos, tools);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& s) { return s.find("missing") != std::string::npos; }));
    // The section lists two ids, but "missing" has no content and is left out.
    ASSERT_EQ(l->getEntries()->count(), 1u);
    // The table has at least three cells. With one entry it goes into cell 2, the top one, and
    // cells 1 and 0 stay empty.
    EXPECT_EQ(l->numberOfCellsInTableView(l->getTableView()), 3u);
    SelectButton* top = buttonIn(l, 2);
    ASSERT_TRUE(top);
    EXPECT_EQ(buttonIn(l, 1), nullptr);
    EXPECT_EQ(buttonIn(l, 0), nullptr);

    tap(topButton(linkPos));
    step();
    auto got = spy.payloads(kMsg);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(stringOf(got[0], "extra"), "kept"); // configured keys travel with the entry
    EXPECT_EQ(intOf(got[0], "layerType"), 1);
}

TEST_F(SelectLayerTest, ShowingAgainReplacesTheTableAndAMissingSectionIsEmpty) {
    SelectLayer* l = palette("link", linkPos);
    TableView* first = l->getTableView();
    // Holding a reference keeps the replaced table alive, so its parent can still be read and its
    // address cannot be reused by the new table, which would upset the comparison below.
    RefPtr<TableView> keep(first);
    l->showTableView(viewSize, jgPos, "jiguan");
    step();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(l->getTableView(), first);
    EXPECT_EQ(l->getEntries()->count(), 5u);
    EXPECT_EQ(l->getLayerType(), 2);

    // An unknown section is no error: the palette becomes empty, keeps its three blank cells and
    // leaves a log line with the name.
    l->showTableView(viewSize, linkPos, "nothing");
    step();
    EXPECT_EQ(l->getEntries()->count(), 0u);
    EXPECT_EQ(l->numberOfCellsInTableView(l->getTableView()), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(buttonIn(l, i), nullptr);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& s) { return s.find("nothing") != std::string::npos; }));
}

TEST_F(SelectLayerTest, Screenshot) {
    // Set before the palettes are created, so the picture includes a count of one digit and one of
    // two.
    counts[1] = 2;
    counts[5] = 12;
    palette("link", linkPos);
    palette("jiguan", jgPos);
    step();
    expectGolden("editor/select_palettes.png");
}

} // namespace
