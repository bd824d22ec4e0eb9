/*
 * Checks how the lightning layer turns posted lists of board cells into jagged strokes and corner
 * stars. A test puts a recording subclass of the layer on the scene, posts a key point list
 * through the message centre, and steps the scene frame by frame. It then reads back the recorded
 * strokes, the layer's list of active paths and the children of its star batch. The layer and the
 * tests share one grid, so cell centres computed here can be compared exactly with stroke ends.
 * Random numbers are seeded for each test, which lets a test replay the layer's draws and compare
 * pictures.
 */
#include "support/WidgetFixture.h"

#include "play/LightingLayer.h"

#include "board/Grid.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/PointStrExt.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tw;

namespace {

// One stroke in the direction it was drawn: `a` is where it started. The jagged segment test
// relies on that direction, while formsChain accepts a piece either way round.
struct Line {
    Point a, b;
};

/// The lightning layer with every straight piece written down (and still drawn).
class RecordingLighting : public LightingLayer {
public:
    // Strokes in drawing order, so with several segments each run of 16 belongs to one of them.
    // The list grows until a test or frame() clears it.
    std::vector<Line> lines;

protected:
    void strokeLine(const Point& a, const Point& b) override {
        // Noted first, then passed on to the real layer, so the screenshot test still finds pixels
        // on the screen.
        lines.push_back({a, b});
        LightingLayer::strokeLine(a, b);
    }
};

/// The payload the board posts: the cells of the path's ends and corners.
ObjectArray* keyPoints(std::initializer_list<CellPos> cells) {
    ObjectArray* a = ObjectArray::create();
    for (const CellPos& c : cells) a->addObject(Boxed<CellPos>::create(c));
    return a;
}

// Scales a 31-bit draw by 2^-31 into 0..1, one draw per call. The cast to float can round the
// largest draws up to 2^31, so 1.0 itself is possible.
float unit() {
    return static_cast<float>(random::next31()) * 4.656613e-10f;
}

/// True when the pieces join into one chain from `a` to `b`: both ends used once, every other
/// point exactly twice, and all pieces reachable from `a`.
bool formsChain(const std::vector<Line>& lines, Point a, Point b) {
    // Points are matched by their exact float coordinates, so neighbouring pieces must share a
    // bit-identical joint; a nearly equal one counts as a loose end.
    auto key = [](Point p) { return std::make_pair(p.x, p.y); };
    std::map<std::pair<float, float>, std::vector<std::size_t>> at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        at[key(lines[i].a)].push_back(i);
        at[key(lines[i].b)].push_back(i);
    }
    // Counting uses rules out gaps and branches. It also fails when `a` equals `b`, because a
    // closed chain uses that point twice where an end may be used once.
    for (auto& [p, uses] : at) {
        const bool end = p == key(a) || p == key(b);
        if (uses.size() != (end ? 1u : 2u)) return false;
    }
    // The counts alone would accept a separate closed loop beside the chain. Walking from `a`
    // catches it: with three chained pieces and a loop of three, the walk runs out of unseen
    // pieces at `b` after three steps and returns false.
    std::vector<bool> seen(lines.size(), false);
    Point cur = a;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::size_t next = lines.size();
        for (std::size_t i : at[key(cur)])
            if (!seen[i]) next = i;
        if (next == lines.size()) return false;
        seen[next] = true;
        // Leaves by whichever end of the piece is not the current point, so pieces drawn backwards
        // from the far end still join up.
        cur = key(lines[next].a) == key(cur) ? lines[next].b : lines[next].a;
    }
    return cur == b;
}

/// Distance of `p` from the segment a-b.
float distanceToSegment(Point p, Point a, Point b) {
    const Point d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    // A segment of zero length would divide by zero, so `t` stays 0 and the result is the plain
    // distance to `a`.
    float t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0.f;
    // Keeps the nearest point on the segment itself; past an end, the distance is measured to that
    // end.
    t = std::clamp(t, 0.f, 1.f);
    return p.distance(a + d * t);
}

