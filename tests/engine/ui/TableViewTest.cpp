// The table view: cells on demand, offsets and their ends, drags against taps, stopping the
// motion from outside, clipping, and sharing touches with buttons inside cells.

#include "support/HeadlessFixture.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace tw;

namespace {

constexpr Color4B kEven{0, 200, 0, 255};
constexpr Color4B kOdd{0, 0, 200, 255};
const Rect kView(100, 200, 200, 300); // the table's place on screen
const Point kInView(200, 350);

// Counts the cells in existence, to see that cells out of view really go.
struct CountedCell : TableViewCell {
    static int alive;
    CountedCell() { ++alive; }
    ~CountedCell() override { --alive; }
};
int CountedCell::alive = 0;

// A button-like touch handler inside a cell: priority 0, not swallowing.
struct CellProbe : Layer {
    std::vector<std::string>* events = nullptr;
    bool init() override {
        if (!Layer::init()) return false;
        setSwallowsTouches(false);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        events->push_back("probe.began");
        return true;
    }
    void onTouchEnded(Touch*) override { events->push_back("probe.ended"); }
};

struct ProbeTable : TableView {
    std::vector<std::string>* events = nullptr;
    bool onTouchBegan(Touch* t) override {
        bool claimed = TableView::onTouchBegan(t);
        if (events) events->push_back(claimed ? "table.began" : "table.ignored");
        return claimed;
    }
};

struct Source : TableViewDataSource, TableViewDelegate {
    unsigned count = 100;
    Size cell{200, 50};
    bool reuse = false;
    std::vector<std::string>* probeEvents = nullptr; // set: every cell holds a CellProbe
    int created = 0, dequeued = 0, scrolls = 0;
    std::set<unsigned> asked;
    std::vector<unsigned> touched;

    Size cellSizeForTable(TableView*) override { return cell; }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        asked.insert(idx);
        TableViewCell* c = reuse ? table->dequeueCell() : nullptr;
        if (c) {
            ++dequeued;
            c->removeAllChildren();
        } else {
            c = createWith<CountedCell>();
            ++created;
        }
        c->addChild(LayerColor::create(idx % 2 ? kOdd : kEven, cell.width, cell.height));
        if (probeEvents) {
            auto* p = createWith<CellProbe>();
            p->events = probeEvents;
            c->addChild(p);
        }
        return c;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
    void scrollViewDidScroll(TableView*) override { ++scrolls; }
};

::testing::AssertionResult pixelIs(const Image& img, Point design, Color4B want) {
    int x = static_cast<int>(design.x), y = img.height - 1 - static_cast<int>(design.y);
    const uint8_t* p = img.pixel(x, y);
    if (std::abs(p[0] - want.r) > 2 || std::abs(p[1] - want.g) > 2 || std::abs(p[2] - want.b) > 2)
        return ::testing::AssertionFailure() << "(" << design.x << "," << design.y << ") is " << int(p[0])
                                             << "," << int(p[1]) << "," << int(p[2]);
    return ::testing::AssertionSuccess();
}

class TableViewTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        CountedCell::alive = 0;
    }
    TableView* makeTable(ScrollDirection dir = ScrollDirection::Vertical, bool reload = true) {
        table = TableView::create(&src, kView.size);
        table->setDirection(dir);
        table->setDelegate(&src);
        table->setPosition(kView.origin);
        if (reload) table->reloadData();
        addToScene(table);
        return table;
    }
    float offsetY() const { return table->getContentOffset().y; }
    // Down at `from`, one move per frame to `to`, up at `to`.
    void drag(Point from, Point to, int frames = 4) { host().drag(from, to, frames); }
    Image frame() {
        Image img;
        EXPECT_TRUE(host().lastFrame(img));
        return img;
    }

    Source src;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, OnlyCellsInViewExistAndTheViewClipsThem) {
    makeTable();
    // Cells fill from the bottom up and the list opens at its top: cells 94..99 are in view.
    EXPECT_FLOAT_EQ(table->minContainerOffset().y, 300 - 100 * 50);
    EXPECT_FLOAT_EQ(offsetY(), table->minContainerOffset().y);
    EXPECT_EQ(src.created, 6);
    EXPECT_EQ(table->liveCellCount(), 6u);
    EXPECT_EQ((std::set<unsigned>{94, 95, 96, 97, 98, 99}), src.asked);
    ASSERT_NE(table->cellAtIndex(99), nullptr);
    EXPECT_EQ(table->cellAtIndex(99)->getIdx(), 99u);
    EXPECT_EQ(table->cellAtIndex(93), nullptr);

    // Half a cell below the view: cell 93 comes in, and what hangs out of the view is not drawn.
    table->setContentOffset(Point(0, table->minContainerOffset().y + 25));
    EXPECT_GT(src.scrolls, 0);
    ASSERT_NE(table->cellAtIndex(93), nullptr);
    EXPECT_EQ(table->liveCellCount(), 7u);
    step();
    screenshot();
    Image img = frame();
    EXPECT_TRUE(pixelIs(img, Point(200, 210), kOdd));                  // cell 93, inside the view
    EXPECT_TRUE(pixelIs(img, Point(200, 190), Color4B{0, 0, 0, 255})); // its part below the view
    EXPECT_TRUE(pixelIs(img, Point(200, 490), kOdd));                  // cell 99 at the top, half out of view
    EXPECT_TRUE(pixelIs(img, Point(200, 510), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(img, Point(90, 300), Color4B{0, 0, 0, 255}));

    // The bottom end: cell 0 sits at the view's lower edge.
    table->setContentOffset(Point(0, 0));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 0));
    EXPECT_EQ(table->cellAtIndex(94), nullptr);
    step();
    EXPECT_TRUE(pixelIs(frame(), Point(200, 210), kEven));

    // Asking again for one cell replaces it.
    TableViewCell* before = table->cellAtIndex(2);
    table->updateCellAtIndex(2);
    EXPECT_NE(table->cellAtIndex(2), nullptr);
    EXPECT_NE(table->cellAtIndex(2), before);
}

