/*
 * Leads a new player through matching pairs of tiles, as a state machine whose state is the guide
 * step kept in GlobalData. The box's button adds one to the step and posts a message, answered by
 * waitNewPlayerGuideStepMsg; tiles touched on the board reach waitTouchPositionMsg, which checks
 * them against the current pair. Each pair goes through addPairHoles, showPath, showGuideFiner,
 * firstTileTouched and closePair in that order. The layer claims touches except over the end hole
 * whose flag is open, so the player can only follow the path shown. init reads the pairs, initGrid
 * must follow before startGuide runs, and removeGuide ends it all.
 */
#include "play/NewPlayerGuideLayer.h"

#include "play/NewPlayerDialogBox.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "data/PointStrExt.h"
#include "data/StrExt.h"
#include "widgets/AnimationHelper.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Action.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using tw::Point;

namespace {

constexpr const char* kHoleImage = "0.png";
constexpr const char* kRimImage = "guide_rim.png";
constexpr float kRimMargin = 18.f; // the rim picture's bright edge lies 16 in: 2 outside the hole
constexpr float kCellDelay = 0.1f; // between the path cells appearing
constexpr uint8_t kPathGlow = 170; // the rim along the path, under the pulsing rims of its ends
// Shorter than the 0.5 s delay waitTouchPositionMsg gives the next pair's holes, so the old pair
// is gone before the new one starts to grow.
constexpr float kRetireSeconds = 0.45f;
// Longer than the box's 0.8 s slide, so the box has left the screen before the guide is removed
// together with it.
constexpr float kEndSeconds = 0.9f;
constexpr int kRimsZ = 1;
constexpr int kLinesZ = 2;
constexpr int kFingerZ = 5;
constexpr int kAwardZ = 6;
constexpr int kBoxZ = 10;
constexpr int kLineDotZ = 2;

// The cell of a "(%d,%d)" text; (-1, -1), off the grid, for anything else (a number too large).
CellPos cellOf(const std::string& text) {
    int col = 0, row = 0;
    // These limits only keep out absurd numbers; whether the board has such a cell is checked in
    // startGuide, once the grid is known.
    if (!PointStrExt::stringToCell(text, col, row) || col < -1 || col > 100 || row < -1 || row > 100)
        return CellPos(-1, -1);
    return CellPos(col, row);
}

/// The cells of pair k of "nsGuide" when it is an array of two to four "(%d,%d)" texts; empty (logged)
/// otherwise.
std::vector<CellPos> readPair(tw::Dictionary* guide, int k) {
    const std::string key = StrExt::intToString(k);
    tw::ObjectArray* arr = guide ? JsonRead::arrayOf(guide, key) : nullptr;
    std::vector<CellPos> cells;
    bool ok = arr && arr->count() >= 2 && arr->count() <= 4;
    if (ok)
        for (tw::Ref* r : *arr) {
            auto* s = dynamic_cast<tw::BoxedString*>(r);
            // Five characters is the shortest cell text, as in "(1,2)". Once ok is false it stays
            // false, so a single bad entry discards the entire pair.
            ok = ok && s && s->getValue().size() >= 5 && s->getValue().front() == '(' &&
                 s->getValue().back() == ')';
            if (ok) cells.push_back(cellOf(s->getValue()));
        }
    if (!ok) tw::logLine("---*** Error: guide pair %d missing or malformed in config.json ***---", k);
    return ok ? cells : std::vector<CellPos>();
}

} // namespace

NewPlayerGuideLayer::NewPlayerGuideLayer() = default;
NewPlayerGuideLayer::~NewPlayerGuideLayer() = default;

NewPlayerGuideLayer* NewPlayerGuideLayer::create() {
    return tw::createWith<NewPlayerGuideLayer>();
}

