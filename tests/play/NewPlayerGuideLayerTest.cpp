// The new-player guide of level 1: the touch filter with its holes, the step machine driven by the
// continue button and by taps on the guide's pairs of the shipped level 1, the path display, the
// dimming as drawn, and the early end on "GameOverMsg".

#include "support/WidgetFixture.h"

#include "board/LinkSprite.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/PointStrExt.h"
#include "play/GameLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using tw::Point;

namespace {

/// Records every touch that reaches it, at a chosen priority, without swallowing.
class Probe : public tw::Layer {
public:
    // Swallowing is switched off so that several probes can watch the same touch. A count of zero
    // then means that something else stopped the touch, not another probe.
    static Probe* create(int priority) {
        Probe* p = tw::createWith<Probe>();
        if (p) {
            p->setTouchPriority(priority);
            p->setSwallowsTouches(false);
            p->setTouchEnabled(true);
        }
        return p;
    }
    bool onTouchBegan(tw::Touch*) override {
        // Returning false declines the touch once it is counted, so no move or end follows and one
        // tap adds exactly one.
        ++touches;
        return false;
    }
    int touches = 0;
};

// Cells are compared as text so that a failed expectation prints "(4,2)" and not raw bytes.
std::vector<std::string> texts(const std::vector<CellPos>& cells) {
    std::vector<std::string> out;
    for (CellPos c : cells) out.push_back(c.toString());
    return out;
}
/// The cell of a "(c,r)" text as the configuration writes it.
CellPos cellOf(const std::string& text) {
    int col = 0, row = 0;
    // EXPECT is used because gtest's ASSERT macros need a void function. A text that does not
    // parse marks the test failed but lets it run on.
    EXPECT_TRUE(PointStrExt::stringToCell(text, col, row)) << text;
    return CellPos(col, row);
}
/// Tells the guide the board's touched tile.
void postTouched(CellPos cell) {
    // Tests read the guide's step straight after this call without running a frame, so they rely
    // on the message being delivered before post returns.
    tw::MessageCenter::instance().post(msg::TouchPosition, tw::Boxed<CellPos>::create(cell));
}

/// The pixel at design point p (y up) of a frame (rows top down).
tw::Color4B pixelAt(const tw::Image& f, Point p) {
    // The row is flipped because the image starts at the top: in a frame 960 rows high, y = 14 is
    // read from row 945. One design point is taken as one pixel, and p must lie inside the frame.
    const int x = static_cast<int>(p.x), y = f.height - 1 - static_cast<int>(p.y);
    const uint8_t* px = f.pixel(x, y);
    return {px[0], px[1], px[2], px[3]};
}
int brightness(tw::Color4B c) {
    // The sum runs from 0 to 765 and leaves alpha out.
    return c.r + c.g + c.b;
}

// Shared base for the guide tests. A test fills either board_, when the guide lives under a real
// level, or guide_, when the guide stands alone; guide() hides the difference from the helpers.
class GuideTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        useGameResources();
        // A fixed seed makes whatever the test draws from the engine's random source repeat from
        // run to run.
        tw::random::seed(7);
    }
    void TearDown() override {
        // The spy stops before the nodes are taken down, so messages sent during removal are not
        // recorded. The nodes must leave the scene before the base fixture dismantles it.
        spy.stop();
        // Resetting the pointer alone would not take the board out of the scene, because the tree
        // holds its own reference.
        if (board_) board_->removeFromParent();
        board_.reset();
        if (guide_) guide_->removeFromParent();
        guide_.reset();
        WidgetTest::TearDown();
    }

    GlobalData* gd() { return GlobalData::instance(); }
    int step() const { return GlobalData::instance()->getGuideStep(); }

    // --- the shipped level 1 on a real board ---

    GameLayer* makeLevel1() {
        // The level has to be set before the next line, which builds the board's Progress from the
        // global data as it stands at that moment.
        gd()->setLv(1);
        board_ = GameLayer::create(Progress(*GlobalData::instance()));
        if (board_) addToScene(board_.get());
        return board_.get();
    }
    /// The guide under the board (or the standalone one), nullptr once it is gone.
    NewPlayerGuideLayer* guide() const {
        // With a board the tree is searched afresh on each call, so a removed guide is simply not
        // found. A standalone guide is kept alive by guide_ even after removal, so its parent
        // tells whether it is still in use.
        if (board_) return find(board_.get());
        return guide_ && guide_->getParent() ? guide_.get() : nullptr;
    }
    // Depth-first search that returns the first match, n itself included. n must not be null.
    static NewPlayerGuideLayer* find(tw::Node* n) {
        if (auto* g = dynamic_cast<NewPlayerGuideLayer*>(n)) return g;
        for (tw::Node* c : n->getChildren())
            if (auto* g = find(c)) return g;
        return nullptr;
    }
    static BaseButton* findButton(tw::Node* root, int id) {
        if (auto* b = dynamic_cast<BaseButton*>(root); b && b->getID() == id) return b;
        for (tw::Node* c : root->getChildren())
            if (BaseButton* b = findButton(c, id)) return b;
        return nullptr;
    }
    GameUILayer* hud() const {
        // Looks at the board's direct children and goes no deeper.
        for (tw::Node* n : board_->getChildren())
            if (auto* h = dynamic_cast<GameUILayer*>(n)) return h;
        return nullptr;
    }
    Point cellPoint(CellPos cell) const {
        // The grid gives centres in the tile container's coordinates, while taps need world
        // coordinates, hence the conversion.
        return board_->getTileContainer()->convertToWorldSpace(board_->getGrid().centreOf(cell));
    }
    // Pairs count from 1. A pair is a list of key points whose front and back are the two tiles to
    // tap; corners between them are ignored here. The guide must be present and the pair not
    // empty.
    CellPos pairCell(int k, bool last) const {
        const std::vector<CellPos> pair = guide()->getPair(k);
        return last ? pair.back() : pair.front();
    }
    void tapCell(CellPos cell) {
        tap(cellPoint(cell));
        HeadlessTest::step(2);
    }
    /// Taps the continue button once the box has settled.
    void pressContinue() {
        // The button moves with the box, so its world position is taken only after a second, when
        // the slide is over. A tap aimed earlier could miss.
        stepSeconds(1.0);
        NewPlayerDialogBox* box = guide()->getDialogBox();
        // A failed ASSERT leaves this helper but not the calling test.
        ASSERT_NE(box, nullptr);
        tap(box->getButton()->convertToWorldSpaceAR(Point()));
        HeadlessTest::step(2);
    }
    std::string boxText() const { return guide()->getDialogBox()->getTextLabel()->getString(); }
    static std::string en(int n) { return NewPlayerGuideLayer::guideText(n); }

    /// Plays pair k as the guide leads it: continue (the path shows), first tile, second tile.
    void playPair(int k) {
        // A pair moves the guide on by two steps: one for the continue press and one for the first
        // tile. The second tile adds none. Pair 1 therefore goes from 2 to 4, pair 2 from 4 to 6,
        // and pair 4 ends at 10.
        const int before = step();
        pressContinue();
        EXPECT_EQ(step(), before + 1) << "pair " << k;
        stepSeconds(0.8); // path, finger and hole 1
        screenshot("pair" + std::to_string(k));
        // Fatal on purpose: with hole 1 shut the guide would swallow both taps and each later
        // check would fail for the same reason.
        ASSERT_TRUE(guide()->isHole1Open()) << "pair " << k;
        tapCell(pairCell(k, false));
        EXPECT_EQ(step(), before + 2) << "pair " << k;
        EXPECT_TRUE(guide()->isHole2Open());
        // The count is taken as a baseline so that links made by earlier pairs do not matter.
        const int pairs = spy.count(msg::KeyPoint);
        tapCell(pairCell(k, true));
        EXPECT_EQ(spy.count(msg::KeyPoint), pairs + 1) << "the board links pair " << k;
        EXPECT_FALSE(guide()->isHole1Open());
        EXPECT_FALSE(guide()->isHole2Open());
        // The tile is still on the board while its removal plays. Callers that check for an empty
        // cell depend on these frames.
        HeadlessTest::step(40); // the removal
    }

    tw::RefPtr<GameLayer> board_;
    // Stays empty in tests that use a real board, where the guide belongs to the tree.
    tw::RefPtr<NewPlayerGuideLayer> guide_;
};

} // namespace

