// The clipping node: which pixels its content covers, where the stencil's rectangles are, and
// the rectangle decomposition it draws with.

#include "support/HeadlessFixture.h"

#include "engine/actions/Actions.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace tw;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
// The guide's dimming, RGBA (10, 10, 10, 150), over opaque red.
constexpr Color4B kDimmedRed{111, 6, 6, 255};

::testing::AssertionResult pixelIs(const Image& img, Point design, Color4B want, int tol = 3) {
    int x = static_cast<int>(design.x), y = img.height - 1 - static_cast<int>(design.y);
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure()
               << "(" << design.x << "," << design.y << ") is outside the frame";
    const uint8_t* p = img.pixel(x, y);
    int got[3] = {p[0], p[1], p[2]}, exp[3] = {want.r, want.g, want.b};
    for (int k = 0; k < 3; ++k)
        if (std::abs(got[k] - exp[k]) > tol)
            return ::testing::AssertionFailure()
                   << "(" << design.x << "," << design.y << ") is " << got[0] << "," << got[1] << ","
                   << got[2] << ", expected " << exp[0] << "," << exp[1] << "," << exp[2];
    return ::testing::AssertionSuccess();
}

class ClippingNodeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Image white;
        white.width = white.height = 8;
        white.rgba.assign(8 * 8 * 4, 255);
        tex_ = Texture2D::createWithImage(white);
        ASSERT_NE(tex_.get(), nullptr);
        addToScene(LayerColor::create(kRed));
    }
    void TearDown() override {
        tex_.reset();
        HeadlessTest::TearDown();
    }
    // A white sprite covering `r` of its parent (lower-left anchor).
    Sprite* hole(Node* parent, const Rect& r) {
        Sprite* s = Sprite::createWithTexture(tex_.get());
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(r.origin);
        s->setScaleX(r.size.width / 8.f);
        s->setScaleY(r.size.height / 8.f);
        parent->addChild(s);
        return s;
    }
    // A guide-like overlay: the dimming layer clipped by `stencil`.
    ClippingNode* overlay(Node* stencil, bool inverted) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->setAlphaThreshold(0.5f);
        clip->addChild(LayerColor::create(Color4B{10, 10, 10, 150}), 0, 1);
        addToScene(clip, 1);
        return clip;
    }
    Image frame() {
        Image img;
        EXPECT_TRUE(host().lastFrame(img));
        return img;
    }
    RefPtr<Texture2D> tex_;
};

TEST_F(ClippingNodeTest, InvertedDimsEverythingButTheStencilSprites) {
    Node* stencil = Layer::create();
    hole(stencil, Rect(100, 100, 120, 80));
    hole(stencil, Rect(300, 500, 64, 81));
    hole(stencil, Rect(400, 200, 100, 100))->setVisible(false); // hidden: no hole
    ClippingNode* clip = overlay(stencil, true);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    step();
    screenshot();
    Image img = frame();

    // Inside the holes the red below shows unchanged (and the stencil itself is not drawn).
    for (Point p : {Point(160, 140), Point(102, 102), Point(218, 178), Point(332, 540), Point(362, 579)})
        EXPECT_TRUE(pixelIs(img, p, kRed));
    // Around them, in the hidden sprite's place and far away, the dimming covers the red.
    for (Point p : {Point(97, 140), Point(223, 140), Point(160, 97), Point(160, 183), Point(332, 584),
                    Point(450, 250), Point(5, 5), Point(635, 955)})
        EXPECT_TRUE(pixelIs(img, p, kDimmedRed));
}

TEST_F(ClippingNodeTest, HolesFollowEveryTransformAndRotatedOnesOpenTheirBoundingBox) {
    Node* stencil = Node::create();
    Node* group = Node::create();
    group->setPosition(100, 100);
    group->setScale(2);
    stencil->addChild(group);
    hole(group, Rect(10, 10, 20, 20)); // 40 x 40 in the stencil at (120, 120)
    Sprite* diamond = hole(stencil, Rect(0, 0, 40, 40));
    diamond->setAnchorPoint(Point(0.5f, 0.5f));
    diamond->setPosition(400, 600);
    diamond->setRotation(45);
    ClippingNode* clip = overlay(stencil, true);
    clip->setPosition(50, 40); // the stencil lives in the clipping node's space

    std::vector<Rect> rects = clip->stencilRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].getMinX(), 170, 1e-3);
    EXPECT_NEAR(rects[0].getMinY(), 160, 1e-3);
    EXPECT_NEAR(rects[0].size.width, 40, 1e-3);
    EXPECT_NEAR(rects[0].size.height, 40, 1e-3);
    const float half = 20.f * std::sqrt(2.f);
    EXPECT_NEAR(rects[1].getMinX(), 450 - half, 1e-3);
    EXPECT_NEAR(rects[1].getMaxY(), 640 + half, 1e-3);

    step();
    screenshot();
    Image img = frame();
    EXPECT_TRUE(pixelIs(img, Point(190, 180), kRed));
    EXPECT_TRUE(pixelIs(img, Point(165, 180), kDimmedRed));
    EXPECT_TRUE(pixelIs(img, Point(213, 180), kDimmedRed));
    // The rotated square's corner region: outside the square, inside its bounding box.
    EXPECT_TRUE(pixelIs(img, Point(450 + 25, 640 + 25), kRed));
    EXPECT_TRUE(pixelIs(img, Point(450 - 25, 640 - 25), kRed));
    EXPECT_TRUE(pixelIs(img, Point(450 + half + 3, 640), kDimmedRed));
}