// Fixture that owns the grid and the helpers for posting paths, stepping frames and reading the
// layer's state. SetUp must have built the grid before addLayer() or px() is used.
class LightingLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Data::installDescrambler();
        // A fixed seed gives each test the same sequence of random numbers, and so the same jagged
        // shapes, on every run.
        random::seed(1234);
        grid = Grid::forVisibleArea(Director::instance()->getVisibleOrigin(),
                                    Director::instance()->getVisibleSize());
    }

    RecordingLighting* addLayer() {
        auto* l = createWith<RecordingLighting>();
        // The layer gets the same grid that px() reads, so the expected corner points and the
        // drawn ones come from the same cell sizes and origin.
        l->initGrid(grid);
        addToScene(l);
        return l;
    }
    /// The pixel centre of a cell, where the lightning joins it.
    Point px(CellPos c) const { return grid.centreOf(c); }
    // Tests read the active path list straight after this call, so they count on the message being
    // delivered before it returns.
    static void post(Ref* payload) { MessageCenter::instance().post(msg::KeyPoint, payload); }
    /// Steps one frame and returns the pieces drawn in it.
    std::vector<Line> frame(RecordingLighting* l) {
        // Clearing before the step leaves just this frame's strokes. The caller gets a copy, which
        // stays valid when the next frame clears the list.
        l->lines.clear();
        step();
        return l->lines;
    }
    // Remaining frames of the path at index `i`. An entry of the wrong type or without a boxed
    // "time" gives -999, which cannot be mistaken for the 0 to 30 the tests expect.
    static int timeLeft(LightingLayer* l, std::size_t i) {
        auto* entry = dynamic_cast<Dictionary*>(l->getActivePaths()->objectAtIndex(i));
        auto* t = entry ? dynamic_cast<BoxedInt*>(entry->objectForKey("time")) : nullptr;
        return t ? t->getValue() : -999;
    }
    static std::size_t stars(LightingLayer* l) {
        return l->getStarBatch() ? l->getStarBatch()->getChildrenCount() : 0;
    }
    /// Stars at their starting scale: the ones added in the last frame.
    static std::vector<Point> newStars(LightingLayer* l) {
        std::vector<Point> out;
        for (Node* n : l->getStarBatch()->getChildren())
            if (std::fabs(n->getScale() - 0.8f) < 1e-4f) out.push_back(n->getPosition());
        return out;
    }

    Grid grid;
};

TEST_F(LightingLayerTest, InitMakesAnEmptyPathListAndAStarBatchOnTheStarPicture) {
    LightingLayer* l = LightingLayer::create();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
    SpriteBatchNode* batch = l->getStarBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), l);
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->getTexture(), TextureCache::instance().addImage("line_star.png"));
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->getContentSize(), Director::instance()->getWinSize());
}