// ---- the path cells ----

struct RunCase {
    const char* name;
    CellPos from, to;
    // Whether the run's own end cells are part of the output. Neighbouring cells without either
    // end give an empty list.
    bool withStart, withEnd;
    // Order matters: the cells are listed in walking direction, so a leftward run counts down.
    std::vector<std::string> want;
};
// Failure messages name the case, not its bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no engine fixture, because createBlocksP is static and works on cells alone.
class GuideRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(GuideRuns, WalkTheStraightRunCellByCell) {
    const RunCase& c = GetParam();
    std::vector<CellPos> out;
    // The function fills a list passed in by the caller, which starts empty here.
    NewPlayerGuideLayer::createBlocksP(out, c.from, c.to, c.withStart, c.withEnd);
    EXPECT_EQ(texts(out), c.want);
}

// From (3,2) to (6,2) without ends the walk yields (4,2) and (5,2). Cells that share neither row
// nor column yield nothing, even with both ends asked for. A run of one cell yields that cell once
// with both ends, and nothing with the start alone.
INSTANTIATE_TEST_SUITE_P(
    Runs, GuideRuns,
    ::testing::Values(RunCase{"RowInnerOnly", {3, 2}, {6, 2}, false, false, {"(4,2)", "(5,2)"}},
                      RunCase{"RowLeftward", {6, 2}, {3, 2}, false, false, {"(5,2)", "(4,2)"}},
                      RunCase{"ColumnWithStart", {2, 4}, {2, 6}, true, false, {"(2,4)", "(2,5)"}},
                      RunCase{
                          "ColumnUpWithBothEnds", {4, 9}, {4, 7}, true, true, {"(4,9)", "(4,8)", "(4,7)"}},
                      RunCase{"Neighbours", {4, 8}, {4, 9}, false, false, {}},
                      RunCase{"NeighboursWithEnd", {4, 8}, {4, 9}, false, true, {"(4,9)"}},
                      RunCase{"NotStraight", {1, 1}, {3, 4}, true, true, {}},
                      RunCase{"OneCellBothEnds", {5, 5}, {5, 5}, true, true, {"(5,5)"}},
                      RunCase{"OneCellNoEnds", {5, 5}, {5, 5}, true, false, {}}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// ---- a guide on its own ----

class StandaloneGuideTest : public GuideTest {
protected:
    NewPlayerGuideLayer* makeGuide() {
        guide_ = NewPlayerGuideLayer::create();
        if (!guide_) return nullptr;
        tw::Director* d = tw::Director::instance();
        // The grid comes from the same visible area as the screen and is handed to the guide, so
        // the centres a test computes are those the guide uses. It must be set before the guide
        // enters the scene and starts its delay.
        grid_ = Grid::forVisibleArea(d->getVisibleOrigin(), d->getVisibleSize());
        guide_->initGrid(grid_);
        addToScene(guide_.get(), 5);
        return guide_.get();
    }
    std::vector<tw::Node*> untaggedHoles() const {
        std::vector<tw::Node*> out;
        // The holes over the two tiles carry tags and the path cells do not, which is how they are
        // told apart.
        for (tw::Node* n : guide()->getStencil()->getChildren())
            if (n->getTag() == tw::Node::kInvalidTag) out.push_back(n);
        return out;
    }
    // Holds no usable layout until makeGuide() has run.
    Grid grid_;
};

// Dimming and touch blocking are separate: the clipper stays hidden until the start delay is over,
// while touches are held back from the first frame. Otherwise a quick player could tap a tile
// before the first text appears.
TEST_F(StandaloneGuideTest, BeforeItStartsNothingIsDimmedButEveryTouchIsSwallowed) {
    Probe* tiles = Probe::create(0);
    // A lower number is served earlier, so a guide that beats this probe at -1 also beats the
    // tiles at 0.
    Probe* dialog = Probe::create(-1);
    addToScene(tiles);
    addToScene(dialog);
    ASSERT_NE(makeGuide(), nullptr);
    HeadlessTest::step();
    EXPECT_FALSE(guide()->getClipper()->isVisible());
    EXPECT_TRUE(guide()->getClipper()->isInverted());
    EXPECT_EQ(guide()->getClipper()->getChildByTag(NewPlayerGuideLayer::kDimTag), guide()->getDim());
    EXPECT_EQ(guide()->getDim()->getOpacity(), 150);
    EXPECT_EQ(guide()->getDialogBox(), nullptr);
    for (Point p : {Point(320, 480), Point(10, 10), grid_.centreOf(CellPos(3, 2)), Point(600, 930)}) tap(p);
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 0);
    EXPECT_EQ(dialog->touches, 0) << "the guide sits above the dialogs";

    stepSeconds(NewPlayerGuideLayer::kStartDelay);
    EXPECT_TRUE(guide()->getClipper()->isVisible());
    ASSERT_NE(guide()->getDialogBox(), nullptr);
    EXPECT_EQ(guide()->getDialogBox()->getTextLabel()->getString(), en(1));
    EXPECT_FALSE(en(1).empty());
    EXPECT_TRUE(guide()->getDialogBox()->isButtonActive());
}

TEST_F(StandaloneGuideTest, GuideTextsFollowTheDeviceLanguage) {
    // Must be read before the language code changes, because guideText looks the language up on
    // each call.
    const std::string english = NewPlayerGuideLayer::guideText(4);
    tw::device::setLanguageCode("zh");
    const std::string chinese = NewPlayerGuideLayer::guideText(4);
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(chinese.empty());
    EXPECT_NE(english, chinese);
    tw::Dictionary* t = dynamic_cast<tw::Dictionary*>(gd()->getConfigDic()->objectForKey("text"));
    ASSERT_NE(t, nullptr);
    // The text is also read straight from the configuration. Differing from the English one would
    // not prove that the Chinese entry was used.
    auto* ch = dynamic_cast<tw::BoxedString*>(t->objectForKey("text4CH"));
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(chinese, ch->getValue());
    EXPECT_EQ(NewPlayerGuideLayer::guideText(9), "") << "only eight texts";
}

// Follows one pair through its touch filter: holes drawn but shut at step 1, hole 1 open at step
// 3, and hole 2 open once the first tile is reported. The probe at priority 0 stands in for the
// board and counts what gets through.
TEST_F(StandaloneGuideTest, TheOpenHoleLetsTouchesThroughAndOnlyIt) {
    Probe* tiles = Probe::create(0);
    addToScene(tiles);
    ASSERT_NE(makeGuide(), nullptr);
    // The extra second lets the text box settle before the steps are forced.
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 1.0);
    const Point first = grid_.centreOf(CellPos(3, 2)), last = grid_.centreOf(CellPos(6, 2));

    // Setting the step and posting the message moves the guide on without the continue button,
    // because the guide takes the step from the global data.
    GlobalData::instance()->setGuideStep(1);
    tw::MessageCenter::instance().post(msg::NewPlayerGuideStep);
    stepSeconds(0.5);
    ASSERT_NE(guide()->getStencil()->getChildByTag(NewPlayerGuideLayer::kHole1Tag), nullptr);
    tap(first);
    tap(last);
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 0) << "holes shown but not open";

    GlobalData::instance()->setGuideStep(3);
    tw::MessageCenter::instance().post(msg::NewPlayerGuideStep);
    // Hole 1 opens after the path has been drawn. With two key points the lines appear at (2 +
    // 1.5) x 0.1 = 0.35 s, so 0.8 s leaves room for the rest.
    stepSeconds(0.8);
    ASSERT_TRUE(guide()->isHole1Open());
    tap(last);
    tap(grid_.centreOf(CellPos(4, 2))); // a path cell: shown, never open
    tap(grid_.centreOf(CellPos(3, 4)));
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 0);
    // Off the centre on purpose: the hole lets touches in across its area, not just at its middle.
    tap(first + Point(20, 25));
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 1) << "inside hole 1";

    // The board reports the first tile: hole 2 takes over.
    postTouched(CellPos(3, 2));
    EXPECT_EQ(step(), 4);
    EXPECT_FALSE(guide()->isHole1Open());
    EXPECT_TRUE(guide()->isHole2Open());
    EXPECT_EQ(guide()->getFinger()->getPosition(), last);
    tap(first);
    HeadlessTest::step();
    // The count stays at 1 because hole 1 shut when the guide moved to the second tile.
    EXPECT_EQ(tiles->touches, 1);
    tap(last);
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 2) << "inside hole 2";
}

