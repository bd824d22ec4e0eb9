/*
 * Checks radio buttons that share a selection through a message named after their group. A click
 * on an unselected button calls its target, plays the sound and posts the group message with the
 * button as payload; the buttons of that group then update their selected id and their picture.
 * The fixture creates two buttons in one group and makes the first the selection, so the tests
 * start from a known state. The spy counts messages and the target records the ids of the buttons
 * that fired.
 */
#include "EditorWidgetTest.h"

#include "editor/RadioButton.h"

#include "engine/director/Director.h"
#include "engine/platform/TouchDispatcher.h"

using namespace tw;

namespace {

constexpr const char* kGroup = "ToolsLayerRadioBtnMsg";
constexpr const char* kSound = "BASE_BUTTON_SOUND_EFFECT";
// Two 100 x 60 buttons: A spans x 150..250, B x 350..450, both y 270..330.
constexpr Point kA(200, 300);
constexpr Point kB(400, 300);

class RadioButtonTest : public EditorWidgetTest {
protected:
    void SetUp() override {
        EditorWidgetTest::SetUp();
        normal = addFrame("radio_0.png", 100, 60, 200);
        selected = addFrame("radio_1.png", 100, 60, 90);
        ASSERT_TRUE(normal && selected);
        a = make(1, kA);
        b = make(2, kB);
        ASSERT_TRUE(a && b);
        // Makes A the starting selection without a click. It posts no group message, so B is not
        // told and its selected id stays -1.
        a->recoverBtnDisFrame();
        step();
    }
    RadioButton* make(int id, Point pos) {
        // The shared group name is what ties the buttons together; another name makes a separate
        // group.
        RadioButton* r = RadioButton::create("radio_0.png", "radio_1.png", true, kGroup);
        if (!r) return nullptr;
        r->setID(id);
        r->setPosition(pos);
        r->setTouchEvent(&target, &ClickTarget::pressBtn);
        scene()->addChild(r);
        return r;
    }
    // The state is read from the frame on display, so these checks cover what the user sees and
    // not just the stored id.
    bool isSelected(RadioButton* r) const { return r->isFrameDisplayed(selected); }
    bool isNormal(RadioButton* r) const { return r->isFrameDisplayed(normal); }

    SpriteFrame* normal = nullptr;
    SpriteFrame* selected = nullptr;
    RadioButton* a = nullptr;
    RadioButton* b = nullptr;
};

TEST_F(RadioButtonTest, StartsWithRecoveredSelectionAndFiresNothing) {
    EXPECT_TRUE(isSelected(a));
    EXPECT_TRUE(isNormal(b));
    EXPECT_EQ(a->getSelectedID(), 1);
    // B has received no group message yet, so it knows of no selection.
    EXPECT_EQ(b->getSelectedID(), -1);
    EXPECT_TRUE(target.ids.empty());
    EXPECT_EQ(spy.count(kGroup), 0);
    EXPECT_EQ(spy.count(kSound), 0);
}

TEST_F(RadioButtonTest, PressingTheSelectedButtonDoesNothing) {
    tap(kA);
    step();
    EXPECT_TRUE(target.ids.empty());
    EXPECT_EQ(spy.count(kGroup), 0);
    EXPECT_EQ(spy.count(kSound), 0);
    EXPECT_TRUE(isSelected(a));
}

TEST_F(RadioButtonTest, PressingTheOtherButtonSelectsItAndDeselectsTheFirst) {
    tap(kB);
    step();
    ASSERT_EQ(target.ids, (std::vector<int>{2}));
    EXPECT_EQ(spy.count(kSound), 1);
    auto group = spy.payloads(kGroup);
    ASSERT_EQ(group.size(), 1u);
    // The payload is the pressed button itself, from which both A and B arrive at the selected id
    // 2.
    EXPECT_EQ(group[0], b);
    EXPECT_TRUE(isSelected(b));
    EXPECT_TRUE(isNormal(a));
    EXPECT_EQ(a->getSelectedID(), 2);
    EXPECT_EQ(b->getSelectedID(), 2);

    // Now B is the selection: pressing it again is silent, pressing A switches back.
    tap(kB);
    step();
    EXPECT_EQ(target.ids.size(), 1u);
    tap(kA);
    step();
    EXPECT_EQ(target.ids, (std::vector<int>{2, 1}));
    EXPECT_TRUE(isSelected(a));
    EXPECT_TRUE(isNormal(b));
    // Three taps but two messages: B, then B again in silence, then A.
    EXPECT_EQ(spy.count(kGroup), 2);
}

// The press is registered at once, but the picture and the colour stay as they were; the selected
// frame appears only after the release.
TEST_F(RadioButtonTest, NoPressedLookBetweenPressAndRelease) {
    host().touchBegan(kB);
    step();
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(isNormal(b));
    EXPECT_EQ(b->getColor(), colors::white);
    host().touchEnded(kB);
    step();
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(isSelected(b));
    EXPECT_EQ(b->getColor(), colors::white);
}

TEST_F(RadioButtonTest, AlwaysFiresLikeAClick) {
    // The request for another touch way is ignored, so the button still needs both press and
    // release on itself.
    b->setBtnTouchWay(TouchWayPress);
    EXPECT_EQ(b->getBtnTouchWay(), TouchWayClick);
    // A press that begins off the button and ends on it is no click.
    host().touchBegan(Point(400, 600));
    step();
    host().touchEnded(kB);
    step();
    EXPECT_TRUE(target.ids.empty());
}

TEST_F(RadioButtonTest, GroupsAreSeparateAndLeavingTheStageUnsubscribes) {
    RadioButton* other = RadioButton::create("radio_0.png", "radio_1.png", true, "OtherGroupMsg");
    ASSERT_TRUE(other);
    other->setID(7);
    other->setPosition(Point(200, 600));
    other->setTouchEvent(&target, &ClickTarget::pressBtn);
    scene()->addChild(other);
    step();
    tap(Point(200, 600));
    step();
    EXPECT_EQ(target.ids, (std::vector<int>{7}));
    EXPECT_TRUE(isSelected(a)); // the other group left ours alone
    EXPECT_EQ(a->getSelectedID(), 1);

    // The count is taken relative to its earlier value, because others may listen to the same
    // message.
    const std::size_t before = MessageCenter::instance().subscriberCount(kGroup);
    b->removeFromParent();
    EXPECT_EQ(MessageCenter::instance().subscriberCount(kGroup), before - 1);
}

TEST_F(RadioButtonTest, SetTouchPriorityOnlyStoresIt) {
    b->setTouchPriority(-3);
    EXPECT_EQ(b->getTouchPriority(), -3);
    step(2);
    // No renewal happened: the button still works from its original registration.
    tap(kB);
    step();
    EXPECT_EQ(target.ids, (std::vector<int>{2}));
}

// A missing normal image makes create return null, which is why make() checks the result before
// using it.
TEST_F(RadioButtonTest, CreateFailsWithoutItsImage) {
    EXPECT_EQ(RadioButton::create("no_such_radio.png", "radio_1.png", true, kGroup), nullptr);
}

} // namespace