// Replays the generator to predict the layer's result: the expected first middle and the final
// generator state are worked out from seed 77, then the same seed is set again for the real call.
TEST_F(LightingLayerTest, JaggedSegmentIsSixteenJoinedPiecesWithTwoDrawsPerSplit) {
    // A table of segments: horizontal, vertical, slanted, and one of zero length.
    const std::vector<std::pair<Point, Point>> cases = {
        {{100, 200}, {420, 200}}, {{300, 100}, {300, 800}}, {{50, 50}, {600, 900}}, {{200, 200}, {200, 200}}};
    for (auto [a, b] : cases) {
        SCOPED_TRACE(PointStrExt::positionToString(a) + " -> " + PointStrExt::positionToString(b));
        auto* l = createWith<RecordingLighting>();
        random::seed(77);
        // The x offset takes the first draw and the y offset the second, so this order must match
        // the layer's. For the segment (100,200) to (420,200), draws of 0.75 and 0.25 would put
        // the middle at (270,190).
        const float r1 = unit(), r2 = unit();
        const Point firstMiddle((a.x + b.x) * 0.5f + (r1 - 0.5f) * 40.f,
                                (a.y + b.y) * 0.5f + (r2 - 0.5f) * 40.f);
        // Skips the draws of the other 14 splits. Halving 40 gives 1 + 2 + 4 + 8 = 15 splits, 30
        // draws in all, and 2.5 is too small to split again, which leaves 16 pieces.
        for (int i = 0; i < 28; ++i) random::next31();
        const uint64_t after = random::state();

        random::seed(77);
        l->drawLighting(a, b, 40.f);
        ASSERT_EQ(l->lines.size(), 16u);
        // The first half starts at the near end, the second half from the far end towards the middle.
        EXPECT_EQ(l->lines[0].a, a);
        EXPECT_EQ(l->lines[8].a, b);
        // Splits at 40, 20, 10 and 5: fifteen splits of two draws each.
        EXPECT_EQ(random::state(), after);
        // The zero-length case has the same point at both ends, which formsChain rejects by
        // design, so it is checked by count and distance alone.
        if (a != b) {
            EXPECT_TRUE(formsChain(l->lines, a, b));
        }
        // The first middle point is a joint of the chain, within +-20 of the true middle.
        bool found = false;
        for (const Line& ln : l->lines)
            found = found || ln.a.distance(firstMiddle) < 1e-3f || ln.b.distance(firstMiddle) < 1e-3f;
        EXPECT_TRUE(found);
        EXPECT_LE(std::fabs(firstMiddle.x - (a.x + b.x) / 2), 20.f);
        EXPECT_LE(std::fabs(firstMiddle.y - (a.y + b.y) / 2), 20.f);
        // Every joint strays at most 20 + 10 + 5 + 2.5 on each axis, so well within 37.5 * sqrt 2.
        for (const Line& ln : l->lines) {
            // The middle of two strayed points strays no further than the worse of them before its
            // own shift is added, so the bounds add up level by level: 20, 30, 35, 37.5. With
            // 1.415 as sqrt 2 rounded up, the limit is about 53.06.
            EXPECT_LE(distanceToSegment(ln.a, a, b), 37.5f * 1.415f);
            EXPECT_LE(distanceToSegment(ln.b, a, b), 37.5f * 1.415f);
        }
    }
}

// Pins the split limit from both sides: 4.99 is drawn as it is, while exactly 5 still splits once,
// into halves of 2.5 that are drawn straight.
TEST_F(LightingLayerTest, DisplacementBelowFiveIsOneStraightLine) {
    auto* l = createWith<RecordingLighting>();
    const uint64_t before = random::state();
    l->drawLighting({10, 10}, {90, 30}, 4.99f);
    ASSERT_EQ(l->lines.size(), 1u);
    EXPECT_EQ(l->lines[0].a, Point(10, 10));
    EXPECT_EQ(l->lines[0].b, Point(90, 30));
    EXPECT_EQ(random::state(), before) << "a straight piece draws no random numbers";
    l->lines.clear();
    l->drawLighting({10, 10}, {90, 30}, 5.f);
    EXPECT_EQ(l->lines.size(), 2u);
}