bool NewPlayerGuideLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    screenSize_ = d->getVisibleSize();
    screenOrigin_ = d->getVisibleOrigin();

    // The dimming covers everything except the stencil's holes; hidden until the guide starts.
    stencil_ = tw::Layer::create();
    clipper_ = tw::ClippingNode::create(stencil_);
    clipper_->setInverted(true);
    dim_ = tw::LayerColor::create(tw::Color4B{10, 10, 10, 150});
    clipper_->addChild(dim_, 0, kDimTag);
    clipper_->setVisible(false);
    addChild(clipper_);
    // Over the dimming, under the path and the finger.
    rims_ = tw::Node::create();
    addChild(rims_, kRimsZ);

    lines_ = tw::Layer::create();
    lines_->setVisible(false);
    addChild(lines_, kLinesZ);

    finger_ = tw::Sprite::create("finger_0.png");
    if (!finger_) finger_ = tw::Sprite::create(); // logged by the loader; the guide still works
    finger_->setAnchorPoint(Point(0.f, 1.f));
    finger_->setVisible(false);
    addChild(finger_, kFingerZ);
    tw::ObjectArray* frames = tw::ObjectArray::create();
    frames->addObject(tw::BoxedString::create("finger_0.png"));
    frames->addObject(tw::BoxedString::create("finger_1.png"));
    // Runs from the start, even while the finger is hidden, and carries no tag, so stopping the
    // tagged show action later leaves the animation going.
    finger_->runAction(
        tw::RepeatForever::create(tw::Animate::create(AnimationHelper::createWithFileArray(frames, 0.1f))));

    tw::Dictionary* guide = JsonRead::dicOf(GlobalData::instance()->getConfigDic(), "nsGuide");
    // Only the form of the pairs is checked here; their cells can't be checked against the board
    // until initGrid has supplied the grid.
    for (int k = 1; k <= kPairs; ++k) pairs_[k - 1] = readPair(guide, k);

    // Touches are claimed from the moment the layer is entered, before the guide is visible, so
    // the board can't be played during the start delay.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    scheduleOnce(&NewPlayerGuideLayer::startGuide, kStartDelay);
    return true;
}

// Must be called before startGuide fires: the pairs are checked against this copy, and the holes,
// rims, lines and finger take their pixel positions from it.
void NewPlayerGuideLayer::initGrid(const Grid& grid) {
    grid_ = grid;
}

void NewPlayerGuideLayer::onEnter() {
    tw::Layer::onEnter(); // registers the touch handler at -2
    tw::MessageCenter& mc = tw::MessageCenter::instance();
    subs_.add(mc.subscribe(this, &NewPlayerGuideLayer::waitNewPlayerGuideStepMsg, msg::NewPlayerGuideStep));
    subs_.add(mc.subscribe(this, &NewPlayerGuideLayer::waitTouchPositionMsg, msg::TouchPosition));
    subs_.add(mc.subscribe(this, &NewPlayerGuideLayer::waitGameOverMsg, msg::GameOver));
}

void NewPlayerGuideLayer::onExit() {
    // Dropped before leaving the stage, so no message reaches a layer that is off it; entering
    // again subscribes afresh without doubling.
    subs_.clear();
    tw::Layer::onExit();
}

// True claims the touch; false lets it fall through to the board. Path cells and the top bar's
// hole are see-through too, but they don't carry the two end tags, so touches on them stay
// claimed.
bool NewPlayerGuideLayer::onTouchBegan(tw::Touch* touch) {
    if (!touch) return true;
    // Holes are laid out in the stencil's space, which sits in the clipping node's space.
    const Point inClipper = clipper_->convertToNodeSpace(touch->getLocation());
    const Point p = stencil_->parentToNodeTransform().apply(inClipper);
    // The flag is needed besides the tag: the hole is already on show while the box still displays
    // its text, yet must not let touches through until showGuideFiner opens it.
    if (hole1Open_)
        if (tw::Node* h = stencil_->getChildByTag(kHole1Tag); h && h->boundingBox().containsPoint(p))
            return false;
    if (hole2Open_)
        if (tw::Node* h = stencil_->getChildByTag(kHole2Tag); h && h->boundingBox().containsPoint(p))
            return false;
    return true;
}