// The guide compares the reported cell with the one it waits for: (3,2) first, then (6,2). Any
// other cell leaves the step and both holes as they were.
TEST_F(StandaloneGuideTest, ATouchOfAnotherTileThroughTheHoleRimDoesNotMoveTheGuideOn) {
    ASSERT_NE(makeGuide(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 1.0);
    GlobalData::instance()->setGuideStep(3);
    tw::MessageCenter::instance().post(msg::NewPlayerGuideStep);
    stepSeconds(0.8);
    postTouched(CellPos(2, 2));
    EXPECT_EQ(step(), 3);
    EXPECT_TRUE(guide()->isHole1Open());
    EXPECT_FALSE(guide()->isHole2Open());
    postTouched(CellPos(3, 2));
    EXPECT_EQ(step(), 4);
    postTouched(CellPos(7, 2));
    EXPECT_TRUE(guide()->isHole2Open()) << "still waiting for the second tile";
    postTouched(CellPos(6, 2));
    EXPECT_FALSE(guide()->isHole2Open());
    // The second tile shuts hole 2 but leaves the step at 4; the next step comes from the continue
    // button.
    EXPECT_EQ(step(), 4);
}

struct PathCase {
    const char* name;
    // Corners of the path in order, the two tiles being first and last. Each neighbouring pair
    // must share a row or a column.
    std::vector<const char*> keys;
    std::vector<std::string> holes; // untagged path holes, in order of appearance
};
// Failure messages name the case, not its bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class GuidePaths : public StandaloneGuideTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(GuidePaths, PathCellsAppearOneAfterTheOtherAndTheLinesCoverTheRuns) {
    const PathCase& c = GetParam();
    ASSERT_NE(makeGuide(), nullptr);
    // One frame is well short of the start delay, so the step machine has not begun and the calls
    // below act on an otherwise empty guide.
    HeadlessTest::step();
    std::vector<CellPos> keys;
    for (const char* k : c.keys) keys.push_back(cellOf(k));
    guide()->showBlocks(keys);
    guide()->showLines(keys);

    std::vector<tw::Node*> holes = untaggedHoles();
    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(holes.size(), c.holes.size());
    for (std::size_t i = 0; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i]->getPosition(), grid_.centreOf(cellOf(c.holes[i]))) << i;
        EXPECT_FLOAT_EQ(holes[i]->getScale(), NewPlayerGuideLayer::kHoleScale);
        EXPECT_FALSE(holes[i]->isVisible());
    }
    // The i-th cell (from 1) shows after i x 0.1 s; the lines after (key points + 1.5) x 0.1 s.
    tw::Node* lines = guide()->getLinesLayer();
    // Two key points give 0.35 s, three give 0.45 s and four give 0.55 s.
    const double linesAt = (static_cast<double>(c.keys.size()) + 1.5) * 0.1;
    // The half interval puts each sample midway between two appearances. At 0.15 s the first cell
    // (due at 0.1 s) shows and the second (due at 0.2 s) does not, and a frame of rounding cannot
    // change that.
    stepSeconds(0.05);
    for (std::size_t i = 0; i < holes.size(); ++i) {
        stepSeconds(0.1);
        const double now = 0.05 + 0.1 * static_cast<double>(i + 1);
        for (std::size_t j = 0; j < holes.size(); ++j)
            EXPECT_EQ(holes[j]->isVisible(), j <= i) << "cell " << j << " at " << now << " s";
        // The lines can fall due exactly at a sample: 0.45 s for three key points is also the
        // fourth sample. Such a moment could go either way, so it is left out.
        if (std::fabs(now - linesAt) > 0.03) {
            EXPECT_EQ(lines->isVisible(), now > linesAt) << now;
        }
    }
    // The loop may end before the lines are due: two path cells stop at 0.25 s, and the lines need
    // 0.35 s. Waiting the full delay again passes that moment in each case.
    stepSeconds(linesAt);
    EXPECT_TRUE(lines->isVisible());

    // The lines: one dot per key point, one straight piece per run covering it.
    std::vector<Point> px;
    for (CellPos k : keys) px.push_back(grid_.centreOf(k));
    int dots = 0, pieces = 0;
    for (tw::Node* n : lines->getChildren()) {
        if (auto* piece = dynamic_cast<tw::Scale9Sprite*>(n)) {
            // Pieces are matched to runs by their order among the children: piece n must join key
            // points n and n + 1.
            const Point a = px[pieces], b = px[pieces + 1];
            const tw::Rect box = piece->boundingBox();
            const float cx = box.getMidX(), cy = box.getMidY();
            EXPECT_NEAR(cx, (a.x + b.x) / 2, 0.5) << "piece " << pieces;
            EXPECT_NEAR(cy, (a.y + b.y) / 2, 0.5) << "piece " << pieces;
            // A run is straight, so one of the two differences is zero and the larger one is its
            // length.
            const float length = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
            // Taking the longer side lets the same check serve horizontal and vertical pieces.
            EXPECT_NEAR(std::max(box.size.width, box.size.height), length, 0.5) << "piece " << pieces;
            ++pieces;
        } else if (dynamic_cast<tw::Sprite*>(n)) {
            ++dots;
        }
    }
    EXPECT_EQ(dots, static_cast<int>(c.keys.size()));
    // Four key points make four dots but three pieces.
    EXPECT_EQ(pieces, static_cast<int>(c.keys.size()) - 1);
}