// Follows one path through its whole life. The counter starts at 30 and drops by one in each drawn
// frame, so the 30th frame still draws and leaves 0; the next frame finds 0 and removes the entry.
TEST_F(LightingLayerTest, TwoPointPathIsDrawnInThirtyFramesWithoutStarsAndNewShapesEachFrame) {
    RecordingLighting* l = addLayer();
    step();
    const CellPos ca(1, 7), cb(7, 7);
    const Point a = px(ca), b = px(cb);
    ObjectArray* payload = keyPoints({ca, cb});
    post(payload);
    ASSERT_EQ(l->getActivePaths()->count(), 1u);
    EXPECT_EQ(timeLeft(l, 0), 30);
    auto* entry = dynamic_cast<Dictionary*>(l->getActivePaths()->objectAtIndex(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->objectForKey("keyPoint"), payload) << "the entry holds the payload itself";

    std::vector<Line> previous;
    for (int f = 1; f <= 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<Line> lines = frame(l);
        ASSERT_EQ(lines.size(), 16u);
        EXPECT_TRUE(formsChain(lines, a, b));
        EXPECT_EQ(timeLeft(l, 0), 30 - f);
        // Stars belong to inner corners, and a path of two points has none.
        EXPECT_EQ(stars(l), 0u);
        // The shape is drawn anew each frame, so at least one stroke end must differ from the
        // frame before; the first frame has nothing to compare with.
        if (!previous.empty()) {
            bool differs = false;
            for (std::size_t i = 0; i < lines.size(); ++i)
                differs = differs || lines[i].a != previous[i].a || lines[i].b != previous[i].b;
            EXPECT_TRUE(differs);
        }
        previous = lines;
    }
    // The 31st frame draws nothing and drops the path.
    EXPECT_EQ(frame(l).size(), 0u);
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
    EXPECT_EQ(frame(l).size(), 0u);
}

// Four points make three segments of 16 strokes, drawn in path order, so fixed slices of the 48
// can be checked against their own pair of points. Only the two inner points get stars.
TEST_F(LightingLayerTest, FourPointPathDrawsThreeSegmentsAndStarsAtBothCornersEachFrame) {
    RecordingLighting* l = addLayer();
    step();
    const CellPos c0(1, 7), c1(1, 3), c2(6, 3), c3(6, 6);
    const Point k0 = px(c0), k1 = px(c1), k2 = px(c2), k3 = px(c3);
    post(keyPoints({c0, c1, c2, c3}));
    const Texture2D* starTex = TextureCache::instance().addImage("line_star.png");
    std::size_t most = 0;
    for (int f = 1; f <= 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<Line> lines = frame(l);
        ASSERT_EQ(lines.size(), 48u);
        EXPECT_TRUE(formsChain({lines.begin(), lines.begin() + 16}, k0, k1));
        EXPECT_TRUE(formsChain({lines.begin() + 16, lines.begin() + 32}, k1, k2));
        EXPECT_TRUE(formsChain({lines.begin() + 32, lines.end()}, k2, k3));
        std::vector<Point> added = newStars(l);
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0], k1);
        EXPECT_EQ(added[1], k2);
        for (Node* n : l->getStarBatch()->getChildren()) {
            EXPECT_TRUE(n->getPosition() == k1 || n->getPosition() == k2) << "a star at an end point";
            auto* s = dynamic_cast<Sprite*>(n);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getTexture(), starTex);
        }
        most = std::max(most, stars(l));
    }
    // Each star pulses 0.2 s (12 frames) and removes itself: about 12 pairs overlap.
    EXPECT_GE(most, 2u * 11);
    // Two stars a frame would add up to 60 over the 30 frames if none were removed, so the upper
    // limit shows that old ones leave while new ones arrive.
    EXPECT_LE(most, 2u * 14);
    EXPECT_EQ(frame(l).size(), 0u);
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
    // The sparkle outlasts the line by about 0.2 s, then every star is gone.
    EXPECT_GT(stars(l), 0u);
    // The last stars were added in the 30th frame; 14 more steps cover their 12-frame pulse with a
    // little to spare.
    step(14);
    EXPECT_EQ(stars(l), 0u);
}

