/*
 * Drives board cells with simulated touches and checks their tint, the message they post and their
 * registration for touches. The fixture lays three cells in a row under one board node, and the
 * tests touch them by world position through the host. Results are read from the cells' colours
 * and from the message spy, whose record adds up until it is cleared.
 */
#include "EditorWidgetTest.h"

#include "editor/TouchSprite.h"

#include "engine/director/Director.h"
#include "engine/platform/TouchDispatcher.h"

using namespace tw;

namespace {

constexpr const char* kMsg = "TouchSpriteMsg";
const Color3B kRed{255, 0, 0};

// A row of three 64 x 81 cells inside a board node at (100, 200): centres at x 132, 196, 260
// (world), y 240.5, so the row spans x 100..292, y 200..281.
class TouchSpriteTest : public EditorWidgetTest {
protected:
    void SetUp() override {
        EditorWidgetTest::SetUp();
        board = Node::create();
        board->setPosition(Point(100, 200));
        scene()->addChild(board);
        for (int i = 0; i < 3; ++i) {
            TouchSprite* s = TouchSprite::create();
            ASSERT_TRUE(s);
            // With the anchor at the lower-left corner, the position is the cell's corner, so cell
            // i starts at world x 100 + 64 * i and neighbours share an edge.
            s->setAnchorPoint(Point(0, 0));
            s->setPosition(Point(64.f * i, 0));
            s->setCell(CellPos::fromGnp(11 + i));
            board->addChild(s);
            cells.push_back(s);
        }
        step();
    }
    // Cell 1 gives (196, 240), half a unit below the true centre and well inside the cell.
    Point centreOf(int i) const { return Point(100 + 64.f * i + 32, 240); }
    int whiteCells() const {
        int n = 0;
        for (auto* c : cells) n += c->getColor() == colors::white;
        return n;
    }

    Node* board = nullptr;
    std::vector<TouchSprite*> cells;
};

TEST_F(TouchSpriteTest, FreshCellHasNoNumberAndEmptyOwnedDictionaries) {
    TouchSprite* s = TouchSprite::create();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getCell(), CellPos(-1, -1));
    ASSERT_TRUE(s->getLinkDic() && s->getjgDic());
    EXPECT_NE(s->getLinkDic(), s->getjgDic());
    EXPECT_EQ(s->getLinkDic()->count(), 0u);
    EXPECT_EQ(s->getjgDic()->count(), 0u);
    EXPECT_EQ(s->getContentSize().width, 64.f);
    EXPECT_EQ(s->getContentSize().height, 81.f);
}

TEST_F(TouchSpriteTest, TouchOnACellTintsOnlyThatCellAndPostsIt) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Clearing first makes the count of one below cover this pass alone.
        spy.clear();
        host().touchBegan(centreOf(i));
        auto got = spy.payloads(kMsg);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], cells[i]);
        EXPECT_EQ(static_cast<TouchSprite*>(got[0])->getCell(), CellPos::fromGnp(11 + i));
        EXPECT_EQ(cells[i]->getColor(), kRed);
        EXPECT_EQ(whiteCells(), 2);
        host().touchEnded(centreOf(i));
        EXPECT_EQ(whiteCells(), 3);
        step();
    }
}

TEST_F(TouchSpriteTest, EveryCellTurnsWhiteWhereverTheTouchEnds) {
    host().touchBegan(centreOf(1));
    host().touchMoved(Point(500, 800));
    EXPECT_EQ(cells[1]->getColor(), kRed); // moving changes nothing
    host().touchEnded(Point(500, 800));
    EXPECT_EQ(whiteCells(), 3);
}

TEST_F(TouchSpriteTest, TouchOutsideEveryCellPostsNothing) {
    // The first four points lie one unit beyond the left, right, lower and upper edges of the row;
    // the last is far away.
    const Point outside[] = {Point(99, 240), Point(293, 240), Point(200, 199), Point(200, 282),
                             Point(500, 800)};
    for (const Point& p : outside) {
        // Packs both coordinates into one number for the failure trace: (99, 240) shows as 99240.
        SCOPED_TRACE(p.x * 1000 + p.y);
        host().touchBegan(p);
        EXPECT_EQ(whiteCells(), 3);
        host().touchEnded(p);
        EXPECT_EQ(whiteCells(), 3);
        step();
    }
    EXPECT_EQ(spy.count(kMsg), 0);
}

TEST_F(TouchSpriteTest, OnlyCellsOnTheStageListen) {
    TouchDispatcher* td = Director::instance()->getTouchDispatcher();
    TouchSprite* loose = TouchSprite::create();
    ASSERT_TRUE(loose);
    EXPECT_FALSE(td->isRegistered(loose));
    EXPECT_TRUE(td->isRegistered(cells[0]));
    // Holds a reference so that the cell outlives its removal from the board; without it the
    // checks below could use a dangling pointer.
    RefPtr<TouchSprite> keep(cells[0]);
    cells[0]->removeFromParent();
    step();
    EXPECT_FALSE(td->isRegistered(cells[0]));
    host().touchBegan(centreOf(0));
    host().touchEnded(centreOf(0));
    EXPECT_EQ(spy.count(kMsg), 0);
}

} // namespace