TEST_F(TableViewTest, WithoutReloadTheFirstFrameLoadsTheCells) {
    struct Asking : Source {
        TableView** table = nullptr;
        bool sawTable = true;
        unsigned numberOfCellsInTableView(TableView* t) override {
            sawTable = sawTable && *table == t; // the creator already holds the table when asked
            return Source::numberOfCellsInTableView(t);
        }
    } asking;
    asking.table = &table;
    table = TableView::create(&asking, kView.size);
    table->setPosition(kView.origin);
    addToScene(table);
    EXPECT_EQ(table->liveCellCount(), 0u);
    step();
    EXPECT_TRUE(asking.sawTable);
    EXPECT_EQ(table->liveCellCount(), 6u);
    EXPECT_NE(table->cellAtIndex(99), nullptr);
    EXPECT_TRUE(pixelIs(frame(), Point(200, 490), kOdd));
}

TEST_F(TableViewTest, AnOffsetSetBeforeTheFirstLoadBuildsOnlyTheCellsThere) {
    makeTable(ScrollDirection::Vertical, false);
    table->setContentOffset(Point(0, -500)); // cells 10..15 in view
    EXPECT_EQ((std::set<unsigned>{10, 11, 12, 13, 14, 15}), src.asked) << "the top's cells were built first";
    EXPECT_FLOAT_EQ(offsetY(), -500);
    EXPECT_EQ(table->liveCellCount(), 6u);
}

