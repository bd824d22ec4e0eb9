/*
 * Posts messages through the shared MessageCenter and checks who hears them, in what order, and
 * what happens when a handler changes the subscriptions while the post is still running. Handlers
 * append short strings to the log that g_log points at, so a test compares one flat list with the
 * expected call order. Listener ties its subscriptions to being on the stage, while Counter leaves
 * them to Subscription handles held by the test body. The log pointer is set in SetUp and must be
 * in place before the first post.
 */
#include "../EngineTest.h"

#include "engine/base/Boxed.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Node.h"

using namespace tw;

namespace {
std::vector<std::string>* g_log;

// Subscribes on entering the stage and drops its subscriptions on leaving, as every screen does.
struct Listener : Node {
    std::string name;
    // Runs after the log entry is written, so whatever it triggers appears behind this listener's
    // own entry.
    std::function<void()> onPing;
    Subscriptions subs;
    void onEnter() override {
        Node::onEnter();
        subs.add(MessageCenter::instance().subscribe(this, &Listener::waitPingMsg, "PingMsg"));
        subs.add(MessageCenter::instance().subscribe(this, &Listener::waitPongMsg, "PongMsg"));
    }
    void onExit() override {
        subs.clear();
        Node::onExit();
    }
    void waitPingMsg(Ref* payload) {
        // A post without a payload arrives as a failed cast and logs "a.ping"; a BoxedInt of 3
        // logs "a.ping3".
        auto* v = dynamic_cast<BoxedInt*>(payload);
        g_log->push_back(name + ".ping" + (v ? std::to_string(v->getValue()) : ""));
        if (onPing) onPing();
    }
    void waitPongMsg(Ref*) { g_log->push_back(name + ".pong"); }
};

// A plain object whose subscriptions the test holds.
struct Counter : Ref {
    explicit Counter(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onPing;
    void waitPingMsg(Ref*) {
        g_log->push_back(name);
        if (onPing) onPing();
    }
};

class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &calls;
        scene = runScene();
    }
    // Entering the running scene calls onEnter, so the order of add calls is the subscription
    // order. The scene holds the node: a caller that removes it and still needs the pointer must
    // retain it first.
    Listener* add(const std::string& name) {
        auto* l = createWith<Listener>();
        l->name = name;
        scene->addChild(l);
        return l;
    }
    Scene* scene = nullptr;
    std::vector<std::string> calls;
    MessageCenter& mc = MessageCenter::instance();
};
} // namespace

