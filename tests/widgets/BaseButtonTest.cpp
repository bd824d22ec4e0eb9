/*
 * Drives a touch button through simulated presses, releases and frame steps, and checks when it
 * calls back, how it looks and whether it is registered for touches. The shared fixture prepares
 * three frames and puts a button on the scene; callbacks leave an id in the fixture's target, so
 * the length of that list is a running click count. Rules with many variants are table driven: a
 * case struct holds input and expected result, and one test body runs per row. Changes to enabling
 * and priority are queued until the next frame, so tests step a frame before they look at the
 * registration.
 */
#include "support/WidgetFixture.h"

#include "common/Messages.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextureCache.h"
#include "widgets/BaseDialogLayer.h"

#include "engine/ui/LabelTTF.h"

#include <cmath>

using namespace tw;

namespace {

// The button of most tests: 100 x 60 centred on C, so its box spans x 150..250, y 270..330.
constexpr Point C(200, 300);
// Outside the box of a button at C on both axes, so a press or release here misses it.
constexpr Point kOff(400, 700);

// The first three values must stay in the order normal, pressed, disabled: LookTest::shownFile
// turns a file index 0..2 straight into this type.
enum class Shown { Normal, Pressed, Disabled, Other };

// Base of the suites here. A button's look is read back by asking which of the three prepared
// frames it displays, so tests need not compare pixels.
class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The three frames have equal size, so swapping the image on a press leaves the hit box
        // and the centre of the label where they were.
        normal = addFrame("btn_0.png", 100, 60, 200);
        pressed = addFrame("btn_1.png", 100, 60, 120);
        disabled = addFrame("btn_2.png", 100, 60, 60);
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // compare a button's frame with a null pointer.
        ASSERT_TRUE(normal && pressed && disabled);
    }
    /// A frame button with only a normal image, on the scene at C.
    BaseButton* plain(_ButtonTouchWay way = TouchWayClick) {
        // A button added without an explicit id reports 1, which the firing order test below
        // relies on.
        BaseButton* b = addButton(BaseButton::create("btn_0.png", true), C);
        b->setBtnTouchWay(way);
        return b;
    }
    // The first matching frame wins. Other means none of the three is displayed, so an unexpected
    // image fails a comparison instead of passing as normal.
    Shown shown(BaseButton* b) const {
        if (b->isFrameDisplayed(normal)) return Shown::Normal;
        if (b->isFrameDisplayed(pressed)) return Shown::Pressed;
        if (b->isFrameDisplayed(disabled)) return Shown::Disabled;
        return Shown::Other;
    }
    // A total over all buttons that report to the target, not reset between clicks; tests with
    // several clicks therefore expect 1, then 2.
    int fired() const { return static_cast<int>(target.ids.size()); }

    SpriteFrame* normal = nullptr;
    SpriteFrame* pressed = nullptr;
    SpriteFrame* disabled = nullptr;
};

// ---- when a click fires ----

struct WayCase {
    const char* name;
    _ButtonTouchWay way;
    // Press point and release point. They differ in the cases that slide on or off the button.
    Point from, to;
    int firedAtPress, firedAtRelease; // total callbacks after the press and after the release
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of WayCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from the googletest base class, so only the parameter interface is
// added here; deriving from TestWithParam as well would bring that base in twice.
class TouchWayTest : public ButtonTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(TouchWayTest, FiresWhenTheWaySaysAndAlwaysReturnsToNormal) {
    const WayCase& c = GetParam();
    BaseButton* b = plain(c.way);
    down(c.from);
    EXPECT_EQ(fired(), c.firedAtPress);
    up(c.to);
    EXPECT_EQ(fired(), c.firedAtRelease);
    // Compared with the total after the release, so for TouchWayPress it also shows that the
    // release adds no second sound to the one from the press.
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), c.firedAtRelease) << "one click sound per click";
    EXPECT_EQ(b->getColor(), colors::white);
    EXPECT_FALSE(b->isPressed());
}