// Pairs are numbered from 1, as in the config. Any other number gives a shared empty list, so the
// returned reference stays valid.
const std::vector<CellPos>& NewPlayerGuideLayer::getPair(int k) const {
    static const std::vector<CellPos> none;
    return k >= 1 && k <= kPairs ? pairs_[k - 1] : none;
}

std::string NewPlayerGuideLayer::guideText(int n) {
    tw::Dictionary* texts = JsonRead::dicOf(GlobalData::instance()->getConfigDic(), "text");
    if (!texts) return std::string();
    return JsonRead::stringOf(texts, Localization::getNation(StrExt::stringWithFormat("text%d", n)));
}

// An empty pair gives a default cell, not an error; startGuide has ruled that case out before any
// step asks for a cell.
CellPos NewPlayerGuideLayer::pairCell(int k, bool last) const {
    const std::vector<CellPos>& pair = getPair(k);
    if (pair.empty()) return CellPos();
    return last ? pair.back() : pair.front();
}

// ---- steps ----

void NewPlayerGuideLayer::startGuide(float) {
    // All pairs are checked before anything is shown, so a bad later pair can't strand the player
    // halfway through the guide.
    for (int k = 1; k <= kPairs; ++k) {
        const std::vector<CellPos>& pair = getPair(k);
        bool ok = !pair.empty();
        for (CellPos c : pair) ok = ok && grid_.checkInRange(c);
        if (!ok) {
            // Without its four pairs the guide would wait for a touch that can never come.
            tw::logLine("---*** Error: guide pair %d unusable, the guide is skipped ***---", k);
            removeGuide();
            return;
        }
    }
    clipper_->setVisible(true);
    // Until this is set, both step handlers return at once. The box is parked below the screen at
    // first; setAtTop marks the side as changed, so the slide-in starts from above the top edge
    // instead.
    box_ = NewPlayerDialogBox::create();
    // Along the top the box leaves the board's tiles and the item row in sight.
    box_->setAtTop(true);
    addChild(box_, kBoxZ);
    box_->showInfo(NewPlayerDialogBox::kSlideIn, guideText(1));
}

// Runs after the box's button has raised the step, so the first press needs to find the step at 0
// to arrive at case 1. Steps 4, 6, 8 and 10 are reached by touching a tile and need nothing here.
void NewPlayerGuideLayer::waitNewPlayerGuideStepMsg(tw::Ref*) {
    if (!box_) return;
    const int step = GlobalData::instance()->getGuideStep();
    switch (step) {
    case 1:
        stencil_->removeAllChildren();
        rims_->removeAllChildren();
        box_->showInfo(NewPlayerDialogBox::kChangeText, guideText(2));
        addPairHoles(1, 0.f);
        break;
    case 2:
        box_->showInfo(NewPlayerDialogBox::kChangeText, guideText(3));
        break;
    case 3:
    case 5:
    case 7:
    case 9:
        box_->showInfo(NewPlayerDialogBox::kSlideOut, std::string());
        // Steps 3, 5, 7 and 9 give pairs 1, 2, 3 and 4. The slide-out also turns the button off,
        // so from here only the right tiles can move the guide on.
        showPath((step - 1) / 2);
        break;
    case 11: {
        removeChildByTag(kAwardTag);
        // The last text points at the top bar: the box moves to the bottom to show it.
        box_->setAtTop(false);
        box_->showInfo(NewPlayerDialogBox::kChangeText, guideText(8));
        // A wide hole over the top bar with the clock.
        if (tw::Sprite* bar = tw::Sprite::create(kHoleImage)) {
            bar->setAnchorPoint(Point(0.5f, 1.f));
            bar->setPosition(
                Point(screenOrigin_.x + screenSize_.width / 2, screenOrigin_.y + screenSize_.height - 5));
            // 8.2 cells wide at least, and never narrower than the bar itself.
            float scaleX = 8.2f;
            const float holeW = bar->getContentSize().width;
            // The bar picture is loaded only to be measured. With a hole picture 60 wide and a bar
            // 540 wide, the scale becomes 9 instead of 8.2.
            if (tw::Sprite* top = tw::Sprite::create("top_bg.png"); top && holeW > 0)
                scaleX = std::max(scaleX, top->getContentSize().width / holeW);
            bar->setScaleX(scaleX);
            bar->setScaleY(1.2f);
            stencil_->addChild(bar);
            const tw::Size hole(holeW * scaleX, bar->getContentSize().height * 1.2f);
            // The hole hangs from its top edge while addRim wants a centre, hence half the hole's
            // height down.
            addRim(Point(bar->getPositionX(), bar->getPositionY() - hole.height / 2), hole, 0.f);
        }
        break;
    }
    case 12:
        box_->showInfo(NewPlayerDialogBox::kSlideOut, std::string());
        scheduleOnce(&NewPlayerGuideLayer::endGuide, kEndSeconds);
        break;
    default:
        break;
    }
}