// A path round the outside runs along the board's edges, not through the outer ring's centres, which
// lie under the HUD's bars: each ring corner sits on the board's edge beside its inner neighbour.
TEST_F(LightingLayerTest, RunsRoundTheOutsideHugTheBoard) {
    RecordingLighting* l = addLayer();
    step();
    // An expected corner is the inner cell's centre moved half a cell towards the ring. Row 0 lies
    // at the top, where y is larger, so going from (2,1) to (2,0) adds halfH, while the bottom
    // ring subtracts it.
    const float halfW = grid.getCellWidth() / 2, halfH = grid.getCellHeight() / 2;
    const struct {
        CellPos a, ringA, ringB, b;
        Point cornerA, cornerB;
    } cases[] = {
        {{2, 1}, {2, 0}, {7, 0}, {7, 1}, px({2, 1}) + Point(0, halfH), px({7, 1}) + Point(0, halfH)},
        {{1, 8}, {1, 9}, {8, 9}, {8, 8}, px({1, 8}) - Point(0, halfH), px({8, 8}) - Point(0, halfH)},
        {{1, 3}, {0, 3}, {0, 6}, {1, 6}, px({1, 3}) - Point(halfW, 0), px({1, 6}) - Point(halfW, 0)},
        {{8, 2}, {9, 2}, {9, 5}, {8, 5}, px({8, 2}) + Point(halfW, 0), px({8, 5}) + Point(halfW, 0)},
    };
    for (const auto& c : cases) {
        post(keyPoints({c.a, c.ringA, c.ringB, c.b}));
        std::vector<Line> lines = frame(l);
        ASSERT_EQ(lines.size(), 48u);
        EXPECT_TRUE(formsChain({lines.begin(), lines.begin() + 16}, px(c.a), c.cornerA));
        EXPECT_TRUE(formsChain({lines.begin() + 16, lines.begin() + 32}, c.cornerA, c.cornerB));
        EXPECT_TRUE(formsChain({lines.begin() + 32, lines.end()}, c.cornerB, px(c.b)));
        // One of the path's 30 drawn frames is already used. These steps run out the rest and the
        // removal, so the next case's frame holds its own 48 strokes and no others.
        step(31);
    }
}

TEST_F(LightingLayerTest, StarPulsesUpThenDownAndRemovesItself) {
    RecordingLighting* l = addLayer();
    step();
    post(keyPoints({{1, 9}, {1, 4}, {5, 4}}));
    step();
    ASSERT_EQ(stars(l), 1u);
    // The reference keeps the star alive after it leaves the batch, so its parent can still be
    // read at the end. The path adds another star each frame, but this one stays the first child
    // while it lasts.
    RefPtr<Node> star = l->getStarBatch()->getChildren()[0];
    EXPECT_FLOAT_EQ(star->getScale(), 0.8f);
    step(6); // 0.1 s: grown to 1.3
    EXPECT_NEAR(star->getScale(), 1.3f, 0.03f);
    step(6); // 0.2 s: shrunk away
    EXPECT_NEAR(star->getScale(), 0.f, 0.03f);
    step(2);
    EXPECT_EQ(star->getParent(), nullptr);
}

