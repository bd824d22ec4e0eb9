/*
 * Checks actions, scheduled calls and touches by stepping frames by hand and comparing a node's
 * state with the number of frames run. The expected values take one frame as 1/60 s, so 30 frames
 * stand for 0.5 s. The fixture resets the director, which also starts the frame count afresh, and
 * then runs a scene holding one Counter. The engine calls into that Counter while step() drives
 * the main loop, and the test reads its counts afterwards.
 */
#include "../EngineTest.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Layer.h"

using namespace tw;

namespace {
// Counts instead of setting flags, so a call that came twice can be told from one that came once.
struct Counter : Layer {
    int calls = 0, ticks = 0, touches = 0;
    uint64_t calledAtFrame = 0;
    void done() {
        ++calls;
        calledAtFrame = Director::instance()->getTotalFrames();
    }
    void tick(float) { ++ticks; }
    // Gives done() the float parameter of a scheduled call, so CallFunc and scheduleOnce end up in
    // the same count.
    void once(float) { done(); }
    bool onTouchBegan(Touch*) override {
        ++touches;
        return false;
    }
};

class ActionTest : public EngineTest {
protected:
    // The base SetUp must come first, because its director reset would otherwise hit the scene
    // that was just started.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = createWith<Counter>();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Counter* node = nullptr;
};
} // namespace

// The logo sequence: scale over 0.5 s, wait 3.0 s, call back: exactly 3.5 s of frames.
TEST_F(ActionTest, ScaleDelayCallbackFiresAtThreePointFiveSeconds) {
    node->setScale(0);
    node->runAction(Sequence::create(
        {ScaleTo::create(0.5f, 2.f, 3.f), DelayTime::create(3.0f), CallFunc::create(node, &Counter::done)}));
    step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
    // 30 + 179 = 209 frames, one short of the (0.5 + 3.0) * 60 = 210 at which the callback is due.
    step(179);
    EXPECT_EQ(node->calls, 0);
    step(1);
    EXPECT_EQ(node->calls, 1);
    EXPECT_EQ(node->calledAtFrame, 210u);
    // Ten frames more show that the callback does not repeat and that the finished sequence has
    // left the node.
    step(10);
    EXPECT_EQ(node->calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PauseStopsActionsAndScheduledCallsButNotTouches) {
    node->setTouchEnabled(true);
    node->runAction(MoveBy::create(1.f, Point(60, 0)));
    node->schedule(&Counter::tick);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->ticks, 30);
    Director::instance()->pause();
    step(30);
    // The touch goes straight to the dispatcher, not through the frame loop, and still reaches the
    // layer while the director is paused.
    Director::instance()->getTouchDispatcher()->touchBegan(0, Point(1, 1));
    Director::instance()->getTouchDispatcher()->touchEnded(0, Point(1, 1));
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->ticks, 30);
    EXPECT_EQ(node->touches, 1);
    Director::instance()->resume();
    // Paused frames are not made up for: 30 ticks before and 30 after give 60, not 90.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->ticks, 60);
}

TEST_F(ActionTest, CallsOfANodeWaitUntilItIsOnTheStage) {
    auto* off = createWith<Counter>();
    // No parent holds this node during the first 20 frames, so the test keeps a reference of its
    // own until the release at the end.
    off->retain();
    off->scheduleOnce(&Counter::once, 0.f);
    off->runAction(MoveTo::create(0.1f, Point(5, 5)));
    // Far more than the 0.1 s move and the zero delay need, so only being off the stage can hold
    // them back.
    step(20);
    EXPECT_EQ(off->calls, 0);
    EXPECT_EQ(off->getPosition(), Point(0, 0));
    scene->addChild(off);
    step(1);
    EXPECT_EQ(off->calls, 1);
    // The move takes 0.1 * 60 = 6 frames, counted from when the node joined the scene.
    step(6);
    EXPECT_EQ(off->getPosition(), Point(5, 5));
    off->release();
}

