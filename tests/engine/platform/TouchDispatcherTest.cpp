/*
 * Sends touches straight to the director's TouchDispatcher and checks which layers are asked, in
 * what order, and which of them go on to hear moves and ends. Each Probe logs its name and the
 * phase, and answers a began with its claims flag. Lower priorities are asked first and, among
 * equals, the layer registered last. A move or end belongs to the touch begun under the same id
 * and goes to the layers that claimed it, so a test must send touchBegan first.
 */
#include "../EngineTest.h"

#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Layer.h"

using namespace tw;

namespace {
// A layer that logs what it is asked and claims according to `claims`.
struct Probe : Layer {
    std::string name;
    std::vector<std::string>* log = nullptr;
    bool claims = true;
    std::function<void()> onBegan;
    bool onTouchBegan(Touch*) override {
        log->push_back(name + ".began");
        // Runs before the claim is returned, so a hook can change registrations while the
        // dispatcher is still going through its layers.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + ".moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ".ended"); }
};

class TouchTest : public EngineTest {
protected:
    // Everything is set before addChild, so the layer enters the stage with its final priority,
    // and the order of add calls decides who is newest among equals.
    Probe* add(const std::string& name, int priority, bool swallows, bool claims = true) {
        auto* p = createWith<Probe>();
        p->name = name;
        p->log = &calls;
        p->claims = claims;
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallows);
        p->setTouchEnabled(true);
        scene->addChild(p);
        return p;
    }
    void tap() {
        td()->touchBegan(0, Point(10, 10));
        td()->touchEnded(0, Point(10, 10));
    }
    TouchDispatcher* td() { return Director::instance()->getTouchDispatcher(); }
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    Scene* scene = nullptr;
    std::vector<std::string> calls;
};
} // namespace

TEST_F(TouchTest, AscendingPriorityAndNewestFirstAmongEquals) {
    add("a0", 0, false);
    add("b0", 0, false);
    add("m1", -1, false);
    add("p2", 2, false);
    tap();
    // Nobody swallows, so all four are asked: -1 first, then b0 before the older a0, then 2. The
    // ends follow the same order.
    EXPECT_EQ(calls, (std::vector<std::string>{"m1.began", "b0.began", "a0.began", "p2.began", "m1.ended",
                                               "b0.ended", "a0.ended", "p2.ended"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTouchFromLaterHandlers) {
    add("below", 0, false);
    add("dialog", -1, true);
    add("declines", -1, true, /*claims=*/false); // registered last: asked first, lets it pass
    tap();
    // Swallowing needs a claim: declines has the flag set but returns false, so the touch goes on
    // to dialog, which claims it and keeps it from below. The end reaches the claimant alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"declines.began", "dialog.began", "dialog.ended"}));
}

// A modal layer registers before its children; its buttons at the same priority are asked first,
// and a dialog opened later is asked before an earlier one.
TEST_F(TouchTest, DialogButtonsBeforeDialogAndLaterDialogFirst) {
    add("map", 0, false);
    auto makeDialog = [&](const std::string& name) {
        auto* dlg = createWith<Probe>();
        dlg->name = name;
        dlg->log = &calls;
        // The swallow flag is left at its default here, and the expected log relies on that
        // default being on: once second claims, neither first nor map is asked.
        dlg->setTouchPriority(-1);
        dlg->setTouchEnabled(true);
        auto* btn = createWith<Probe>();
        btn->name = name + ".button";
        btn->log = &calls;
        btn->setTouchPriority(-1);
        // Lets the touch go on to the dialog behind the button, so the log shows the order of the
        // two.
        btn->setSwallowsTouches(false);
        btn->setTouchEnabled(true);
        // The button is attached while the dialog is still off the stage, so one addChild on the
        // scene brings in both, the dialog before its child.
        dlg->addChild(btn);
        scene->addChild(dlg);
        return dlg;
    };
    makeDialog("first");
    Probe* second = makeDialog("second");
    td()->touchBegan(0, Point(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"second.button.began", "second.began"}));
    td()->touchEnded(0, Point(1, 1));
    calls.clear();
    // Takes the dialog's button away with it, so the next touch starts at the first dialog.
    second->removeFromParent();
    td()->touchBegan(1, Point(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"first.button.began", "first.began"}));
}

TEST_F(TouchTest, RegistrationChangesDuringDispatchApplyAfterIt) {
    Probe* a = add("a", 0, false);
    Probe* late = nullptr;
    a->onBegan = [&]() {
        late = createWith<Probe>();
        late->name = "late";
        late->log = &calls;
        // Would put late ahead of a if the registration took effect during the dispatch.
        late->setTouchPriority(-5);
        late->setSwallowsTouches(false);
        late->setTouchEnabled(true);
        scene->addChild(late);
        a->setTouchEnabled(false); // removal waits until the touch is dispatched
    };
    // Comes after a in the order, so its entry shows that the dispatch carries on past the changes
    // made in a's hook.
    Probe* b = add("b", 1, false);
    (void)b;
    td()->touchBegan(0, Point(1, 1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.began", "b.began"}));
    a->onBegan = nullptr;
    calls.clear();
    td()->touchEnded(0, Point(1, 1));
    // `a` left before the end arrived; `late` never saw this touch.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.ended"}));
    calls.clear();
    tap();
    // A new touch sees both changes: late leads with -5 and a is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.began", "b.began", "late.ended", "b.ended"}));
}

TEST_F(TouchTest, MovesReachOnlyClaimantsAndTouchesArriveWhilePaused) {
    add("claims", 0, false);
    // Its false answer to the began means it gets neither the move nor the end.
    add("declines", 1, false, false);
    Director::instance()->pause();
    td()->touchBegan(0, Point(1, 1));
    td()->touchMoved(0, Point(3, 1));
    td()->touchEnded(0, Point(3, 1));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"claims.began", "declines.began", "claims.moved", "claims.ended"}));
}
