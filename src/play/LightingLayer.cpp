/*
 * Draws jagged, flickering lightning along paths of grid cells that arrive by message, with
 * short-lived stars at the corners. Each message queues a path with a frame count; every draw
 * counts it down, splits its legs into fresh random strokes and paints them all together at the
 * end. The grid must be set before a path is drawn, because cells become points through it.
 */
#include "play/LightingLayer.h"

#include "common/Messages.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/DrawHook.h"
#include "engine/ui/SpriteBatchNode.h"

namespace {
const char* const kTimeKey = "time";
const char* const kKeyPointKey = "keyPoint";

// A uniform draw in [0, 1) from a non-negative 31-bit integer.
float unitRandom() {
    return static_cast<float>(tw::random::next31()) * 4.656613e-10f;
}

// The cell at `i`, or null when the element is missing or not a cell.
const CellPos* cellAt(tw::ObjectArray* cells, std::size_t i) {
    // The cast gives null for a missing element as well as for a wrong type. The returned pointer
    // aims into the boxed object, so use it only while the list holds that object.
    auto* c = dynamic_cast<tw::Boxed<CellPos>*>(cells->objectAtIndex(i));
    return c ? &c->getValue() : nullptr;
}
} // namespace

LightingLayer::~LightingLayer() = default;

LightingLayer* LightingLayer::create() {
    return tw::createWith<LightingLayer>();
}

bool LightingLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    screenSize_ = d->getVisibleSize();
    screenOrigin_ = d->getVisibleOrigin();
    paths_ = tw::ObjectArray::create();
    starBatch_ = tw::SpriteBatchNode::create(kStarFile, kStarCapacity);
    if (starBatch_) {
        // A missing picture does not fail init: addStar checks the batch and the lightning is
        // drawn without stars.
        addChild(starBatch_);
    } else {
        tw::logLine("---*** LightingLayer: no star picture %s, corners go without stars ***---", kStarFile);
    }
    return true;
}

void LightingLayer::initGrid(const Grid& grid) {
    grid_ = grid;
}

void LightingLayer::onEnter() {
    sub_ = tw::MessageCenter::instance().subscribe(this, &LightingLayer::waitKeyPointMsg, msg::KeyPoint);
    tw::Layer::onEnter();
}

void LightingLayer::onExit() {
    sub_.reset();
    tw::Layer::onExit();
}

void LightingLayer::waitKeyPointMsg(tw::Ref* payload) {
    auto* points = dynamic_cast<tw::ObjectArray*>(payload);
    if (!points) {
        tw::logLine("---*** LightingLayer: KeyPointMsg without a point list ***---");
        return;
    }
    // The cells are not checked here; draw skips each leg that has a bad end.
    tw::Dictionary* entry = tw::Dictionary::create();
    entry->setObject(tw::BoxedInt::create(kPathFrames), kTimeKey);
    entry->setObject(points, kKeyPointKey);
    paths_->addObject(entry);
}

void LightingLayer::draw(tw::Renderer& r, const tw::AffineTransform& world) {
    tw::DrawHook pen(r, world);
    // Points at a local object, so it must be cleared before draw returns; strokeLine and
    // flushStrokes do nothing while it is null.
    pen_ = &pen;
    strokes_.clear();

    long expired = -1;
    for (std::size_t i = 0; i < paths_->count(); ++i) {
        auto* entry = dynamic_cast<tw::Dictionary*>(paths_->objectAtIndex(i));
        if (!entry) continue;
        auto* time = dynamic_cast<tw::BoxedInt*>(entry->objectForKey(kTimeKey));
        const int left = time ? time->getValue() : 0;
        if (left <= 0) {
            // Removal waits until after the loop, as it would shift the indexes. Only the last
            // expired path is remembered: if 0 and 1 both run out, 1 goes now and 0 on the next
            // draw, showing nothing meanwhile.
            expired = static_cast<long>(i);
            continue;
        }
        // Life is counted in draws, not seconds: a path with 2 left is drawn twice and removed on
        // the third draw.
        entry->setObject(tw::BoxedInt::create(left - 1), kTimeKey);
        auto* cells = dynamic_cast<tw::ObjectArray*>(entry->objectForKey(kKeyPointKey));
        if (!cells) continue;
        // Written as k + 1 so that an empty list or a single cell gives no leg.
        for (std::size_t k = 0; k + 1 < cells->count(); ++k) {
            const CellPos* first = cellAt(cells, k);
            const CellPos* second = cellAt(cells, k + 1);
            if (!first || !second) continue;
            const tw::Point a = pathPoint(*first);
            const tw::Point b = pathPoint(*second);
            drawLighting(a, b, kStartDisplace);
            // Three cells make two legs and one star, at the middle cell. This runs on every draw,
            // so a living path keeps adding stars of different ages.
            if (k > 0) addStar(a); // a corner; the tiles at the ends get none
        }
    }
    if (expired >= 0) paths_->removeObjectAtIndex(static_cast<std::size_t>(expired));
    flushStrokes();
    pen_ = nullptr;
}