TEST_F(ActionTest, ScheduleOnceCancelAndRepeat) {
    node->scheduleOnce(&Counter::once, 0.5f);
    step(29);
    EXPECT_EQ(node->calls, 0);
    step(1);
    EXPECT_EQ(node->calls, 1);
    node->scheduleOnce(&Counter::once, 0.5f);
    node->unschedule(&Counter::once);
    step(60);
    EXPECT_EQ(node->calls, 1);
    node->schedule(&Counter::tick, 0.25f, 2, 0.f); // three calls in all
    // 120 frames are 2 s, room for about eight calls at 0.25 s, so it is the repeat count that
    // stops at three.
    step(120);
    EXPECT_EQ(node->ticks, 3);
}

TEST_F(ActionTest, RepeatBlinkSpawnAndForever) {
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, Point(10, 0)), CallFunc::create(node, &Counter::done)}), 3));
    node->runAction(Blink::create(0.5f, 2));
    // One round is 0.25 s, or 15 frames, and its callback runs in the same frame in which the move
    // ends.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->calls, 1);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->calls, 3);
    EXPECT_TRUE(node->isVisible()); // blink restores the visibility it started with

    auto* spinner = createWith<Counter>();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    spinner->runAction(Spawn::create({FadeTo::create(0.5f, 55), ScaleTo::create(1.f, 2.f)}));
    // 45 frames are 0.75 s: 0.75 / 0.5 * 90 = 135 degrees, and a scale of 1 + 0.75 = 1.75. The
    // shorter fade has already ended and holds 55 while the scaling goes on.
    step(45);
    EXPECT_NEAR(spinner->getRotation(), 135, 1e-2);
    EXPECT_EQ(spinner->getOpacity(), 55);
    EXPECT_NEAR(spinner->getScale(), 1.75f, 1e-3);
    step(30);
    EXPECT_NEAR(spinner->getRotation(), 225, 1e-2);
    EXPECT_NEAR(spinner->getScale(), 2.f, 1e-3);
    spinner->stopAllActions();
    step(5);
    EXPECT_NEAR(spinner->getRotation(), 225, 1e-2);
}

TEST_F(ActionTest, CubicCurveEndsAtItsEndPointAndEasingsKeepEnds) {
    // The end point comes first, then the two control points. Halfway, each control point weighs
    // 3/8, so y = 0.375 * 50 + 0.375 * 50 = 37.5.
    BezierConfig c{Point(100, 0), Point(0, 50), Point(100, 50)};
    node->runAction(BezierTo::create(0.5f, c));
    step(15);
    EXPECT_NEAR(node->getPositionY(), 37.5f, 1e-2); // the curve's top at half time
    step(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);

    struct Case {
        const char* name;
        ActionEase* ease;
    };
    Case cases[] = {{"in", EaseIn::create(MoveBy::create(1, {}), 2)},
                    {"out", EaseOut::create(MoveBy::create(1, {}), 2)},
                    {"inout", EaseInOut::create(MoveBy::create(1, {}), 2)},
                    {"backin", EaseBackIn::create(MoveBy::create(1, {}))},
                    {"backout", EaseBackOut::create(MoveBy::create(1, {}))},
                    {"backinout", EaseBackInOut::create(MoveBy::create(1, {}))},
                    {"bouncein", EaseBounceIn::create(MoveBy::create(1, {}))},
                    {"bounceout", EaseBounceOut::create(MoveBy::create(1, {}))},
                    {"bounceinout", EaseBounceInOut::create(MoveBy::create(1, {}))}};
    // ease() is called directly, without running the action, so this checks the curves alone: a
    // wrong value at 1 would leave a move short of its target or past it.
    for (const Case& k : cases) {
        EXPECT_NEAR(k.ease->ease(0.f), 0.f, 1e-4) << k.name;
        EXPECT_NEAR(k.ease->ease(1.f), 1.f, 1e-4) << k.name;
    }
    EXPECT_LT(EaseBackIn::create(MoveBy::create(1, {}))->ease(0.2f), 0.f); // pulls back first
    EXPECT_NEAR(EaseInOut::create(MoveBy::create(1, {}), 3)->ease(0.5f), 0.5f, 1e-4);
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeIsSafe) {
    auto* victim = createWith<Counter>();
    scene->addChild(victim);
    victim->runAction(
        Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] {})}));
    victim->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    // Removal falls due after about 6 frames, with a sequence step still to come and a second
    // action still running. The victim may be gone afterwards, so only the scene is asked, and it
    // keeps the fixture's node.
    step(10);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}