void NewPlayerGuideLayer::waitTouchPositionMsg(tw::Ref* payload) {
    auto* boxed = dynamic_cast<tw::Boxed<CellPos>*>(payload);
    if (!boxed || !box_) return;
    const CellPos touched = boxed->getValue();
    GlobalData* gd = GlobalData::instance();
    const int step = gd->getGuideStep();
    // Odd steps wait for a pair's first tile and raise the step themselves, without posting a
    // message. Even steps wait for the second tile and leave the step alone: the box slides in
    // again and its button makes the next move.
    switch (step) {
    case 3:
    case 5:
    case 7:
    case 9:
        // Only the pair's first tile moves the guide on; a neighbour touched at the hole's rim
        // leaves the step waiting for the right tile.
        if (firstTileTouched((step - 1) / 2, touched)) gd->setGuideStep(step + 1);
        break;
    case 4:
    case 6:
    case 8: {
        // At step 6, k is 2: the last cell of pair 2 is awaited, then text 5 is shown and the
        // holes of pair 3 are added.
        const int k = step / 2 - 1; // the pair whose second tile this step waits for
        if (touched != pairCell(k, true)) break;
        // Has to come before addPairHoles: it retires every hole present, and would take the new
        // pair's holes with the old ones.
        closePair();
        box_->showInfo(NewPlayerDialogBox::kSlideIn, guideText(k + 3));
        addPairHoles(k + 1, 0.5f);
        break;
    }
    case 10: {
        if (touched != pairCell(kPairs, true)) break;
        closePair();
        box_->showInfo(NewPlayerDialogBox::kSlideIn, guideText(7));
        removeChildByTag(kAwardTag);
        if (tw::Sprite* award = tw::Sprite::create("new_player_2.png")) {
            const tw::Size s = award->getContentSize();
            if (tw::Sprite* top = tw::Sprite::create("new_player_1.png")) {
                top->setPosition(Point(s.width / 2, s.height / 2 + 20));
                award->addChild(top);
            }
            award->setPosition(
                Point(screenOrigin_.x + screenSize_.width / 2, screenOrigin_.y + screenSize_.height / 2));
            award->setVisible(false);
            // The wait matches the box's 0.8 s slide-in, so the award appears once the box has
            // settled, then rises by 50.
            award->runAction(tw::Sequence::create(
                {tw::DelayTime::create(0.8f), tw::Show::create(), tw::MoveBy::create(0.5f, Point(0, 50))}));
            addChild(award, kAwardZ, kAwardTag);
        }
        break;
    }
    default:
        break;
    }
}

void NewPlayerGuideLayer::waitGameOverMsg(tw::Ref*) {
    removeGuide();
}

void NewPlayerGuideLayer::endGuide(float) {
    removeGuide();
}

