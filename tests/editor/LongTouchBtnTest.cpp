/*
 * Checks a button that repeats its action while it is held. The fixture puts one button on the
 * scene and sends touches through the host; each step is a frame, and each callback adds an id to
 * the target, so the number of ids is the number of repeats. A press only starts the hold, the
 * frames that follow do the firing, and the release ends it. The other tests cover where a hold
 * may start and that it can start again.
 */
#include "EditorWidgetTest.h"

#include "editor/LongTouchBtn.h"

using namespace tw;

namespace {

constexpr const char* kSound = "BASE_BUTTON_SOUND_EFFECT";
// A 100 x 60 button centred on C: x 150..250, y 270..330.
constexpr Point C(200, 300);

class LongTouchBtnTest : public EditorWidgetTest {
protected:
    void SetUp() override {
        EditorWidgetTest::SetUp();
        ASSERT_TRUE(addFrame("long.png", 100, 60, 200));
        btn = LongTouchBtn::create("long.png", true);
        ASSERT_TRUE(btn);
        btn->setID(5);
        btn->setPosition(C);
        btn->setTouchEvent(&target, &ClickTarget::pressBtn);
        scene()->addChild(btn);
        step();
    }
    int fired() const { return static_cast<int>(target.ids.size()); }
    LongTouchBtn* btn = nullptr;
};

TEST_F(LongTouchBtnTest, FiresOncePerFrameWhileHeldAndNeverOnRelease) {
    host().touchBegan(C);
    EXPECT_TRUE(btn->isHeld());
    EXPECT_EQ(btn->getColor(), BaseButton::kGrey); // pressed look of an image-less-pressed button
    EXPECT_EQ(fired(), 0);                         // nothing fires on the press itself
    step();
    EXPECT_EQ(fired(), 1);
    // One frame has already fired, so nine more make ten, each with its own sound.
    step(9);
    EXPECT_EQ(fired(), 10);
    EXPECT_EQ(spy.count(kSound), 10);

    host().touchEnded(C);
    EXPECT_EQ(fired(), 10); // the release fires nothing
    EXPECT_FALSE(btn->isHeld());
    EXPECT_EQ(btn->getColor(), colors::white);
    step(5);
    EXPECT_EQ(fired(), 10);
}

// Only the start of the touch is tested against the button: two frames on it and three off it give
// five calls.
TEST_F(LongTouchBtnTest, MovingOffTheButtonKeepsRepeating) {
    host().touchBegan(C);
    step(2);
    host().touchMoved(Point(500, 700));
    step(3);
    EXPECT_EQ(fired(), 5);
    host().touchEnded(Point(500, 700));
    step(2);
    EXPECT_EQ(fired(), 5);
}

TEST_F(LongTouchBtnTest, PressOffTheButtonOrOutsideTheTouchRectStartsNothing) {
    struct Case {
        const char* name;
        Point at;
        Rect touchRect;
    } cases[] = {
        {"off the button", Point(400, 600), Rect(0, 0, 8912, 8912)},
        {"outside the touch rect", C, Rect(0, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that calls from one row cannot count in the next.
        target.ids.clear();
        btn->setTouchRect(c.touchRect);
        host().touchBegan(c.at);
        step(3);
        host().touchEnded(c.at);
        step();
        EXPECT_EQ(fired(), 0);
    }
}

TEST_F(LongTouchBtnTest, InvisibleParentStartsNothing) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    LongTouchBtn* hidden = LongTouchBtn::create("long.png", true);
    ASSERT_TRUE(hidden);
    hidden->setID(9);
    hidden->setPosition(Point(200, 600));
    hidden->setTouchEvent(&target, &ClickTarget::pressBtn);
    holder->addChild(hidden);
    // Only the parent is hidden and the button's own visible flag is left alone, so the button has
    // to take its ancestors into account.
    holder->setVisible(false);
    step();
    host().touchBegan(Point(200, 600));
    step(3);
    host().touchEnded(Point(200, 600));
    EXPECT_EQ(fired(), 0);
}

TEST_F(LongTouchBtnTest, ASecondHoldStartsAgain) {
    host().touchBegan(C);
    step(2);
    host().touchEnded(C);
    step();
    host().touchBegan(C);
    step(3);
    host().touchEnded(C);
    step();
    // Two frames of the first hold and three of the second; the frames between them add nothing.
    EXPECT_EQ(fired(), 5);
}

} // namespace