TEST_F(TableViewTest, DraggingPastEitherEndStopsThereOrSpringsBack) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounceable" : "not bounceable");
        makeTable();
        table->setBounceable(bounce);
        const float top = table->minContainerOffset().y;

        // Finger down: the content would go below its top end.
        host().touchBegan(Point(200, 450));
        for (int i = 1; i <= 6; ++i) {
            step();
            host().touchMoved(Point(200, 450 - 25.f * i));
        }
        if (bounce) {
            EXPECT_LT(offsetY(), top - 20);
        } else {
            EXPECT_FLOAT_EQ(offsetY(), top);
        }
        host().touchEnded(Point(200, 300));
        stepSeconds(1.0);
        EXPECT_FLOAT_EQ(offsetY(), top);
        EXPECT_FALSE(table->isScrolling());

        // Finger up at the other end (offset 0): the content would go above its bottom end.
        table->setContentOffset(Point(0, 0));
        drag(Point(200, 250), Point(200, 450), 8);
        stepSeconds(1.0);
        EXPECT_FLOAT_EQ(offsetY(), 0);

        // A fling in the middle slows down and stays between the ends.
        table->setContentOffset(Point(0, -2000));
        drag(Point(200, 250), Point(200, 450), 8);
        float afterDrag = offsetY();
        EXPECT_TRUE(table->isScrolling());
        stepSeconds(2.0);
        EXPECT_FALSE(table->isScrolling());
        EXPECT_GT(offsetY(), afterDrag + 100);
        EXPECT_LE(offsetY(), 0);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, LiveCellsStayFewWhileScrollingThroughAHundred) {
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reusing cells" : "new cells");
        src = Source();
        src.reuse = reuse;
        makeTable();
        std::size_t maxLive = 0;
        int maxAlive = 0;
        for (int round = 0; round < 40 && offsetY() < 0; ++round) {
            host().touchBegan(Point(200, 220));
            for (int i = 1; i <= 20; ++i) {
                step();
                host().touchMoved(Point(200, 220 + 13.f * i));
                maxLive = std::max(maxLive, table->liveCellCount());
                maxAlive = std::max(maxAlive, CountedCell::alive);
            }
            host().touchEnded(Point(200, 480));
            for (int i = 0; i < 60; ++i) {
                step();
                maxLive = std::max(maxLive, table->liveCellCount());
                maxAlive = std::max(maxAlive, CountedCell::alive);
            }
        }
        EXPECT_FLOAT_EQ(offsetY(), 0);
        EXPECT_EQ(src.asked.size(), 100u); // every place was shown on the way
        EXPECT_LE(maxLive, 7u);            // at most 7 cells of 50 touch a 300 high view
        EXPECT_LE(maxAlive, 16);           // in view, plus a short reuse queue
        if (reuse) {
            EXPECT_LE(src.created, 9);
            EXPECT_GT(src.dequeued, 80);
        }
        table->removeFromParent();
        step();
    }
}

TEST_F(TableViewTest, OnlyATouchThatStaysPutIsACellTouch) {
    struct Case {
        Point move;
        bool touched;
    };
    const Case cases[] = {
        {{0, 0}, true},   {{3, 4}, true},    {{0, 25}, false},
        {{25, 0}, false}, {{0, -40}, false}, {{18, 18}, false},
    };
    makeTable();
    table->setContentOffset(Point(0, -2000)); // cells 40..45 in view; (200, 225) lies on cell 40
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "moved by " << c.move.x << "," << c.move.y);
        src.touched.clear();
        table->setContentOffset(Point(0, -2000));
        Point p(200, 225);
        host().touchBegan(p);
        step();
        host().touchMoved(p + c.move);
        // A drag along the list moves it with the finger.
        if (std::fabs(c.move.y) >= 25) {
            EXPECT_FLOAT_EQ(offsetY(), -2000 + c.move.y);
        }
        step();
        host().touchEnded(p + c.move);
        if (c.touched) {
            EXPECT_EQ(src.touched, std::vector<unsigned>{40});
        } else {
            EXPECT_TRUE(src.touched.empty());
        }
        stepSeconds(1.0);
    }
    // A jump of 25 points between down and up, with no move in between, is no tap either.
    src.touched.clear();
    host().touchBegan(Point(200, 225));
    host().touchEnded(Point(200, 250));
    EXPECT_TRUE(src.touched.empty());
    stepSeconds(1.0);
    // Outside the view the table takes no touch at all.
    host().tap(Point(50, 225));
    EXPECT_TRUE(src.touched.empty());
    // A tap that catches a moving list only stops it.
    drag(Point(200, 250), Point(200, 450), 8);
    ASSERT_TRUE(table->isScrolling());
    host().tap(Point(200, 300));
    EXPECT_TRUE(src.touched.empty());
    EXPECT_FALSE(table->isScrolling());
}