// The expected holes leave out the two tiles, which have holes of their own, and list a corner
// once although it ends one run and starts the next. In "FourPointsAroundTheEdge" the run from
// (4,8) to (4,9) has no inner cell and adds just its corner.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GuidePaths,
    ::testing::Values(PathCase{"TwoPointsOnARow", {"(3,2)", "(6,2)"}, {"(4,2)", "(5,2)"}},
                      PathCase{"TwoPointsLeftward", {"(6,2)", "(3,2)"}, {"(5,2)", "(4,2)"}},
                      PathCase{
                          "ThreePoints", {"(2,4)", "(2,6)", "(5,6)"}, {"(2,5)", "(2,6)", "(3,6)", "(4,6)"}},
                      PathCase{"FourPointsAroundTheEdge",
                               {"(4,8)", "(4,9)", "(7,9)", "(7,8)"},
                               {"(4,9)", "(5,9)", "(6,9)", "(7,9)"}},
                      PathCase{"FourPointsUpAndLeft",
                               {"(8,6)", "(8,2)", "(6,2)", "(6,4)"},
                               {"(8,5)", "(8,4)", "(8,3)", "(8,2)", "(7,2)", "(6,2)", "(6,3)"}}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

TEST_F(StandaloneGuideTest, AConfigurationWithoutItsPairsSkipsTheGuideInsteadOfLockingTheBoard) {
    // Taken out before the guide is created, so no pair can have been read already.
    gd()->getConfigDic()->removeObjectForKey("nsGuide");
    Probe* tiles = Probe::create(0);
    addToScene(tiles);
    ASSERT_NE(makeGuide(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 0.1);
    EXPECT_EQ(guide(), nullptr) << "removed itself";
    tap(Point(320, 480));
    HeadlessTest::step();
    EXPECT_EQ(tiles->touches, 1);
    bool logged = false;
    // The first pair is the one reported, so the guide gives up before it shows anything.
    for (const std::string& l : log) logged = logged || l.find("guide pair 1") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(StandaloneGuideTest, AContinuePressWhileTheBoxIsAwayDoesNothing) {
    ASSERT_NE(makeGuide(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 1.0);
    NewPlayerDialogBox* box = guide()->getDialogBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBox()->getPosition(), box->shownPosition());
    // Calling pressBtn directly bypasses the touch handling, so the handler's own guard against a
    // press at the wrong time is what gets tested. No frames are needed between the calls.
    box->pressBtn(box->getButton()); // step 1: text 2, the button stays live
    EXPECT_EQ(step(), 1);
    EXPECT_TRUE(box->isButtonActive());
    box->pressBtn(box->getButton()); // step 2: text 3
    box->pressBtn(box->getButton()); // step 3: the box slides out
    EXPECT_EQ(step(), 3);
    // The button goes dead as soon as the slide begins, not when it ends.
    EXPECT_FALSE(box->isButtonActive());
    box->pressBtn(box->getButton());
    EXPECT_EQ(step(), 3) << "a press during the slide-out does nothing";
    stepSeconds(1.0);
    EXPECT_EQ(box->getBox()->getPosition(), box->parkedPosition()) << "step 3 slides the box out";
    EXPECT_FALSE(box->isButtonActive());
    const int steps = spy.count(msg::NewPlayerGuideStep);
    // The point is worked out now, because the button travelled with the box to its parked
    // position.
    tap(box->getButton()->convertToWorldSpaceAR(Point()));
    HeadlessTest::step(2);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(spy.count(msg::NewPlayerGuideStep), steps);
}

// ---- the guide over the shipped level 1 ----

TEST_F(GuideTest, OnlyLevelOneGetsTheGuide) {
    // A leftover step proves that creating the board resets the guide; starting from 0 would prove
    // nothing.
    gd()->setGuideStep(7);
    ASSERT_NE(makeLevel1(), nullptr);
    EXPECT_NE(guide(), nullptr);
    EXPECT_EQ(step(), 0) << "every start of level 1 begins the guide anew";
    EXPECT_EQ(guide()->getParent(), hud());
    board_->removeFromParent();
    board_.reset();

    gd()->setLv(2);
    board_ = GameLayer::create(Progress(*GlobalData::instance()));
    addToScene(board_.get());
    // The search covers the whole tree under the board, so a guide attached anywhere would be
    // found.
    EXPECT_EQ(find(board_.get()), nullptr);
}

// Draws the same moment with and without the dimming and compares the brightness of single pixels:
// equal inside the holes, clearly darker elsewhere.
TEST_F(GuideTest, TheDimmedScreenShowsClearHolesOnTheGuideCellsTheFingerAndTheTextBox) {
    ASSERT_NE(makeLevel1(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 0.1);
    pressContinue(); // step 1: the holes of pair 1
    pressContinue(); // step 2
    stepSeconds(1.0);
    const CellPos first = pairCell(1, false), last = pairCell(1, true);
    // Left of the centre and above it, clear of the finger (which hangs down to the right).
    const Point probeFirst = cellPoint(first) + Point(-14, 14), probeLast = cellPoint(last) + Point(-14, 14);
    // The tile at (3,4) belongs to neither end of pair 1 nor to the row between them, so it must
    // be dimmed.
    const Point dimmedTile = cellPoint(CellPos(3, 4)) + Point(-14, 14);
    screenshot("holes-and-text");

    tw::Image dimmed, clear;
    ASSERT_TRUE(host().lastFrame(dimmed));
    guide()->getClipper()->setVisible(false);
    // lastFrame returns what was drawn last, so a frame has to run after the clipper is hidden.
    HeadlessTest::step();
    ASSERT_TRUE(host().lastFrame(clear));
    // Switched back on because the rest of the test looks at the guide itself.
    guide()->getClipper()->setVisible(true);
    for (Point p : {probeFirst, probeLast})
        EXPECT_NEAR(brightness(pixelAt(dimmed, p)), brightness(pixelAt(clear, p)), 6) << "a hole is clear";
    // An opacity of 150 out of 255 lets about 41 percent of the tile's own light through, so a
    // limit of three quarters leaves a wide margin.
    EXPECT_LT(brightness(pixelAt(dimmed, dimmedTile)), brightness(pixelAt(clear, dimmedTile)) * 3 / 4)
        << "everything else is dimmed";

    // The box is up with its text and its button on screen.
    NewPlayerDialogBox* box = guide()->getDialogBox();
    const tw::Rect boxRect = box->getBox()->boundingBox();
    EXPECT_GE(boxRect.getMinX(), -0.5f);
    EXPECT_LE(boxRect.getMaxX(), 640.5f);
    EXPECT_GE(boxRect.getMinY(), 0.f);
    const Point btn = box->getButton()->convertToWorldSpaceAR(Point());
    EXPECT_TRUE(tw::Rect(0, 0, 640, 960).containsPoint(btn));
    EXPECT_EQ(boxText(), en(3));

    // Step 3: the path between them and the finger on the first tile.
    pressContinue();
    stepSeconds(0.8);
    screenshot("path-and-finger");
    EXPECT_TRUE(guide()->getFinger()->isVisible());
    EXPECT_EQ(guide()->getFinger()->getPosition(), board_->getGrid().centreOf(first));
    EXPECT_TRUE(guide()->getLinesLayer()->isVisible());
}

TEST_F(GuideTest, AtStepThreeTouchesOutsideHoleOneDoNothing) {
    ASSERT_NE(makeLevel1(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 0.1);
    pressContinue();
    pressContinue();
    pressContinue();
    ASSERT_EQ(step(), 3);
    // Hole 1 has to be open by now, or the taps below would be swallowed for the wrong reason.
    stepSeconds(1.0);

    // Starting the level may already have posted such messages, so the later checks compare
    // against these counts.
    const int statuses = spy.count(msg::GameStatus), props = spy.count(msg::Props);
    tapCell(CellPos(3, 4));     // another tile
    tapCell(pairCell(1, true)); // the second tile before the first
    tapCell(CellPos(5, 2));     // a path cell
    GameUILayer* h = hud();
    ASSERT_NE(h, nullptr);
    for (int id : {GameUILayer::kPauseBtn, GameUILayer::kBombBtn, GameUILayer::kRefreshBtn}) {
        tap(h->getButton(id)->convertToWorldSpaceAR(Point()));
        HeadlessTest::step(2);
    }
    // The board itself is asked as well as the spy, since a selection without a message would also
    // be wrong.
    EXPECT_EQ(board_->getSelection(), std::nullopt);
    EXPECT_EQ(spy.count(msg::TouchPosition), 0);
    EXPECT_EQ(spy.count(msg::GameStatus), statuses);
    EXPECT_EQ(spy.count(msg::Props), props);
    EXPECT_FALSE(tw::Director::instance()->isPaused()) << "no pause dialog";
    EXPECT_EQ(step(), 3);

    tapCell(pairCell(1, false));
    // Exactly one entry shows that none of the earlier taps reached the board late.
    EXPECT_EQ(spy.texts(msg::TouchPosition), std::vector<std::string>{"(3,2)"});
    EXPECT_EQ(board_->getSelection(), CellPos(3, 2)) << "the board selected the first tile";
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(guide()->getFinger()->getPosition(), board_->getGrid().centreOf(pairCell(1, true)));
}

// Walks the whole guide: two texts, four pairs at two steps each, the award, the top bar and the
// farewell. The steps add up to 2 + 4 x 2 = 10 at the award, then 11 and 12.
TEST_F(GuideTest, PlayingTheFourPairsInOrderWalksEveryStepAndEndsTheGuide) {
    ASSERT_NE(makeLevel1(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 0.1);
    EXPECT_EQ(boxText(), en(1));
    pressContinue();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(boxText(), en(2));
    pressContinue();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(boxText(), en(3));

    for (int k = 1; k <= NewPlayerGuideLayer::kPairs; ++k) {
        playPair(k);
        // An ASSERT inside playPair returns from that helper alone. Without this check the loop
        // would go on with a guide in an unexpected state.
        if (HasFatalFailure()) return;
        EXPECT_EQ(board_->tileAt(pairCell(k, false)), nullptr) << "pair " << k << " removed";
        if (k < NewPlayerGuideLayer::kPairs) {
            // Texts 1 to 3 come before the first pair, so finishing pair 1 brings text 4 and pair
            // 3 brings text 6. Pair 4 brings text 7, checked after the loop.
            EXPECT_EQ(boxText(), en(k + 3));
            stepSeconds(1.0);
            tw::Node* h1 = guide()->getStencil()->getChildByTag(NewPlayerGuideLayer::kHole1Tag);
            tw::Node* h2 = guide()->getStencil()->getChildByTag(NewPlayerGuideLayer::kHole2Tag);
            ASSERT_NE(h1, nullptr);
            ASSERT_NE(h2, nullptr);
            EXPECT_EQ(h1->getPosition(), board_->getGrid().centreOf(pairCell(k + 1, false)));
            EXPECT_EQ(h2->getPosition(), board_->getGrid().centreOf(pairCell(k + 1, true)));
            EXPECT_FLOAT_EQ(h1->getScale(), NewPlayerGuideLayer::kHoleScale);
            EXPECT_EQ(guide()->getStencil()->getChildrenCount(), 2u) << "the old holes are gone";
            // A glowing rim rings each hole, just outside it; the old pair's rims are gone.
            ASSERT_EQ(guide()->getRims()->getChildrenCount(), 2u);
            for (tw::Node* rim : guide()->getRims()->getChildren()) {
                const tw::Rect r = rim->getBoundingBox();
                // The rims carry no mark of their own, so a rim is matched to hole 1 if it
                // contains that hole's centre, and to hole 2 otherwise.
                const tw::Rect h = (r.containsPoint(h1->getPosition()) ? h1 : h2)->getBoundingBox();
                // Holding the lower left and upper right corners means the rim encloses the whole
                // hole.
                EXPECT_TRUE(r.containsPoint(h.origin) && r.containsPoint(Point(h.getMaxX(), h.getMaxY())));
                EXPECT_LT(r.size.width, h.size.width + 50.f) << "close round its cell";
            }
            EXPECT_FALSE(guide()->getFinger()->isVisible());
            // Finger and path belong to the next continue press; until then the new pair shows
            // just its two holes.
            EXPECT_EQ(guide()->getLinesLayer()->getChildrenCount(), 0u);
        }
    }
    EXPECT_EQ(step(), 10);
    EXPECT_EQ(boxText(), en(7));
    stepSeconds(1.5);
    tw::Node* award = guide()->getChildByTag(NewPlayerGuideLayer::kAwardTag);
    ASSERT_NE(award, nullptr);
    EXPECT_TRUE(award->isVisible());
    screenshot("award");

    pressContinue();
    EXPECT_EQ(step(), 11);
    EXPECT_EQ(guide()->getChildByTag(NewPlayerGuideLayer::kAwardTag), nullptr);
    EXPECT_EQ(boxText(), en(8));
    ASSERT_EQ(guide()->getStencil()->getChildrenCount(), 1u) << "the top bar hole";
    // Copied as a plain rectangle, so the checks after the wait do not depend on the hole node.
    const tw::Rect bar = guide()->getStencil()->getChildren().front()->boundingBox();
    stepSeconds(0.5);
    ASSERT_EQ(guide()->getRims()->getChildrenCount(), 1u) << "a rim round the top bar";
    EXPECT_TRUE(guide()->getRims()->getChildren().front()->getBoundingBox().containsPoint(
        Point(bar.getMidX(), bar.getMidY())));
    EXPECT_NEAR(bar.getMaxY(), 955.f, 0.5f);
    EXPECT_NEAR(bar.getMidX(), 320.f, 0.5f);
    tw::Node* topBar = nullptr;
    // The bar sprite is recognised by its texture, looked up in the cache under the file's name.
    tw::Texture2D* topTex = tw::TextureCache::instance().textureForKey("top_bg.png");
    for (tw::Node* n : hud()->getChildren())
        if (auto* sp = dynamic_cast<tw::Sprite*>(n); sp && topTex && sp->getTexture() == topTex) topBar = n;
    ASSERT_NE(topBar, nullptr);
    EXPECT_LE(bar.getMinX(), topBar->getBoundingBox().getMinX() + 0.5f) << "the hole uncovers the whole bar";
    EXPECT_GE(bar.getMaxX(), topBar->getBoundingBox().getMaxX() - 0.5f);
    screenshot("top-bar");

    pressContinue();
    EXPECT_EQ(step(), 12);
    // The guide is still there right after the last press and goes within the following second.
    ASSERT_NE(guide(), nullptr);
    stepSeconds(1.0);
    EXPECT_EQ(guide(), nullptr) << "the guide removed itself";

    // The board is free again: the pause button works.
    tap(hud()->getButton(GameUILayer::kPauseBtn)->convertToWorldSpaceAR(Point()));
    HeadlessTest::step(2);
    EXPECT_TRUE(tw::Director::instance()->isPaused());
    // Four pairs with two tiles each make 8. The taps on the continue and pause buttons added
    // none.
    EXPECT_EQ(spy.texts(msg::TouchPosition).size(), 8u);
}

TEST_F(GuideTest, TheLevelEndingDuringTheGuideRemovesItAtOnce) {
    ASSERT_NE(makeLevel1(), nullptr);
    stepSeconds(NewPlayerGuideLayer::kStartDelay + 0.1);
    pressContinue();
    pressContinue();
    pressContinue();
    stepSeconds(1.0);
    ASSERT_NE(guide(), nullptr);
    // The message is posted by hand with its dictionary, so the level ends at a known step without
    // waiting for the clock.
    tw::Dictionary* d = tw::Dictionary::create();
    for (const char* k : {"starTime1", "starTime2", "starTime3"}) d->setObject(tw::BoxedInt::create(10), k);
    d->setObject(tw::BoxedInt::create(-1), "remainTime");
    d->setObject(tw::BoxedInt::create(180), "time");
    tw::MessageCenter::instance().post(msg::GameOver, d);
    // Checked before another frame runs: the guide must go while the message is being handled, or
    // it would keep swallowing touches meant for the results.
    EXPECT_EQ(guide(), nullptr);
    HeadlessTest::step(3);
    // Leaving the scene must also end the guide's subscription, so that no later tile message
    // reaches a removed guide.
    EXPECT_EQ(tw::MessageCenter::instance().subscriberCount(msg::TouchPosition), 0u);
    EXPECT_NE(board_->getChildByTag(1009), nullptr) << "the results are open";
}
