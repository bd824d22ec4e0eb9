/*
 * Checks how Node orders its children, finds them by tag, passes on enter and exit, and converts
 * between coordinate spaces. Most tests use trees that belong to no scene, since ordering, tags
 * and geometry need none. The enter and exit test attaches its nodes to a running scene and
 * records events through StageProbe.
 */
#include "../EngineTest.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace tw;

namespace {
struct StageProbe : Node {
    // Has no initial value, so nodes should be made through probe(), which sets it before they can
    // enter a scene.
    std::vector<std::string>* events;
    std::string name;
    void onEnter() override {
        events->push_back(name + ".enter");
        // The base call passes the event on to the children. Logging before it puts the parent
        // ahead of them in the list.
        Node::onEnter();
    }
    void onExit() override {
        events->push_back(name + ".exit");
        Node::onExit();
    }
};
StageProbe* probe(std::vector<std::string>* ev, const std::string& name) {
    auto* p = createWith<StageProbe>();
    p->events = ev;
    p->name = name;
    return p;
}
} // namespace

using NodeTest = EngineTest;

TEST_F(NodeTest, ChildrenOrderedByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    // The z is 1 already, yet setting it counts as a new arrival, so `a` goes behind `c`.
    a->setZOrder(1); // re-ordering moves it after the others of its z
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTest, TagLookupFollowsRetaggingAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 11);
    parent->addChild(b, 0, 12);
    EXPECT_EQ(parent->getChildByTag(11), a);
    a->setTag(33);
    EXPECT_EQ(parent->getChildByTag(11), nullptr);
    EXPECT_EQ(parent->getChildByTag(33), a);
    b->setTag(33); // two children share a tag: either one, never a stale one
    // Removing one holder of a shared tag must leave the other one findable.
    parent->removeChild(a);
    EXPECT_EQ(parent->getChildByTag(33), b);
    parent->removeChildByTag(33);
    EXPECT_EQ(parent->getChildByTag(33), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> ev;
    Scene* scene = runScene();
    StageProbe* p = probe(&ev, "p");
    // Attached before `p` joins the scene, so a single addChild has to bring both nodes in.
    p->addChild(probe(&ev, "c"));
    scene->addChild(p);
    EXPECT_EQ(ev, (std::vector<std::string>{"p.enter", "c.enter"}));
    EXPECT_TRUE(p->isRunning());
    ev.clear();
    p->removeFromParent();
    EXPECT_EQ(ev, (std::vector<std::string>{"p.exit", "c.exit"}));
}

TEST_F(NodeTest, SpaceConversionsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // The box is in the parent's space, so the parent's scale plays no part: the centred anchor
    // puts its corner at (10 - 20, 10 - 10) = (-10, 0).
    Rect bb = child->boundingBox();
    EXPECT_FLOAT_EQ(bb.origin.x, -10);
    EXPECT_FLOAT_EQ(bb.origin.y, 0);
    EXPECT_FLOAT_EQ(bb.size.width, 40);
    // The child's own corner is (-10, 0) in the parent; doubled and moved by (100, 50) it lands at
    // (80, 50).
    Point w = child->convertToWorldSpace(Point(0, 0));
    EXPECT_FLOAT_EQ(w.x, 100 + 2 * -10);
    EXPECT_FLOAT_EQ(w.y, 50 + 2 * 0);
    Point back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // The turn is about the anchor, so 40 x 20 becomes 20 x 40 while the centre stays at x = 10.
    child->setRotation(90); // clockwise: the box turns on its side
    bb = child->boundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-4);
    EXPECT_NEAR(bb.size.height, 40, 1e-4);
    EXPECT_NEAR(bb.getMidX(), 10, 1e-4);
}

// A layer's own (0, 0) lands exactly on its position, with no anchor offset like the one that
// shifts the child in the test above.
TEST_F(NodeTest, LayersPlaceTheirLowerLeftCorner) {
    Layer* l = Layer::create();
    l->setPosition(5, 7);
    Point w = l->convertToWorldSpace(Point(0, 0));
    EXPECT_FLOAT_EQ(w.x, 5);
    EXPECT_FLOAT_EQ(w.y, 7);
}