// Click needs both ends on the button, Release looks only at the end and Press only at the start.
// The long drag moves 90 by 50 but stays inside the box, from (155, 275) to (245, 325), and still
// fires, so the default tolerance must not reject it. The names become part of the test names and
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, TouchWayTest,
                         ::testing::Values(WayCase{"ClickOnOn", TouchWayClick, C, C, 0, 1},
                                           WayCase{"ClickOffOn", TouchWayClick, kOff, C, 0, 0},
                                           WayCase{"ClickOnOff", TouchWayClick, C, kOff, 0, 0},
                                           WayCase{"ClickDragAcrossDefaultTolerance", TouchWayClick,
                                                   Point(155, 275), Point(245, 325), 0, 1},
                                           WayCase{"ReleaseOnOn", TouchWayRelease, C, C, 0, 1},
                                           WayCase{"ReleaseOffOn", TouchWayRelease, kOff, C, 0, 1},
                                           WayCase{"ReleaseOnOff", TouchWayRelease, C, kOff, 0, 0},
                                           WayCase{"PressOnOn", TouchWayPress, C, C, 1, 1},
                                           WayCase{"PressOnOff", TouchWayPress, C, kOff, 1, 1},
                                           WayCase{"PressOffOn", TouchWayPress, kOff, C, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- XY tolerance (scrolling lists use 25, 25) ----

struct ToleranceCase {
    // Offset of the release from the press at C.
    float dx, dy;
    bool fires;
};

void PrintTo(const ToleranceCase& c, std::ostream* os) {
    *os << "move (" << c.dx << ", " << c.dy << ")";
}

class ToleranceTest : public ButtonTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(ToleranceTest, MovementOfTheToleranceOrMoreOnEitherAxisIsNoClick) {
    const ToleranceCase& c = GetParam();
    BaseButton* b = plain();
    b->setXYTouch(25, 25);
    down(C);
    // The button has only a normal image, so the grey tint is the sign that the press was accepted
    // before the movement is judged.
    EXPECT_EQ(b->getColor(), BaseButton::kGrey);
    up(Point(C.x + c.dx, C.y + c.dy)); // still on the button in every case
    EXPECT_EQ(fired(), c.fires ? 1 : 0);
    EXPECT_EQ(b->getColor(), colors::white) << "the look returns to normal whether or not it fired";
}

// The limit itself is already too far: 24.9 fires, 25 does not, in either direction. The axes are
// judged separately: (-24, 24) is about 33.9 away in a straight line and still fires, while (40,
// 3) fails on x alone. The largest move ends at x 240, short of the right edge at 250, so a miss
// of the box cannot explain a failure to fire.
INSTANTIATE_TEST_SUITE_P(Moves, ToleranceTest,
                         ::testing::Values(ToleranceCase{0, 0, true}, ToleranceCase{24.9f, 0, true},
                                           ToleranceCase{-24, 24, true}, ToleranceCase{25, 0, false},
                                           ToleranceCase{-25, 0, false}, ToleranceCase{0, 25, false},
                                           ToleranceCase{0, -25, false}, ToleranceCase{40, 3, false}));

// ---- hit box: bounding box, adjustment, touch rect ----

struct HitCase {
    const char* name;
    // Added to the bounding box: the first two move its origin, the last two change its size.
    // Moving the left edge in by 20 alone would push the right edge out, so the width has to
    // shrink too.
    Rect adjust; // dx, dy, dw, dh
    Rect touchRect;
    Point at;
    bool hit;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitBoxTest : public ButtonTest, public ::testing::WithParamInterface<HitCase> {};

// Press and release use the same point, so the movement tolerance plays no part. The check between
// them shows that a miss is already refused at the press.
TEST_P(HitBoxTest, PressAndReleaseMustLieInTheAdjustedBoxAndTheTouchRect) {
    const HitCase& c = GetParam();
    BaseButton* b = plain();
    b->expansionTouchRect(c.adjust);
    // A rect without width stands for "not set" in the table, so an empty touch rect cannot be
    // tested through these cases.
    if (c.touchRect.size.width > 0) b->setTouchRect(c.touchRect);
    down(c.at);
    EXPECT_EQ(b->isPressed(), c.hit);
    up(c.at);
    EXPECT_EQ(fired(), c.hit ? 1 : 0);
}

const Rect kNoAdjust(0, 0, 0, 0);
const Rect kDialogAdjust(20, 0, -40, 0); // the level start dialog narrows 20 on each side
const Rect kAnyRect;                     // keep the default touch rect

// kDialogAdjust turns x 150..250 into 170..230, so 165 and 235 miss though they lie on the
// picture. The raised bottom gives y 280..330: the origin goes up 10 and the height drops to 50,
// which leaves the top edge in place and makes 275 a miss. With the touch rect ending at x 180,
// 170 hits and 190 does not, although both are inside the box.
INSTANTIATE_TEST_SUITE_P(
    Boxes, HitBoxTest,
    ::testing::Values(HitCase{"LeftEdgeInside", kNoAdjust, kAnyRect, Point(151, 300), true},
                      HitCase{"LeftOfBox", kNoAdjust, kAnyRect, Point(149, 300), false},
                      HitCase{"AboveBox", kNoAdjust, kAnyRect, Point(200, 331), false},
                      HitCase{"NarrowedLeftStrip", kDialogAdjust, kAnyRect, Point(165, 300), false},
                      HitCase{"NarrowedInside", kDialogAdjust, kAnyRect, Point(171, 300), true},
                      HitCase{"NarrowedRightStrip", kDialogAdjust, kAnyRect, Point(235, 300), false},
                      HitCase{"RaisedBottom", Rect(0, 10, 0, -10), kAnyRect, Point(200, 275), false},
                      HitCase{"InsideTouchRect", kNoAdjust, Rect(0, 0, 180, 960), Point(170, 300), true},
                      HitCase{"OutsideTouchRect", kNoAdjust, Rect(0, 0, 180, 960), Point(190, 300), false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, HitBoxIsTheAdjustedBoundingBoxInTheParentsSpace) {
    Node* holder = Node::create();
    // A point p in the holder lands at 50 + 0.5 * p in the world, so the button at (200, 300)
    // appears at (150, 200).
    holder->setPosition(50, 50);
    holder->setScale(0.5f);
    scene()->addChild(holder);
    BaseButton* b = addButton(BaseButton::create("btn_0.png", true), C, holder);
    b->expansionTouchRect(20, 0, -40, 0);
    Rect box = b->addBoundingBox();
    // x is 150 + 20 and the width 100 - 40; the holder's offset and scale do not enter, because
    // the box is in the parent's space. Touches have to be converted to that space before they are
    // compared with it.
    EXPECT_EQ(box, Rect(170, 270, 60, 60));
    // In the world the button is centred on (150, 200) and half as big; narrowed to x 135..165.
    click(Point(150, 200));
    EXPECT_EQ(fired(), 1);
    click(Point(170, 200)); // on the button's picture in the world, but in the cut-off strip
    click(Point(200, 300)); // where the button would be without its parent's transform
    EXPECT_EQ(fired(), 1);
}

// ---- visibility and parents ----

struct VisibilityCase {
    const char* name;
    // Used as an index into the hide array of the test, so the numbering and the order of that
    // array must change together.
    int hidden; // 0 none, 1 the button, 2 its parent, 3 its grandparent
    bool reacts;
};

void PrintTo(const VisibilityCase& c, std::ostream* os) {
    *os << c.name;
}

class VisibilityTest : public ButtonTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, AnInvisibleButtonOrAncestorNeitherShowsThePressNorFires) {
    const VisibilityCase& c = GetParam();
    Node* grand = Node::create();
    Node* parent = Node::create();
    grand->addChild(parent);
    scene()->addChild(grand);
    BaseButton* b = addButton(BaseButton::create("btn_0.png", true), C, parent);
    // Entry 0 is null, so the case with nothing hidden skips setVisible.
    Node* hide[] = {nullptr, b, parent, grand};
    if (hide[c.hidden]) hide[c.hidden]->setVisible(false);
    EXPECT_EQ(b->checkVisible(), c.reacts);
    down(C);
    // Checked while the finger is down: a hidden button must not even take the pressed look, which
    // counting callbacks alone would not reveal.
    EXPECT_EQ(b->getColor(), c.reacts ? BaseButton::kGrey : colors::white);
    up(C);
    EXPECT_EQ(fired(), c.reacts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hidden, VisibilityTest,
                         ::testing::Values(VisibilityCase{"AllVisible", 0, true},
                                           VisibilityCase{"Button", 1, false},
                                           VisibilityCase{"Parent", 2, false},
                                           VisibilityCase{"Grandparent", 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, AButtonWithoutParentNeverFires) {
    BaseButton* b = BaseButton::create("btn_0.png", true);
    ASSERT_NE(b, nullptr);
    b->setPosition(C);
    // The callback is connected by hand, so a count of zero comes from the missing parent and not
    // from a missing callback.
    b->setTouchEvent(&target, &ClickTarget::pressBtn);
    for (_ButtonTouchWay way : {TouchWayClick, TouchWayPress, TouchWayRelease}) {
        b->setBtnTouchWay(way);
        Touch t(0, C);
        // The touch methods are called directly, since a button that is not on the stage gets
        // nothing from the dispatcher. Claiming a touch and being pressed are separate: the return
        // value is true while isPressed stays false.
        EXPECT_TRUE(b->onTouchBegan(&t)) << "claims every touch";
        EXPECT_FALSE(b->isPressed());
        b->onTouchEnded(&t);
    }
    EXPECT_EQ(fired(), 0);
}

// ---- looks of the three states ----

struct LookCase {
    const char* name;
    bool frames;          // sprite-frame names or image files
    int images;           // 1 normal, 2 + pressed, 3 + disabled
    Shown pressedImage;   // what a press shows
    Color3B pressedTint;  // and its tint
    Shown disabledImage;  // what the disabled button shows
    Color3B disabledTint; // and its tint
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs one script over buttons built from frames and from image files. Only the way the displayed
// image is identified differs between the two.
class LookTest : public ButtonTest, public ::testing::WithParamInterface<LookCase> {
protected:
    // File buttons: the same three pictures as files; their textures identify the image shown.
    Shown shownFile(BaseButton* b) const {
        TextureCache& tc = TextureCache::instance();
        // The texture is tested for null first, so a button without one cannot match a key that
        // has no texture either. Files a case does not load, such as the pressed image of a button
        // with one image, are simply not matched.
        for (int i = 0; i < 3; ++i)
            if (b->getTexture() && b->getTexture() == tc.textureForKey(files[i])) return Shown(i);
        return Shown::Other;
    }
    // Filled only for file cases. It also owns the characters that the names array in the test
    // points to.
    std::string files[3];
};

// Follows one button through normal, pressed, released, disabled and enabled again. The label's
// opacity is checked next to the image and tint, as it has to change with them and come back.
TEST_P(LookTest, PressedAndDisabledLooksAndTheWayBack) {
    const LookCase& c = GetParam();
    const char* names[3] = {"btn_0.png", "btn_1.png", "btn_2.png"};
    if (!c.frames) {
        for (int i = 0; i < 3; ++i) {
            // Each picture gets its own value, 200, 140 and 80, so the three files differ in
            // content as well as in name.
            files[i] = writePng(names[i], 100, 60, static_cast<uint8_t>(200 - 60 * i));
            ASSERT_FALSE(files[i].empty());
            // Points into the member string, so files[i] must not be changed while names is in
            // use.
            names[i] = files[i].c_str();
        }
    }
    // Picks the create overload by the number of images, so the shorter forms are tested
    // themselves and not imitated with null names.
    BaseButton* b = c.images == 1   ? BaseButton::create(names[0], c.frames)
                    : c.images == 2 ? BaseButton::create(names[0], names[1], c.frames)
                                    : BaseButton::create(names[0], names[1], names[2], c.frames);
    ASSERT_NE(b, nullptr);
    addButton(b, C);
    Node* label = Node::create();
    b->setBtnName(label);
    auto look = [&] { return c.frames ? shown(b) : shownFile(b); };

    EXPECT_EQ(look(), Shown::Normal);
    EXPECT_EQ(b->getContentSize(), Size(100, 60));
    down(C);
    EXPECT_EQ(look(), c.pressedImage);
    EXPECT_EQ(b->getColor(), c.pressedTint);
    // The label dims for a press and for the disabled state even when the button has its own image
    // for that state and is not tinted.
    EXPECT_EQ(label->getOpacity(), 150);
    up(C);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(look(), Shown::Normal);
    EXPECT_EQ(b->getColor(), colors::white);
    EXPECT_EQ(label->getOpacity(), 255);

    b->setIsTouch(false);
    // setIsTouch only requests the change; the registration follows on the next frame, so the
    // checks below would fail without this step.
    step();
    EXPECT_FALSE(td()->isRegistered(b));
    EXPECT_EQ(look(), c.disabledImage);
    EXPECT_EQ(b->getColor(), c.disabledTint);
    EXPECT_EQ(label->getOpacity(), 150);
    click(C);
    EXPECT_EQ(fired(), 1) << "a disabled button takes no touches";

    b->setIsTouch(true);
    step();
    EXPECT_TRUE(td()->isRegistered(b));
    EXPECT_EQ(look(), Shown::Normal);
    EXPECT_EQ(b->getColor(), colors::white);
    EXPECT_EQ(label->getOpacity(), 255);
    click(C);
    EXPECT_EQ(fired(), 2);
}

const Color3B kWhite = colors::white;
const Color3B kGrey = BaseButton::kGrey;

// A state with its own image shows it untinted; a state without one falls back to the normal image
// in grey. With two images, for example, a press shows the pressed picture in white and disabling
// shows the normal one in grey.
INSTANTIATE_TEST_SUITE_P(
    States, LookTest,
    ::testing::Values(
        LookCase{"FramesNormalOnly", true, 1, Shown::Normal, kGrey, Shown::Normal, kGrey},
        LookCase{"FramesWithPressed", true, 2, Shown::Pressed, kWhite, Shown::Normal, kGrey},
        LookCase{"FramesWithPressedAndDisabled", true, 3, Shown::Pressed, kWhite, Shown::Disabled, kWhite},
        LookCase{"FilesNormalOnly", false, 1, Shown::Normal, kGrey, Shown::Normal, kGrey},
        LookCase{"FilesWithPressed", false, 2, Shown::Pressed, kWhite, Shown::Normal, kGrey},
        LookCase{"FilesWithPressedAndDisabled", false, 3, Shown::Pressed, kWhite, Shown::Disabled, kWhite}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, ATouchEndingAnywhereResetsThePressedLookOfEveryButtonThatShowedIt) {
    BaseButton* a = plain();
    BaseButton* b = addButton(BaseButton::create("btn_0.png", "btn_1.png", true), C, nullptr, 2);
    // The control: it lies away from the finger and must keep its normal look through the press.
    BaseButton* elsewhere = addButton(BaseButton::create("btn_0.png", true), Point(500, 100), nullptr, 3);
    down(C);
    EXPECT_EQ(a->getColor(), BaseButton::kGrey);
    EXPECT_EQ(shown(b), Shown::Pressed) << "buttons do not swallow: both under the finger are pressed";
    EXPECT_EQ(elsewhere->getColor(), colors::white);
    up(Point(600, 900));
    EXPECT_EQ(a->getColor(), colors::white);
    EXPECT_EQ(shown(b), Shown::Normal);
    EXPECT_FALSE(a->isPressed() || b->isPressed());
    EXPECT_EQ(fired(), 0);

    // A cancelled touch (a new touch with the same id before the end) also ends the pressed look.
    down(C);
    // The cancel happens on both buttons, where a plain release would have fired twice, so the
    // zero below shows that cancelling is not a click.
    host().touchCancelled(C);
    EXPECT_EQ(a->getColor(), colors::white);
    EXPECT_EQ(shown(b), Shown::Normal);
    EXPECT_EQ(fired(), 0);
}

TEST_F(ButtonTest, BothButtonsUnderOneTapFireInRegistrationOrderNewestFirst) {
    plain();
    addButton(BaseButton::create("btn_0.png", true), C, nullptr, 2);
    click(C);
    // The button with id 2 was added last and is asked first. Both have the same priority, so only
    // the order of registration decides.
    EXPECT_EQ(target.ids, (std::vector<int>{2, 1}));
}

// ---- enabling, priority and the next-frame reset ----

TEST_F(ButtonTest, DisablingInTheCallbackTakesEffectOnTheNextFrame) {
    BaseButton* b = plain();
    // Runs inside the click, after which the button is disabled but still registered. The second
    // click therefore fires too, and only the step removes the button from the dispatcher.
    target.onPress = [](BaseButton* btn) { btn->setIsTouch(false); };
    click(C);
    click(C); // same frame: still registered
    EXPECT_EQ(fired(), 2);
    EXPECT_EQ(b->getColor(), BaseButton::kGrey) << "a disabled button keeps its look at the release";
    step();
    EXPECT_FALSE(td()->isRegistered(b));
    EXPECT_EQ(b->getColor(), BaseButton::kGrey);
    click(C);
    EXPECT_EQ(fired(), 2);
}

TEST_F(ButtonTest, ADisabledButtonRegistersOnEntryAndLeavesOnItsFirstFrame) {
    // The reference keeps the button alive over the frames in which it has no parent to hold it.
    RefPtr<BaseButton> b = BaseButton::create("btn_0.png", true);
    b->setIsTouch(false);
    step(3); // the reset waits while the button is off the stage
    addButton(b, C);
    // Entering the stage registers the button even though it is disabled. The reset left waiting
    // since setIsTouch then runs on the first frame and takes it out again.
    EXPECT_TRUE(td()->isRegistered(b));
    step();
    EXPECT_FALSE(td()->isRegistered(b));
    EXPECT_EQ(b->getColor(), BaseButton::kGrey);
    b->removeFromParent();
    step();
}

TEST_F(ButtonTest, ANewPriorityIsUsedFromTheNextFrame) {
    // A swallowing layer at -1 covers the button at 0.
    BaseDialogLayer* cover = BaseDialogLayer::create();
    scene()->addChild(cover);
    BaseButton* b = plain();
    click(C);
    EXPECT_EQ(fired(), 0);
    b->setTouchPriority(-5);
    b->setTouchPriority(-5); // several calls in one frame: one renewal
    EXPECT_EQ(b->getTouchPriority(), -5);
    click(C);
    EXPECT_EQ(fired(), 0) << "the old registration holds until the next frame";
    step();
    click(C);
    EXPECT_EQ(fired(), 1);
    // The cover and the button, one handler each: the renewal replaced the button's registration
    // and did not add a second one.
    EXPECT_EQ(td()->handlerCount(), 2u);
}

TEST_F(ButtonTest, LeavingTheStageUnregistersAndComingBackRegistersAgain) {
    BaseButton* b = plain();
    // Removal drops the parent's reference, so the test holds one of its own until the scene owns
    // the button again; the release below balances it.
    b->retain();
    b->removeFromParentAndCleanup(false);
    EXPECT_FALSE(td()->isRegistered(b));
    click(C);
    scene()->addChild(b);
    b->release();
    EXPECT_TRUE(td()->isRegistered(b));
    // No frame step is needed first, because entering the stage registers at once. The click made
    // while the button was away adds nothing, so the total is 1.
    click(C);
    EXPECT_EQ(fired(), 1);
}

// ---- cooling ----

TEST_F(ButtonTest, CoolingTimeRejectsNegativeValues) {
    BaseButton* b = plain();
    EXPECT_TRUE(b->setCoolingTime(0.5f));
    EXPECT_FALSE(b->setCoolingTime(-1));
    // NaN compares false with everything, so a test for values below zero alone would let it
    // through.
    EXPECT_FALSE(b->setCoolingTime(std::nanf("")));
    // Both refused calls left the earlier value in place. Zero, set next, is accepted and is also
    // the value of a button that does not cool down.
    EXPECT_FLOAT_EQ(b->getCoolingTime(), 0.5f);
    EXPECT_TRUE(b->setCoolingTime(0));
    EXPECT_FLOAT_EQ(b->getCoolingTime(), 0.f);
}

TEST_F(ButtonTest, EveryClickCoolsDownForTheCoolingTime) {
    BaseButton* b = plain();
    b->setCoolingTime(0.5f);
    click(C);
    EXPECT_EQ(fired(), 1);
    // The click disables the button at once, but it leaves the dispatcher only with the next
    // frame.
    step();
    EXPECT_FALSE(td()->isRegistered(b));
    EXPECT_EQ(b->getColor(), BaseButton::kGrey);
    // 0.4 of the 0.5 seconds: the click that follows must be lost, and must not start the cooling
    // time afresh. The further 0.1 completes it.
    stepSeconds(0.4);
    click(C);
    EXPECT_EQ(fired(), 1);
    EXPECT_FALSE(td()->isRegistered(b));
    stepSeconds(0.1);
    step(); // the recovery's reset runs on the frame after
    EXPECT_TRUE(td()->isRegistered(b));
    EXPECT_EQ(b->getColor(), colors::white);
    click(C);
    EXPECT_EQ(fired(), 2);
    step();
    EXPECT_FALSE(td()->isRegistered(b)) << "the cooling time stays for later clicks";
}

TEST_F(ButtonTest, OneOffCoolingEnablesAgainAndLaterClicksDoNotCool) {
    BaseButton* b = plain();
    // Disables the button without a click and starts a timer for this one time. The stored cooling
    // time stays 0, which is why later clicks do not cool down.
    b->setBtnCooling(0.3f);
    EXPECT_FLOAT_EQ(b->getCoolingTime(), 0.f);
    step();
    EXPECT_FALSE(td()->isRegistered(b));
    // Still short of 0.3. The next 0.05 reaches it, and the extra step lets the re-enabling take
    // effect.
    stepSeconds(0.25);
    EXPECT_FALSE(td()->isRegistered(b));
    stepSeconds(0.05);
    step();
    EXPECT_TRUE(td()->isRegistered(b));
    click(C);
    // A cool-down would have unregistered the button by now, so still being registered shows that
    // none began.
    step(2);
    EXPECT_EQ(fired(), 1);
    EXPECT_TRUE(td()->isRegistered(b));
}

TEST_F(ButtonTest, OneOffCoolingOfZeroLeavesTheButtonDisabled) {
    BaseButton* b = plain();
    b->setBtnCooling(0);
    // A time of zero starts no timer, so waiting does not help; only setIsTouch(true) brings the
    // button back.
    stepSeconds(3);
    EXPECT_FALSE(td()->isRegistered(b));
    EXPECT_EQ(b->getColor(), BaseButton::kGrey);
    click(C);
    EXPECT_EQ(fired(), 0);
    b->setIsTouch(true);
    step();
    click(C);
    EXPECT_EQ(fired(), 1);
}

// ---- callback, sound ----

TEST_F(ButtonTest, ClickSoundCanBeTurnedOffAndNothingHappensWithoutACallback) {
    BaseButton* quiet = plain();
    quiet->setIsPlayDefaultEffect(false);
    click(C);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 0);

    // Built without addButton, which would connect the callback that this part needs to be absent.
    BaseButton* idle = BaseButton::create("btn_0.png", true);
    idle->setPosition(Point(500, 100));
    // With a cooling time set, a click wrongly taken as effective would show up as a lost
    // registration after the step.
    idle->setCoolingTime(1);
    scene()->addChild(idle);
    EXPECT_FALSE(idle->hasTouchEvent());
    click(Point(500, 100));
    step();
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 0);
    EXPECT_TRUE(td()->isRegistered(idle)) << "no callback, no cool-down";

    idle->setTouchEvent(&target, &ClickTarget::pressBtn);
    // The types are spelled out because nullptr gives the compiler nothing to deduce them from.
    idle->setTouchEvent<ClickTarget, ClickTarget>(nullptr, nullptr);
    EXPECT_FALSE(idle->hasTouchEvent());
}

// The callback removes the button's parent while the button is still handling the release. The
// cooling time adds work that would normally follow the callback, so that path is covered too.
TEST_F(ButtonTest, ACallbackThatClosesTheDialogHoldingTheButtonIsSafe) {
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    scene()->addChild(dialog);
    BaseButton* b = BaseButton::create("btn_0.png", true);
    b->setTouchPriority(-1); // before entering, so it registers after the dialog at the same priority
    b->setCoolingTime(0.2f);
    addButton(b, C, dialog);
    target.onPress = [dialog](BaseButton*) { dialog->removeFromParent(); };
    click(C);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 1);
    // Gives a frame reset or cool-down left over from the click time to run after the dialog has
    // gone. The count of 0 then covers both the dialog's handler and the button's.
    step(30);
    EXPECT_EQ(td()->handlerCount(), 0u);
}

// A callback declared in a base class of the target, as screens derived from a common layer have.
struct BaseScreen {
    int hits = 0;
    void pressBtn(BaseButton*) { ++hits; }
};
struct DerivedScreen : BaseScreen {};

TEST_F(ButtonTest, TheCallbackMayBeAMemberOfABaseOfTheTarget) {
    DerivedScreen screen;
    BaseButton* b = plain();
    // The target is a DerivedScreen while the method belongs to BaseScreen, so setTouchEvent must
    // accept two different classes.
    b->setTouchEvent(&screen, &BaseScreen::pressBtn);
    EXPECT_EQ(b->getTouchTarget(), &screen);
    click(C);
    EXPECT_EQ(screen.hits, 1);
}

// ---- construction ----

TEST_F(ButtonTest, CreateFailsWithoutANormalImage) {
    EXPECT_EQ(BaseButton::create(nullptr, true), nullptr);
    EXPECT_EQ(BaseButton::create("no_such_frame.png", true), nullptr);
    EXPECT_EQ(BaseButton::create((writableDir() + "missing.png").c_str(), false), nullptr);
    EXPECT_EQ(BaseButton::create("btn_0.png", false), nullptr) << "a frame name is not a file";
    // Without arguments there is no image to miss, so the result is an empty button and not a
    // failure.
    BaseButton* empty = BaseButton::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getNormalImageName(), nullptr);
}

TEST_F(ButtonTest, InitKeepsTheGivenNamesAndTheFramesFlag) {
    // Only the normal image is required. A null in the middle leaves the pressed name null and
    // does not shift the disabled one into its place.
    BaseButton* b = BaseButton::create("btn_0.png", nullptr, "btn_2.png", true);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isFrameNames());
    EXPECT_EQ(b->getNormalImageName()->getValue(), "btn_0.png");
    EXPECT_EQ(b->getPressedImageName(), nullptr);
    EXPECT_EQ(b->getDisabledImageName()->getValue(), "btn_2.png");
    EXPECT_TRUE(b->isFrameDisplayed(normal));
}

// The shorter init forms reach an override of the three-image one.
struct CountingButton : BaseButton {
    using BaseButton::initWithTarget;
    int calls = 0;
    // Declaring this overload would hide the shorter inherited ones; the using-declaration above
    // keeps them callable.
    bool initWithTarget(const char* n, const char* p, const char* d, bool frames) override {
        ++calls;
        // The qualified call bypasses virtual dispatch, so it reaches the base version and does
        // not recurse.
        return BaseButton::initWithTarget(n, p, d, frames);
    }
};

TEST_F(ButtonTest, ShortInitFormsGoThroughTheThreeImageOverride) {
    auto* b = createWith<CountingButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->initWithTarget("btn_0.png", true));
    EXPECT_TRUE(b->initWithTarget("btn_0.png", "btn_1.png", true));
    // One count for each short call. Creating the object added none, so both came through the
    // forms under test.
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(b->getPressedImageName()->getValue(), "btn_1.png");
}

// ---- label and top image ----

TEST_F(ButtonTest, LabelAndTopImageAreMovedOverCentredAndReplaced) {
    BaseButton* b = plain();
    Node* elsewhere = Node::create();
    scene()->addChild(elsewhere);
    Node* first = Node::create();
    elsewhere->addChild(first);
    b->setBtnName(first);
    EXPECT_EQ(first->getParent(), b);
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
    // The middle of the 100 x 60 button in its own coordinates, not a point on the scene.
    EXPECT_EQ(first->getPosition(), Point(50, 30));
    EXPECT_EQ(b->getBtnName(), first);
    Node* second = Node::create();
    b->setBtnName(second);
    // The replaced label is detached, so two labels do not pile up on the button.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), b);
    b->setBtnName(second); // setting the same label again keeps it
    EXPECT_EQ(second->getParent(), b);

    Node* top = Node::create();
    elsewhere->addChild(top);
    b->setTopImg(top);
    EXPECT_EQ(top->getParent(), b);
    EXPECT_EQ(top->getPosition(), Point(50, 30));
    Node* top2 = Node::create();
    b->setTopImg(top2);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(b->getTopImg(), top2);
    Node* extra = Node::create();
    b->addTopImg(extra);
    EXPECT_EQ(extra->getParent(), b);
    EXPECT_EQ(extra->getPosition(), Point(50, 30));
    EXPECT_EQ(b->getTopImg(), top2) << "addTopImg does not replace the remembered top image";
    EXPECT_EQ(b->getChildrenCount(), 3u); // second, top2, extra
}

TEST_F(ButtonTest, TextLabelIsCreatedCentredAndFadesWithThePress) {
    BaseButton* b = plain();
    b->setBtnName("Play", "", 24);
    // getBtnName hands back a plain node, so the cast also proves that a text label was created.
    auto* label = dynamic_cast<LabelTTF*>(b->getBtnName());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getParent(), b);
    EXPECT_EQ(label->getPosition(), Point(50, 30));
    down(C);
    EXPECT_EQ(label->getOpacity(), 150);
    up(C);
    EXPECT_EQ(label->getOpacity(), 255);
}

} // namespace