// Reached from an unusable pair, the last step and the game-over message. The box, holes and path
// are part of this layer's tree and leave with it.
void NewPlayerGuideLayer::removeGuide() {
    // Kept alive to the end of the frame: this runs inside the guide's own handlers.
    retain();
    autorelease();
    removeFromParent();
}

void NewPlayerGuideLayer::removeNode(tw::Node* node) {
    if (node) node->removeFromParent();
}

// ---- holes, path and finger ----

tw::Sprite* NewPlayerGuideLayer::addHole(CellPos cell, int tag) {
    // The stencil is inverted, so the shape of this picture is where the dimming is left out. The
    // tag decides whether onTouchBegan can find the hole.
    tw::Sprite* hole = tw::Sprite::create(kHoleImage);
    if (!hole) return nullptr;
    hole->setPosition(grid_.centreOf(cell));
    stencil_->addChild(hole, 0, tag);
    return hole;
}

namespace {
// A hole's or rim's entrance: from nothing, a little past its size, then to `scale`.
tw::FiniteTimeAction* growIn(float delay, float scale) {
    // The overshoot is 1.2 whatever the final scale, and the growth takes 0.25 s; with a delay of
    // 0.5 s the hole is at rest after 0.75 s.
    tw::FiniteTimeAction* grow =
        tw::Sequence::create({tw::ScaleTo::create(0.2f, 1.2f), tw::ScaleTo::create(0.05f, scale)});
    return delay > 0 ? tw::Sequence::create({tw::DelayTime::create(delay), grow}) : grow;
}
} // namespace

// Opens the two end tiles to view only; touches stay blocked until the flags are set. Hole and rim
// get the same delay, so they grow together.
void NewPlayerGuideLayer::addPairHoles(int k, float delay) {
    for (int i = 0; i < 2; ++i) {
        tw::Sprite* hole = addHole(pairCell(k, i == 1), i == 0 ? kHole1Tag : kHole2Tag);
        if (!hole) continue;
        hole->setScale(0.f);
        hole->runAction(growIn(delay, kHoleScale));
        // The size is worked out from the final scale, because the hole itself stands at scale 0
        // at this moment.
        addRim(hole->getPosition(), hole->getContentSize() * kHoleScale, delay);
    }
}

void NewPlayerGuideLayer::addRim(const Point& centre, const tw::Size& size, float delay, uint8_t glow) {
    tw::Scale9Sprite* rim = tw::Scale9Sprite::create(kRimImage);
    if (!rim) return; // logged by the loader; the holes still show the cells
    // The margin is added on both sides: a hole 80 wide gets a rim of 80 + 36 = 116. Setting the
    // content size instead of a scale keeps the nine-patch border from being stretched.
    rim->setContentSize(tw::Size(size.width + 2 * kRimMargin, size.height + 2 * kRimMargin));
    rim->setAnchorPoint(Point(0.5f, 0.5f));
    rim->setPosition(centre);
    rim->setScale(0.f);
    rims_->addChild(rim);
    rim->runAction(growIn(delay, 1.f));
    // The glow breathes: the eye goes to it without a blink.
    if (glow < 255) {
        // A glow below 255 means a steady rim, so it must return before the endless fade, which
        // would override this opacity.
        rim->setOpacity(glow);
        return;
    }
    rim->runAction(tw::RepeatForever::create(
        tw::Sequence::create({tw::FadeTo::create(0.7f, 170), tw::FadeTo::create(0.7f, 255)})));
}

void NewPlayerGuideLayer::showPath(int k) {
    const std::vector<CellPos>& pair = getPair(k);
    if (pair.empty()) return;
    currentPair_ = k;
    showBlocks(pair);
    showLines(pair);
    // Counts key points, not cells: a straight pair of two waits 0.3 s, a path with two corners
    // 0.5 s. Both end holes stay closed to touches meanwhile.
    const float wait = (static_cast<float>(pair.size()) + 1.f) * kCellDelay;
    runAction(tw::Sequence::create(
        {tw::DelayTime::create(wait), tw::CallFunc::create(this, &NewPlayerGuideLayer::showGuideFiner)}));
}