tw::Point LightingLayer::pathPoint(CellPos cell) const {
    // A run round the outside hugs the board instead of the outer ring's centres, which lie under
    // the HUD's bars: the path stays in view and the clock and its marks stay readable.
    tw::Point p = grid_.centreOf(cell);
    const float halfW = grid_.getCellWidth() / 2, halfH = grid_.getCellHeight() / 2;
    const int last = grid_.getYMaxGp() - 1, lastColumn = grid_.getXMaxGp() - 1;
    // Each test moves one coordinate only, so a cell in a corner of the ring is shifted in both
    // directions and the legs along the ring stay level or upright. Row 0, for example, lands half
    // a cell plus the gap beyond the centre of row 1.
    if (cell.y <= 0) p.y = grid_.centreOf(CellPos(cell.x, 1)).y + halfH + kRingGap;
    if (cell.y >= last) p.y = grid_.centreOf(CellPos(cell.x, last - 1)).y - halfH - kRingGap;
    if (cell.x <= 0) p.x = grid_.centreOf(CellPos(1, cell.y)).x - halfW - kRingGap;
    if (cell.x >= lastColumn) p.x = grid_.centreOf(CellPos(lastColumn - 1, cell.y)).x + halfW + kRingGap;
    return p;
}

// Splits the leg at a midpoint shifted at random by up to half of displace on each axis, then
// treats both halves with half the displacement. With a displacement of 8 and a minimum of 1 it
// splits at 8, 4, 2 and 1, giving 16 strokes whatever the leg's length. The minimum must stay
// above zero, or the recursion would not end.
void LightingLayer::drawLighting(const tw::Point& from, const tw::Point& to, float displace) {
    if (displace < kMinDisplace) {
        strokeLine(from, to);
        return;
    }
    const float r1 = unitRandom();
    const float r2 = unitRandom();
    const tw::Point mid((from.x + to.x) * 0.5f + (r1 - 0.5f) * displace,
                        (from.y + to.y) * 0.5f + (r2 - 0.5f) * displace);
    drawLighting(from, mid, displace * 0.5f);
    drawLighting(to, mid, displace * 0.5f);
}

void LightingLayer::strokeLine(const tw::Point& from, const tw::Point& to) {
    if (pen_) strokes_.emplace_back(from, to);
}

void LightingLayer::flushStrokes() {
    if (!pen_) return;
    // The passes form the outer loop so that a later one covers the earlier ones everywhere, even
    // where strokes of different paths cross.
    for (const Pass& p : kPasses) {
        pen_->drawColor4B(p.r, p.g, p.b, p.a);
        pen_->lineWidth(p.width);
        for (const auto& [a, b] : strokes_) {
            pen_->drawLine(a, b);
            // A square on each joint closes the gap that butt ends leave at the bends.
            pen_->drawLine(tw::Point(b.x - p.width / 2, b.y), tw::Point(b.x + p.width / 2, b.y));
        }
    }
    strokes_.clear();
}

void LightingLayer::addStar(const tw::Point& at) {
    if (!starBatch_) return;
    tw::Sprite* star = tw::Sprite::create(kStarFile);
    if (!star) return;
    star->setPosition(at);
    starBatch_->addChild(star);
    star->setScale(0.8f);
    // The star swells and shrinks to nothing in 0.2 seconds, then the last step takes it out of
    // the batch, which would otherwise keep filling up with invisible stars.
    star->runAction(tw::Sequence::create({
        tw::ScaleTo::create(0.1f, 1.3f),
        tw::ScaleTo::create(0.1f, 0.f),
        tw::CallFuncN::create(this, &LightingLayer::removeNode),
    }));
}

void LightingLayer::removeNode(tw::Node* node) {
    if (node) node->removeFromParent();
}