// Shows that paths are drawn in posting order, yet at most one spent path is removed per frame,
// starting from the end of the list.
TEST_F(LightingLayerTest, PathsPostedTogetherAreDrawnSideBySideAndExpireOnePerFrameLastFirst) {
    RecordingLighting* l = addLayer();
    step();
    const CellPos c1(1, 8), d1(7, 8), c2(1, 2), d2(7, 2);
    const Point a1 = px(c1), b1 = px(d1), a2 = px(c2), b2 = px(d2);
    ObjectArray* first = keyPoints({c1, d1});
    post(first);
    post(keyPoints({c2, d2}));
    for (int f = 1; f <= 30; ++f) {
        std::vector<Line> lines = frame(l);
        ASSERT_EQ(lines.size(), 32u);
        EXPECT_TRUE(formsChain({lines.begin(), lines.begin() + 16}, a1, b1));
        EXPECT_TRUE(formsChain({lines.begin() + 16, lines.end()}, a2, b2));
    }
    // Both reach 0 together: the later one goes first, the other waits a frame, undrawn.
    EXPECT_EQ(frame(l).size(), 0u);
    ASSERT_EQ(l->getActivePaths()->count(), 1u);
    auto* left = dynamic_cast<Dictionary*>(l->getActivePaths()->objectAtIndex(0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->objectForKey("keyPoint"), first);
    // The waiting path stays at 0 rather than going negative: a frame that finds no time left
    // neither draws nor counts down.
    EXPECT_EQ(timeLeft(l, 0), 0);
    EXPECT_EQ(frame(l).size(), 0u);
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
}

TEST_F(LightingLayerTest, PathsPostedLaterLiveTheirOwnThirtyFrames) {
    RecordingLighting* l = addLayer();
    step();
    post(keyPoints({{1, 8}, {7, 8}}));
    step(10);
    post(keyPoints({{1, 2}, {7, 2}}));
    // The second path's 30 frames are 11 to 40. Both are drawn up to frame 30, 16 strokes each,
    // and in frame 31 the first is dropped while the second is still drawn.
    for (int f = 11; f <= 30; ++f) EXPECT_EQ(frame(l).size(), 32u) << "frame " << f;
    for (int f = 31; f <= 40; ++f) EXPECT_EQ(frame(l).size(), 16u) << "frame " << f;
    EXPECT_EQ(frame(l).size(), 0u);
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
}

TEST_F(LightingLayerTest, MissingElementSkipsOnlyThePairsThatContainIt) {
    const CellPos cells[4] = {{1, 7}, {1, 3}, {6, 3}, {6, 6}};
    const Point k[4] = {px(cells[0]), px(cells[1]), px(cells[2]), px(cells[3])};
    struct Case {
        int missing;
        std::vector<std::pair<int, int>> drawn; // key point pairs still drawn
        std::vector<int> starsAt;               // corners that still get a star
    };
    // A star goes with the drawn pair that starts at its corner, and point 0 gets none. With
    // element 2 missing, pair 1-2 is gone, so corner 1 has no star although pair 0-1 still ends
    // there.
    const std::vector<Case> cases = {
        {0, {{1, 2}, {2, 3}}, {1, 2}},
        {1, {{2, 3}}, {2}},
        {2, {{0, 1}}, {}},
        {3, {{0, 1}, {1, 2}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("missing element " + std::to_string(c.missing));
        RecordingLighting* l = addLayer();
        ObjectArray* payload = ObjectArray::create();
        for (int i = 0; i < 4; ++i) {
            if (i == c.missing)
                payload->addObject(BoxedInt::create(7)); // not a cell
            else
                payload->addObject(Boxed<CellPos>::create(cells[i]));
        }
        post(payload);
        std::vector<Line> lines = frame(l);
        ASSERT_EQ(lines.size(), 16u * c.drawn.size());
        for (std::size_t s = 0; s < c.drawn.size(); ++s)
            EXPECT_TRUE(formsChain({lines.begin() + 16 * s, lines.begin() + 16 * (s + 1)},
                                   k[c.drawn[s].first], k[c.drawn[s].second]));
        std::vector<Point> added = newStars(l);
        ASSERT_EQ(added.size(), c.starsAt.size());
        for (std::size_t s = 0; s < added.size(); ++s) EXPECT_EQ(added[s], k[c.starsAt[s]]);
        // Taking the layer off the scene ends its subscription, so the next case's message reaches
        // just the layer made for it.
        l->removeFromParent();
    }
}

TEST_F(LightingLayerTest, PayloadsThatAreNoPointListAreIgnoredWithALogLine) {
    // Emptied before the layer is added, so the two lines counted below also show that adding it
    // logs nothing.
    log.clear();
    RecordingLighting* l = addLayer();
    post(nullptr);
    post(BoxedString::create("(1.0,2.0)"));
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
    EXPECT_EQ(log.size(), 2u);
    // One point only: an entry that lives 30 frames and draws nothing.
    post(keyPoints({{1, 1}}));
    EXPECT_EQ(frame(l).size(), 0u);
    EXPECT_EQ(l->getActivePaths()->count(), 1u);
}

TEST_F(LightingLayerTest, HearsKeyPointsOnlyWhileOnTheStage) {
    auto* l = createWith<RecordingLighting>();
    // Without this reference the scene's release in removeFromParent could free the layer, and the
    // last checks still read its path list.
    RefPtr<LightingLayer> keep(l);
    post(keyPoints({{1, 1}, {2, 1}}));
    EXPECT_EQ(l->getActivePaths()->count(), 0u);
    addToScene(l);
    post(keyPoints({{1, 1}, {2, 1}}));
    EXPECT_EQ(l->getActivePaths()->count(), 1u);
    l->removeFromParent();
    post(keyPoints({{1, 1}, {2, 1}}));
    // Leaving the stage keeps the path already held; the message posted afterwards adds nothing.
    EXPECT_EQ(l->getActivePaths()->count(), 1u);
    EXPECT_EQ(MessageCenter::instance().subscriberCount(msg::KeyPoint), 0u);
}

TEST_F(LightingLayerTest, ScreenshotShowsABrightJaggedPathAlongTheCells) {
    Director* d = Director::instance();
    auto cell = [&](int col, int row) { return px(CellPos(col, row)); };

    // A U-shaped path: up from cell (2,4), along row 1, down to cell (7,4).
    const std::initializer_list<CellPos> u = {{2, 4}, {2, 1}, {7, 1}, {7, 4}};
    const Point k0 = cell(2, 4), k1 = cell(2, 1), k2 = cell(7, 1), k3 = cell(7, 4);
    addLayer();
    step();
    post(keyPoints(u));
    step(10);
    Image img;
    ASSERT_TRUE(host().lastFrame(img));
    ASSERT_EQ(img.width, 640);
    const float oy = d->getVisibleOrigin().y, ox = d->getVisibleOrigin().x;
    auto bright = [&](Point p) {
        // Image rows count from the top while scene y grows upwards, so y is flipped: in an image
        // 100 rows high, a point at the visible origin's height lands on row 99. Points outside
        // the image count as dark.
        const int x = int(std::lround(p.x - ox)), y = img.height - 1 - int(std::lround(p.y - oy));
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
        const uint8_t* px = &img.rgba[(std::size_t(y) * img.width + x) * 4];
        // All three colour channels must be high, so a strongly coloured pixel does not pass for
        // the whitish line.
        return px[0] > 150 && px[1] > 150 && px[2] > 150;
    };
    // Along every segment the line passes within 40 points on each side.
    const Point keys[4] = {k0, k1, k2, k3};
    for (int s = 0; s < 3; ++s) {
        const Point a = keys[s], b = keys[s + 1];
        const Point dir = (b - a) / a.distance(b);
        const Point normal(-dir.y, dir.x);
        // Samples at 0.1 to 0.9 stay clear of the ends and corners. The limit of 0.95 leaves room
        // for rounding in the repeated addition, so the 0.9 sample is not lost.
        for (float t = 0.1f; t < 0.95f; t += 0.1f) {
            const Point c = a + (b - a) * t;
            bool hit = false;
            // Searches across the segment, since the line rarely runs through its true centre. A
            // segment split from 40 strays at most 37.5 to either side, so 40 points reach it.
            for (int off = -40; off <= 40 && !hit; ++off) hit = bright(c + normal * float(off));
            EXPECT_TRUE(hit) << "segment " << s << " at t=" << t;
        }
    }
    // Nothing bright far away from the path (inside the U, below the cells).
    for (Point p : {cell(4, 3), cell(5, 3), cell(4, 6), cell(1, 8), cell(8, 8)}) EXPECT_FALSE(bright(p));
    EXPECT_FALSE(screenshot("black").empty());

    // The same path over the board picture and a few fruit tiles, for the eye.
    ASSERT_NE(addBoardBackground(), nullptr);
    // The pattern gives picture numbers 1 to 6 that change along each row; row 2, column 3 gives 1
    // + 9 % 6 = 4.
    for (int row = 2; row <= 6; ++row)
        for (int col = 3; col <= 6; ++col)
            if (Sprite* tile = Sprite::create("fruit_" + std::to_string(1 + (row * 3 + col) % 6) + ".png")) {
                tile->setPosition(cell(col, row));
                scene()->addChild(tile, -1);
            }
    for (Point p : {k0, k3})
        if (Sprite* tile = Sprite::create("fruit_9.png")) {
            tile->setPosition(p);
            scene()->addChild(tile, -1);
        }
    post(keyPoints(u));
    step(10);
    // The shape in the picture depends on every random draw made since SetUp, so adding or
    // removing a step or a post earlier in this test changes the image being compared.
    expectGolden("play/lightning_path.png", "board");
}

} // namespace