void NewPlayerGuideLayer::showGuideFiner() {
    // Cancels a show still pending from an earlier call; tag 1 marks just that action.
    finger_->stopActionByTag(1);
    finger_->setPosition(grid_.centreOf(pairCell(currentPair_, false)));
    tw::Action* show = tw::Sequence::create({tw::DelayTime::create(0.3f), tw::Show::create()});
    show->setTag(1);
    finger_->runAction(show);
    // Opens at once, 0.3 s before the finger appears, so a quick player need not wait for it.
    hole1Open_ = true;
}

// A wrong tile changes nothing. The right one swaps the open hole, so the first tile can't be
// touched again and only the second lets a touch through.
bool NewPlayerGuideLayer::firstTileTouched(int k, CellPos touched) {
    if (touched != pairCell(k, false)) return false;
    hole1Open_ = false;
    hole2Open_ = true;
    finger_->setPosition(grid_.centreOf(pairCell(k, true)));
    return true;
}

void NewPlayerGuideLayer::closePair() {
    hole1Open_ = hole2Open_ = false;
    delayTimeRemovChild();
    clearLines();
    // If the pair was finished before the finger's delay ran out, the pending show would bring the
    // finger back after it is hidden below.
    finger_->stopActionByTag(1);
    finger_->setVisible(false);
}

void NewPlayerGuideLayer::clearLines() {
    // Without this, the show and blink actions still queued by showLines would make the emptied
    // layer visible again.
    lines_->stopAllActions();
    lines_->removeAllChildren();
    lines_->setVisible(false);
}

void NewPlayerGuideLayer::delayTimeRemovChild() {
    // Rims fade while the holes stay open for the same 0.45 s, so the cells don't go dark under a
    // glowing rim. Nodes already retired are skipped, or a second call would restart their
    // removal.
    for (tw::Node* rim : rims_->getChildren()) {
        if (rim->getTag() == kRetiredHoleTag) continue;
        rim->setTag(kRetiredHoleTag);
        // The endless pulse also sets the opacity and would fight the fade-out.
        rim->stopAllActions();
        rim->runAction(tw::Sequence::create({tw::FadeOut::create(kRetireSeconds),
                                             tw::CallFuncN::create(this, &NewPlayerGuideLayer::removeNode)}));
    }
    for (tw::Node* hole : stencil_->getChildren()) {
        if (hole->getTag() == kRetiredHoleTag) continue; // already on its way out
        // Besides marking it, the new tag hides the old hole from getChildByTag, so onTouchBegan
        // finds the next pair's hole and not this one.
        hole->setTag(kRetiredHoleTag);
        hole->runAction(
            tw::Sequence::create({tw::DelayTime::create(kRetireSeconds),
                                  tw::CallFuncN::create(this, &NewPlayerGuideLayer::removeNode)}));
    }
}

// Appends the cells of one straight run in walking order, with either end left out on request.
// From (2,5) to (2,8) without ends it adds (2,6) and (2,7).
void NewPlayerGuideLayer::createBlocksP(std::vector<CellPos>& out, CellPos from, CellPos to, bool withStart,
                                        bool withEnd) {
    const int x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    if (x0 != x1 && y0 != y1) return; // not a straight run
    const int dx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0);
    const int dy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    const int n = std::abs(x1 - x0) + std::abs(y1 - y0);
    for (int i = 0; i <= n; ++i) {
        // When both ends are the same cell, n is 0 and i is first and last at once, so the cell is
        // added only if both flags are true.
        if ((i == 0 && !withStart) || (i == n && !withEnd)) continue;
        out.emplace_back(x0 + dx * i, y0 + dy * i);
    }
}