TEST_F(MessageTest, SubscriptionOrderAndNestedPostsDeliveredInside) {
    Listener* a = add("a");
    add("b");
    // The nested post runs to its end before the outer one goes on, so both pongs are logged ahead
    // of b.ping3.
    a->onPing = [&]() { mc.post("PongMsg"); };
    // The result counts the two ping handlers; the two pongs of the nested post are not added.
    EXPECT_EQ(mc.post("PingMsg", BoxedInt::create(3)), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping3", "a.pong", "b.pong", "b.ping3"}));
}

TEST_F(MessageTest, NodeOffTheStageHearsNothing) {
    Listener* a = add("a");
    add("b");
    // Keeps the node alive after removal, so its silence comes from leaving the stage and not from
    // being destroyed.
    a->retain();
    a->removeFromParent();
    mc.post("PingMsg");
    EXPECT_EQ(calls, (std::vector<std::string>{"b.ping"}));
    a->release();
}

TEST_F(MessageTest, UnsubscribeAndSubscribeDuringPost) {
    Listener* a = add("a");
    Listener* b = add("b");
    Listener* c = nullptr;
    a->onPing = [&]() {
        b->removeFromParent(); // b is destroyed here: it must not be called
        c = add("c");          // c first hears the next post
    };
    mc.post("PingMsg");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping"}));
    // Without this the second post would use the destroyed b again and add another c.
    a->onPing = nullptr;
    calls.clear();
    mc.post("PingMsg");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping", "c.ping"}));
}

TEST_F(MessageTest, DestroyedSubscriberEndsItsSubscriptions) {
    auto* raw = createWith<Listener>();
    raw->name = "raw";
    raw->onEnter(); // subscribed without a parent
    // The drain gives up the pool's reference, so this one keeps the node alive until the explicit
    // release. Listener::onExit never runs here; destroying the node has to end the subscriptions
    // by itself.
    raw->retain();
    AutoreleasePool::instance().drain();
    raw->release(); // destroyed while still subscribed
    EXPECT_EQ(mc.subscriberCount("PingMsg"), 0u);
    mc.post("PingMsg");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageTest, SubscriptionDeliversWhileItsHolderKeepsIt) {
    Counter a("a"), b("b");
    // Declared outside the block so that a's subscription can outlive sa, the handle it was made
    // with.
    Subscription kept;
    {
        Subscription sa = mc.subscribe(&a, &Counter::waitPingMsg, "PingMsg");
        Subscription sb = mc.subscribe(&b, &Counter::waitPingMsg, "PingMsg");
        EXPECT_FALSE(mc.subscribe(&a, &Counter::waitPingMsg, "PingMsg")); // the same again: ignored
        kept = std::move(sa);                                             // handed on: still delivers
        EXPECT_FALSE(sa);
        EXPECT_TRUE(kept);
        mc.post("PingMsg");
    } // sb destroyed here: b hears no more
    EXPECT_EQ(mc.subscriberCount("PingMsg"), 1u);
    mc.post("PingMsg");
    Subscription moved(std::move(kept));
    mc.post("PingMsg");
    // b is subscribed first, then the assignment drops the subscription that moved held for a.
    moved = mc.subscribe(&b, &Counter::waitPingMsg, "PingMsg"); // assigning ends a's subscription
    mc.post("PingMsg");
    moved.reset();
    moved.reset(); // resetting an empty one does nothing
    mc.post("PingMsg");
    // Post by post: a and b, then a, then a through the moved handle, then b, then nobody.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "a", "b"}));
    EXPECT_EQ(mc.subscriberCount("PingMsg"), 0u);
}

// b's handler resets one subscription during the post, its own included.
TEST_F(MessageTest, SubscriptionResetDuringAPost) {
    struct Case {
        // Index into subs of the handle b resets; first is the log of the post in which that
        // happens, second that of the next post.
        int reset;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {0, {"a", "b", "c"}, {"b", "c"}}, // an earlier one: already called
        {1, {"a", "b", "c"}, {"a", "c"}}, // its own, inside its handler
        {2, {"a", "b"}, {"a", "b"}},      // a later one: not called afterwards
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reset);
        Counter counters[3] = {Counter("a"), Counter("b"), Counter("c")};
        Subscription subs[3];
        for (int i = 0; i < 3; ++i) subs[i] = mc.subscribe(&counters[i], &Counter::waitPingMsg, "PingMsg");
        // The hook stays set for the second post. In cases 0 and 2 b is called again and resets an
        // empty handle, so the count is still 2; it drops at once, not when the post ends.
        counters[1].onPing = [&]() {
            subs[k.reset].reset();
            EXPECT_EQ(mc.subscriberCount("PingMsg"), 2u);
        };
        calls.clear();
        mc.post("PingMsg");
        EXPECT_EQ(calls, k.first);
        calls.clear();
        mc.post("PingMsg");
        EXPECT_EQ(calls, k.second);
    }
}

TEST_F(MessageTest, NodeDroppingItsSubscriptionsInItsOwnHandler) {
    Listener* a = add("a");
    add("b");
    // Clears the pong subscription along with the ping one, so the later PongMsg reaches b alone.
    a->onPing = [&]() { a->subs.clear(); };
    EXPECT_EQ(mc.post("PingMsg"), 2);
    mc.post("PongMsg");
    mc.post("PingMsg");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping", "b.ping", "b.pong", "b.ping"}));
}
