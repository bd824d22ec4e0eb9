#include "support/WidgetFixture.h"

#include "common/Messages.h"
#include "widgets/BaseDialogLayer.h"

using namespace tw;

namespace {

constexpr Point kEmptySpot(320, 600);        // on the dialog, off its buttons; a map button lies below
constexpr Point kDialogButtonSpot(320, 300); // the dialog's button, over another map button

enum : int { kMapUnderEmpty = 1, kMapUnderButton = 2, kDialogButton = 10 };

class DialogTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_NE(addFrame("btn.png", 120, 80), nullptr);
        // The level map's buttons at priority 0.
        addButton(BaseButton::create("btn.png", true), kEmptySpot, nullptr, kMapUnderEmpty);
        addButton(BaseButton::create("btn.png", true), kDialogButtonSpot, nullptr, kMapUnderButton);
    }
    /// A dialog with one button at -1, as every dialog builds them.
    BaseDialogLayer* openDialog(int buttonId = kDialogButton) {
        BaseDialogLayer* dlg = BaseDialogLayer::create();
        BaseButton* b = BaseButton::create("btn.png", true);
        b->setTouchPriority(-1);
        addButton(b, kDialogButtonSpot, dlg, buttonId);
        scene()->addChild(dlg, 5);
        return dlg;
    }
};

TEST_F(DialogTest, InitGivesATransparentFullScreenLayerAtMinusOne) {
    BaseDialogLayer* dlg = BaseDialogLayer::create();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getTouchPri(), -1);
    EXPECT_EQ(dlg->getTouchPriority(), -1);
    EXPECT_EQ(dlg->getOpacity(), 0);
    EXPECT_EQ(dlg->getContentSize(), Director::instance()->getVisibleSize());
    EXPECT_EQ(dlg->getScreenCenter(), Point(320, 480));
    Touch t(0, Point(-50, 5000));
    EXPECT_TRUE(dlg->onTouchBegan(&t)) << "claims touches wherever they land";
}

// Whether the dialog's button also re-registered (the frame after setTouchPriority) or not.
class DialogSwallowTest : public DialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogSwallowTest, OnlyTheDialogsButtonsReactWhileItIsOpen) {
    BaseDialogLayer* dlg = openDialog();
    step(GetParam());

    click(kEmptySpot);
    EXPECT_TRUE(target.ids.empty()) << "an empty part of the dialog does nothing, the map below neither";

    click(kDialogButtonSpot);
    EXPECT_EQ(target.ids, (std::vector<int>{kDialogButton}));
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 1);

    dlg->removeFromParent();
    click(kEmptySpot); // same frame
    click(kDialogButtonSpot);
    EXPECT_EQ(target.ids, (std::vector<int>{kDialogButton, kMapUnderEmpty, kMapUnderButton}));
}

INSTANTIATE_TEST_SUITE_P(FramesAfterOpening, DialogSwallowTest, ::testing::Values(0, 1, 5));

TEST_F(DialogTest, ADialogOpenedOnTopIsAskedBeforeTheLowerOneAndItsButtons) {
    openDialog(11);
    step();
    BaseDialogLayer* upper = BaseDialogLayer::create(); // no button under the spot
    scene()->addChild(upper, 6);
    click(kDialogButtonSpot);
    EXPECT_TRUE(target.ids.empty());
    upper->removeFromParent();
    click(kDialogButtonSpot);
    EXPECT_EQ(target.ids, (std::vector<int>{11}));
}

TEST_F(DialogTest, PriorityIsTakenAtEntry) {
    // A guide-like button at -2 sits above an ordinary dialog, but not above one set to -3.
    BaseButton* guide = BaseButton::create("btn.png", true);
    guide->setTouchPriority(-2);
    addButton(guide, Point(100, 100), nullptr, 7);
    BaseDialogLayer* dlg = BaseDialogLayer::create();
    dlg->setTouchPri(-3);
    scene()->addChild(dlg);
    step();
    click(Point(100, 100));
    EXPECT_TRUE(target.ids.empty());
    dlg->removeFromParent();
    BaseDialogLayer* normal = BaseDialogLayer::create();
    scene()->addChild(normal);
    click(Point(100, 100));
    EXPECT_EQ(target.ids, (std::vector<int>{7}));
}

// On a wider screen the visible area, and so the centre, follows the surface.
class WideDialogTest : public WidgetTest {
protected:
    WideDialogTest() : WidgetTest(720, 960) {}
};

TEST_F(WideDialogTest, ScreenCentreIsTheMiddleOfTheVisibleArea) {
    BaseDialogLayer* dlg = BaseDialogLayer::create();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getVisibleSize(), Size(720, 960));
    EXPECT_EQ(dlg->getScreenCenter(),
              Point(dlg->getVisibleOrigin().x + 360, dlg->getVisibleOrigin().y + 480));
}

} // namespace