void NewPlayerGuideLayer::showBlocks(const std::vector<CellPos>& keyPoints) {
    if (keyPoints.size() < 2) return;
    const std::vector<CellPos>& p = keyPoints;
    std::vector<CellPos> cells;
    // The outer ends are left out because addPairHoles has opened them, and each corner is taken
    // by one run only. For (1,1), (1,3), (4,3) this gives (1,2), then (1,3), (2,3) and (3,3).
    createBlocksP(cells, p[0], p[1], false, false);
    if (p.size() == 3) createBlocksP(cells, p[1], p[2], true, false);
    if (p.size() >= 4) {
        createBlocksP(cells, p[1], p[2], true, true);
        createBlocksP(cells, p[2], p[3], false, false);
    }
    tw::Size cell;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        tw::Sprite* hole = addHole(cells[i], kInvalidTag);
        if (!hole) continue;
        hole->setScale(kHoleScale);
        // Kept for the rims below; it holds the scaled size of one cell's hole.
        cell = hole->getContentSize() * kHoleScale;
        hole->setVisible(false);
        hole->runAction(tw::Sequence::create(
            {tw::DelayTime::create(static_cast<float>(i + 1) * kCellDelay), tw::Show::create()}));
    }
    // Each straight run of the path, ends included, gets a fainter steady rim once it is open.
    if (cells.empty()) return;
    // One delay step after the last cell: four cells open at 0.1 to 0.4 s and the rims follow at
    // 0.5 s. Neighbouring end tiles have no cells between them and get no path rim.
    const float open = static_cast<float>(cells.size() + 1) * kCellDelay;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Point a = grid_.centreOf(p[i]), b = grid_.centreOf(p[i + 1]);
        // Centre distance plus one cell covers both end cells: centres 160 apart with cells 80
        // wide give a rim around 240, three cells long.
        addRim(Point((a.x + b.x) / 2, (a.y + b.y) / 2),
               tw::Size(std::fabs(b.x - a.x) + cell.width, std::fabs(b.y - a.y) + cell.height), open,
               kPathGlow);
    }
}

void NewPlayerGuideLayer::showLines(const std::vector<CellPos>& keyPoints) {
    // Removes the previous path and hides the layer, so the new lines stay unseen until the
    // delayed show.
    clearLines();
    const float count = static_cast<float>(keyPoints.size());
    lines_->runAction(
        tw::Sequence::create({tw::DelayTime::create((count + 1.5f) * kCellDelay), tw::Show::create(),
                              tw::DelayTime::create(0.8f), tw::Blink::create(0.5f, 3)}));
    std::vector<Point> px;
    for (CellPos c : keyPoints) px.push_back(grid_.centreOf(c));
    for (const Point& p : px)
        if (tw::Sprite* dot = tw::Sprite::create("line2.png")) {
            dot->setPosition(p);
            lines_->addChild(dot, kLineDotZ);
        }
    for (std::size_t i = 0; i + 1 < px.size(); ++i) {
        const Point a = px[i], b = px[i + 1];
        const bool column = std::fabs(a.x - b.x) < 0.01f, row = std::fabs(a.y - b.y) < 0.01f;
        // Equal points make both flags true and a diagonal makes both false, so this one test
        // drops both.
        if (column == row) continue; // not a straight run (or no run at all)
        tw::Scale9Sprite* line = tw::Scale9Sprite::create("line1.png");
        if (!line) continue;
        const float length = column ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
        // The picture is stretched along its height, for a row as well; the rotation below lays it
        // flat.
        line->setContentSize(tw::Size(line->getOriginalSize().width, length));
        // The run grows from the first point: upwards, or, turned a quarter clockwise, to the right.
        const bool forward = column ? b.y > a.y : b.x > a.x;
        // The anchor is the end that sits on a. From x 260 to x 100 the run is 160 long and not
        // forward, so its top end is pinned at 260 and the turned line reaches left.
        line->setAnchorPoint(Point(0.5f, forward ? 0.f : 1.f));
        if (row) line->setRotation(90.f);
        line->setPosition(a);
        lines_->addChild(line);
    }
}