TEST_F(ClippingNodeTest, PlainModeDrawsOnlyInsideTheUnionAndOverlapsOnce) {
    Node* stencil = Node::create();
    hole(stencil, Rect(100, 100, 100, 100));
    hole(stencil, Rect(150, 150, 100, 100));
    overlay(stencil, false);
    step();
    screenshot();
    Image img = frame();
    // The overlap is dimmed exactly as much as the rest: each pixel is drawn once.
    EXPECT_TRUE(pixelIs(img, Point(175, 175), kDimmedRed, 1));
    EXPECT_TRUE(pixelIs(img, Point(120, 120), kDimmedRed, 1));
    EXPECT_TRUE(pixelIs(img, Point(230, 230), kDimmedRed, 1));
    // Inside the union's bounding box but outside the union, and far away: untouched.
    EXPECT_TRUE(pixelIs(img, Point(120, 230), kRed));
    EXPECT_TRUE(pixelIs(img, Point(230, 120), kRed));
    EXPECT_TRUE(pixelIs(img, Point(400, 400), kRed));
}

TEST_F(ClippingNodeTest, StencilActionsRunAndAnEmptyStencilCutsNothing) {
    Node* stencil = Node::create();
    Sprite* s = hole(stencil, Rect(200, 200, 64, 64));
    s->setVisible(false);
    s->runAction(Sequence::create({DelayTime::create(0.2f), Show::create()}));
    ClippingNode* clip = overlay(stencil, true);
    step();
    EXPECT_TRUE(clip->stencilRects().empty());
    EXPECT_TRUE(pixelIs(frame(), Point(230, 230), kDimmedRed));
    stepSeconds(0.3);
    EXPECT_EQ(clip->stencilRects().size(), 1u);
    EXPECT_TRUE(pixelIs(frame(), Point(230, 230), kRed));

    // A sprite scaled to nothing (a hole about to grow) opens nothing.
    s->setScale(0);
    step();
    EXPECT_TRUE(pixelIs(frame(), Point(230, 230), kDimmedRed));

    // Without a stencil: inverted shows all of the content, plain none of it.
    clip->setStencil(nullptr);
    step();
    EXPECT_TRUE(pixelIs(frame(), Point(230, 230), kDimmedRed));
    clip->setInverted(false);
    step();
    EXPECT_TRUE(pixelIs(frame(), Point(230, 230), kRed));
}

// Random holes, both modes: the pieces never overlap and cover exactly the wanted area.
TEST(ClippingNodeDecompose, PiecesAreDisjointAndCoverExactlyTheWantedArea) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50.f, 650.f), len(0.f, 200.f);
    const Rect bounds(0, 0, 640, 960);
    for (int round = 0; round < 40; ++round) {
        std::vector<Rect> holes;
        int n = round % 9;
        for (int i = 0; i < n; ++i) holes.emplace_back(pos(rng), pos(rng) * 1.4f, len(rng), len(rng));
        for (bool inside : {true, false}) {
            std::vector<Rect> pieces = ClippingNode::decompose(bounds, holes, inside);
            for (std::size_t a = 0; a < pieces.size(); ++a) {
                ASSERT_GT(pieces[a].size.width, 0);
                ASSERT_GT(pieces[a].size.height, 0);
                for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                    float w = std::min(pieces[a].getMaxX(), pieces[b].getMaxX()) -
                              std::max(pieces[a].getMinX(), pieces[b].getMinX());
                    float h = std::min(pieces[a].getMaxY(), pieces[b].getMaxY()) -
                              std::max(pieces[a].getMinY(), pieces[b].getMinY());
                    ASSERT_FALSE(w > 0 && h > 0) << "round " << round << ": pieces " << a << " and " << b;
                }
            }
            // Sample points a little off the hole edges (the edges snap to 1/64 point).
            for (int k = 0; k < 400; ++k) {
                Point p(std::uniform_real_distribution<float>(0, 640)(rng),
                        std::uniform_real_distribution<float>(0, 960)(rng));
                auto strictlyIn = [&](const Rect& r, float m) {
                    return p.x > r.getMinX() + m && p.x < r.getMaxX() - m && p.y > r.getMinY() + m &&
                           p.y < r.getMaxY() - m;
                };
                bool nearEdge = false, inHole = false;
                for (const Rect& h : holes) {
                    if (strictlyIn(h, 0.05f))
                        inHole = true;
                    else if (strictlyIn(h, -0.05f))
                        nearEdge = true;
                }
                if (nearEdge && !inHole) continue;
                bool covered = false;
                for (const Rect& r : pieces) covered = covered || strictlyIn(r, 0.f);
                ASSERT_EQ(covered, inHole == inside) << "round " << round << " point " << p.x << "," << p.y;
            }
        }
    }
}

} // namespace