TEST_F(TableViewTest, StoppingTheContainerAndTheSchedulesFreezesTheMotion) {
    makeTable();
    table->setContentOffset(Point(0, -2000));
    drag(Point(200, 250), Point(200, 450), 8);
    step(3);
    ASSERT_TRUE(table->isScrolling());
    table->getContainer()->stopAllActions();
    table->unscheduleAllSelectors();
    float frozen = offsetY();
    step(30);
    EXPECT_FLOAT_EQ(offsetY(), frozen);
    EXPECT_FALSE(table->isScrolling());

    // An animated move lasts about 0.15 s and ends exactly on its target...
    table->setContentOffset(Point(0, -1000), true);
    step(5);
    EXPECT_GT(offsetY(), frozen);
    EXPECT_LT(offsetY(), -1000);
    step(6);
    EXPECT_FLOAT_EQ(offsetY(), -1000);
    EXPECT_NE(table->cellAtIndex(20), nullptr); // the cells followed it
    // ... and stops where it is when the container's actions are stopped.
    table->setContentOffset(Point(0, -3000), true);
    step(4);
    table->getContainer()->stopAllActions();
    frozen = offsetY();
    step(20);
    EXPECT_FLOAT_EQ(offsetY(), frozen);
    EXPECT_LT(frozen, -1000);
    EXPECT_GT(frozen, -3000);
}

TEST_F(TableViewTest, DirectionAndFillOrderPlaceCellZero) {
    struct Case {
        ScrollDirection dir;
        VerticalFillOrder order;
        Point startOffset; // the list opens at its start
        Point tap;         // on the first cell in view at the start
        unsigned tappedIdx;
    };
    const Case cases[] = {
        {ScrollDirection::Vertical, VerticalFillOrder::BottomUp, {0, -4700}, {200, 490}, 99},
        {ScrollDirection::Vertical, VerticalFillOrder::TopDown, {0, -4700}, {200, 490}, 0},
        {ScrollDirection::Horizontal, VerticalFillOrder::BottomUp, {0, 0}, {110, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        src = Source();
        src.cell = c.dir == ScrollDirection::Vertical ? Size(200, 50) : Size(40, 300);
        makeTable(c.dir, false);
        table->setVerticalFillOrder(c.order);
        table->reloadData();
        EXPECT_EQ(table->getContentOffset(),
                  c.dir == ScrollDirection::Vertical ? c.startOffset : Point(0, 0));
        host().tap(c.tap);
        EXPECT_EQ(src.touched, std::vector<unsigned>{c.tappedIdx});
        table->removeFromParent();
    }

    // A short list sits at the top of a vertical view and cannot be dragged away from there.
    src = Source();
    src.count = 3;
    makeTable();
    EXPECT_FLOAT_EQ(offsetY(), 150);
    table->setBounceable(false);
    drag(Point(200, 300), Point(200, 450));
    drag(Point(200, 450), Point(200, 250));
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(offsetY(), 150);
    host().tap(Point(200, 480));
    EXPECT_EQ(src.touched, std::vector<unsigned>{2}); // bottom-up: the last cell is the top one
}

TEST_F(TableViewTest, ButtonsInCellsAreAskedFirstAndStillGetTheTouch) {
    std::vector<std::string> events;
    src.probeEvents = &events;
    table = createWith<ProbeTable>(&src, kView.size);
    static_cast<ProbeTable*>(table)->events = &events;
    table->setDelegate(&src);
    table->setPosition(kView.origin);
    table->reloadData();
    addToScene(table);
    table->setContentOffset(Point(0, -2000)); // cells created while on the stage
    host().tap(Point(200, 225));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "probe.began"); // a probe registered after the table: asked first
    EXPECT_NE(std::find(events.begin(), events.end(), "table.began"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "probe.ended"), events.end());
    EXPECT_EQ(src.touched, std::vector<unsigned>{40});
    // Touch turned off in the middle of a touch: once on again, the table takes new touches.
    events.clear();
    src.touched.clear();
    host().touchBegan(Point(200, 225));
    table->setTouchEnabled(false);
    step();
    host().touchEnded(Point(200, 225));
    table->setTouchEnabled(true);
    host().tap(Point(200, 225));
    EXPECT_EQ(src.touched, std::vector<unsigned>{40});
    // A hidden table takes no touch.
    events.clear();
    src.touched.clear();
    table->setVisible(false);
    host().tap(Point(200, 225));
    EXPECT_NE(std::find(events.begin(), events.end(), "table.ignored"), events.end());
    EXPECT_TRUE(src.touched.empty());
}

} // namespace
