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
        auto* v = dynamic_cast<BoxedInt*>(payload);
        g_log->push_back(name + ".ping" + (v ? std::to_string(v->getValue()) : ""));
        if (onPing) onPing();
    }
    void waitPongMsg(Ref*) { g_log->push_back(name + ".pong"); }
};

class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &calls;
        scene = runScene();
    }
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
    a->onPing = [&]() { mc.post("PongMsg"); };
    EXPECT_EQ(mc.post("PingMsg", BoxedInt::create(3)), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping3", "a.pong", "b.pong", "b.ping3"}));
}

TEST_F(MessageTest, NodeOffTheStageHearsNothing) {
    Listener* a = add("a");
    add("b");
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
    a->onPing = nullptr;
    calls.clear();
    mc.post("PingMsg");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping", "c.ping"}));
}

TEST_F(MessageTest, DestroyedSubscriberEndsItsSubscriptions) {
    auto* raw = createWith<Listener>();
    raw->name = "raw";
    raw->onEnter(); // subscribed without a parent
    raw->retain();
    AutoreleasePool::instance().drain();
    raw->release(); // destroyed while still subscribed
    EXPECT_EQ(mc.subscriberCount("PingMsg"), 0u);
    mc.post("PingMsg");
    EXPECT_TRUE(calls.empty());
}
