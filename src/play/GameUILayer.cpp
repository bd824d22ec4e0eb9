/*
 * Draws and runs the level's heads-up display: clock, draining bar with star marks and pause
 * button on top, level number and item buttons below. The time lives in the LevelClock; this layer
 * feeds it the current second and shows the answer. GameStatus messages start, pause, resume or
 * end the countdown. While it runs, scheduGameTime ticks; a time item swaps that tick for
 * scheduPauseTime until endFreeze swaps it back. Every ending passes through postGameOver. Item
 * counts live in the save data, and the buttons only mirror them.
 */
#include "play/GameUILayer.h"

#include "play/GamePauseLayer.h"
#include "play/NewPlayerGuideLayer.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/StrExt.h"
#include "host/HostBridge.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

using tw::Point;

// The one time source for the clock: start, pause, resume, freeze, thaw and tick are all given its
// value, so their differences stay comparable. The argument is ignored.
int64_t do_time(void*) {
    return tw::clock::seconds();
}

namespace {

/// One item button of the bottom row.
struct ItemButton {
    // Also the index into buttons_ and, except for the time item, the value posted with the Props
    // message.
    int id;
    const char* normal;
    const char* pressed;
    const char* disabled; // null: two images
    const char* key;      // under "items" in the save data
    const char* sound;
    const char* event; // analytics event of the "Items" category
    float dx;          // x offset from the screen centre
};

// Both addBottomInfo and useItems work from this table, so a button's pictures, save key, sound
// and event stay together. The x offsets step by 88. A new item also needs a slot in buttons_ and
// a place in the kBombBtn to kTimeBtn range checks.
const ItemButton kItems[] = {
    {GameUILayer::kBombBtn, "bomb_btn_0.png", "bomb_btn_1.png", nullptr, "bomb", "sound/bomb1.mp3", "UseBomb",
     -49.f},
    {GameUILayer::kFindBtn, "find_btn_0.png", "find_btn_1.png", nullptr, "find", "sound/fangdajing1.mp3",
     "UseFind", 39.f},
    {GameUILayer::kRefreshBtn, "reflesh_btn_0.png", "reflesh_btn_1.png", nullptr, "refresh",
     "sound/refresh1.mp3", "UseRefresh", 127.f},
    {GameUILayer::kTimeBtn, "time_btn_0.png", "time_btn_1.png", "time_btn_2.png", "time",
     "sound/stoptime1.mp3", "UseTime", 215.f},
};

// Gives nullptr for an ID without a row, the pause button included; useItems relies on that to
// turn such IDs away.
const ItemButton* itemById(int id) {
    for (const ItemButton& it : kItems)
        if (it.id == id) return &it;
    return nullptr;
}

// Child tags are looked up under one parent at a time, so the count label on an item button and
// the star icon on a mark can both use 1.
constexpr int kCountLabelTag = 1;
constexpr int kCountBadgeTag = 2;
constexpr int kEmptyVeilTag = 3;
constexpr int kStarIconTag = 1;
// The action tags let a running shake be found and left alone, and a running pulse be found and
// replaced.
constexpr int kShakeActionTag = 77;
constexpr int kPulseActionTag = 78;
// Bottom row height above the visible origin: low enough that a path round the outside of the
// board (its lowest row is centred 162 up) runs clear of the buttons.
constexpr float kBottomRowY = 110.f;
// Where the count badge sits on an item button (its top right corner).
const Point kBadgeAt(76, 80);
// Star icons on the bar keep at least this far apart, so close marks never merge.
constexpr float kStarIconGap = 30.f;

/// Star time as a fraction of the level time, kept on the bar; 0 for a level without time.
float barFraction(int starTime, int levelTime) {
    if (levelTime <= 0) return 0.f;
    // A star time of 90 in a level of 120 gives 0.75. A star time above the level time gives 1,
    // which keeps its mark on the bar.
    return std::clamp(static_cast<float>(starTime) / static_cast<float>(levelTime), 0.f, 1.f);
}

void postInt(const char* name, int value) {
    tw::MessageCenter::instance().post(name, tw::BoxedInt::create(value));
}

} // namespace

GameUILayer::GameUILayer() = default;
GameUILayer::~GameUILayer() = default;

GameUILayer* GameUILayer::create(LevelClock* clock) {
    return tw::createWith<GameUILayer>([clock](GameUILayer* hud) {
        // The clock has to be in place before init, which resets it at once. With a null argument
        // the layer keeps the clock its member already has.
        if (clock) hud->clock_ = clock;
        return hud->init();
    });
}

// The clock is reset before the bars are built, because they read the level time and the star
// times back from it through getLevelTime and getStarTime.
bool GameUILayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    screenSize_ = d->getVisibleSize();
    screenOrigin_ = d->getVisibleOrigin();
    safe_ = d->getSafeVisibleRect();
    // Both flags let a message go out once: the freeze warning once per freeze, the last-seconds
    // message once per level.
    freezeWarningPosted_ = false;
    lastThreeSecPosted_ = false;

    GlobalData* gd = GlobalData::instance();
    const LevelInfo info = LevelData::readInfo(gd->getGameJsonDic(), gd->getLv());
    if (!info.present) tw::logLine("---*** level %d has no info: time 0 ***---", gd->getLv());
    clock_->reset(info.time, info.starTime1, info.starTime2, info.starTime3);

    addTopInfo();
    addBottomInfo();
    return true;
}

void GameUILayer::initGrid(const Grid& grid) {
    grid_ = grid;
    GlobalData* gd = GlobalData::instance();
    // The guide walks through the shipped tutorial board's cells; a designer's level 1 is not it.
    if (!LevelData::hasGuide(gd->getGameJsonDic(), gd->getLv())) return;
    // The step goes back to 0 before the guide layer is created, so the guide starts from its
    // beginning.
    gd->setGuideStep(0);
    // The guide draws over the whole HUD.
    if (NewPlayerGuideLayer* guide = NewPlayerGuideLayer::create()) {
        guide->initGrid(grid_);
        addChild(guide);
    }
}

// The subscriptions last only while the layer is on the stage. onExit drops them, so entering
// again does not leave two handlers for one message.
void GameUILayer::onEnter() {
    tw::MessageCenter& mc = tw::MessageCenter::instance();
    subs_.add(mc.subscribe(this, &GameUILayer::waitGameStatusMsg, msg::GameStatus));
    subs_.add(mc.subscribe(this, &GameUILayer::waitEnterBackgroundMsg, msg::EnterBackground));
    tw::Layer::onEnter();
}

void GameUILayer::onExit() {
    subs_.clear();
    tw::Layer::onExit();
}

// --- building ---

void GameUILayer::addTopInfo() {
    const float cx = screenOrigin_.x + screenSize_.width / 2;
    tw::Sprite* top =
        SpriteHelper::add(this, "top_bg.png", Point(cx, safe_.getMaxY() - 10), 0, Point(0.5f, 1.f));
    // Returning here also skips the low-time glow and leaves the label, bar, icons and pause
    // button unset. That is why the later code tests each of these pointers before using it.
    if (!top) {
        tw::logLine("---*** HUD: no top bar ***---");
        return;
    }
    const float w = top->getContentSize().width;
    const float h = top->getContentSize().height;
    clockIcon_ = SpriteHelper::add(top, "click.png", Point(5, h / 2), 0, Point(0.f, 0.5f));

    if (BaseButton* pause =
            BaseButton::create("pause_btn_0.png", "pause_btn_1.png", "pause_btn_2.png", false)) {
        pause->setID(kPauseBtn);
        pause->setAnchorPoint(Point(1.f, 0.5f));
        pause->setPosition(Point(w - 5, h / 2));
        pause->setTouchEvent(this, &GameUILayer::pressBtn);
        top->addChild(pause);
        buttons_[kPauseBtn] = pause;
    }

    timeLabel_ = tw::LabelBMFont::create(StrExt::intToString(getLevelTime()), "font/1.fnt");
    if (timeLabel_) {
        timeLabel_->setAnchorPoint(Point(0.5f, 0.5f));
        timeLabel_->setPosition(Point(100, h / 2 + 5));
        top->addChild(timeLabel_);
    }

    addProgressInfo(top, Point(w / 2, h / 2));

    freezeEffect_ = SpriteHelper::add(top, "time_effect_0.png", Point(w / 2 + 70, h / 2 - 2));
    // Kept in place but unseen; useItems fades it in when a freeze begins and endFreeze hides it
    // again.
    if (freezeEffect_) freezeEffect_->setOpacity(0);

    // The low-time glow covers the whole screen under the bars, unseen until the last seconds.
    lowTimeGlow_ = SpriteHelper::add(this, "low_time.png",
                                     screenOrigin_ + Point(screenSize_.width / 2, screenSize_.height / 2));
    if (lowTimeGlow_) {
        const tw::Size gs = lowTimeGlow_->getContentSize();
        // The picture is stretched to the visible size, so an empty picture must be kept out of
        // the divisions.
        if (gs.width > 0 && gs.height > 0) {
            lowTimeGlow_->setScaleX(screenSize_.width / gs.width);
            lowTimeGlow_->setScaleY(screenSize_.height / gs.height);
        }
        lowTimeGlow_->setOpacity(0);
        reorderChild(lowTimeGlow_, -1);
    }
}

void GameUILayer::addProgressInfo(tw::Node* topBar, Point centre) {
    progressBg_ = SpriteHelper::add(topBar, "progress_bg.png", Point(centre.x + 30, centre.y + 5));
    if (!progressBg_) return;
    const float W = progressBg_->getContentSize().width;
    const float H = progressBg_->getContentSize().height;

    if (tw::Sprite* bar = tw::Sprite::create("progress_bar.png")) {
        progress_ = tw::ProgressTimer::create(bar);
        if (progress_) {
            progress_->setAnchorPoint(Point(0.5f, 0.5f));
            progress_->setPosition(Point(W / 2, H / 2));
            progress_->setType(tw::ProgressTimerType::Bar);
            // With the midpoint at x 0 and change along x only, the bar shrinks towards its left
            // end. A mark drawn at star time / level time of the width is therefore reached just
            // when that much time remains.
            progress_->setMidpoint(Point(0, 0));
            progress_->setBarChangeRate(Point(1, 0));
            progress_->setPercentage(100);
            progressBg_->addChild(progress_);
        }
    }

    static const char* const kStarIcons[3] = {"star_1.png", "star_2.png", "star_3.png"};
    // Each mark's line stands at its star time; the icons under the lines move apart where marks
    // lie close together and stay inside the bar.
    float lineX[3], iconX[3];
    // Star times are remaining seconds, so a larger one stands further right. Icons start out at
    // their lines and are then moved in two passes.
    for (int i = 0; i < 3; ++i) lineX[i] = iconX[i] = barFraction(getStarTime(i + 1), getLevelTime()) * W;
    int order[3] = {0, 1, 2};
    // The passes below need the marks from left to right, but the star times may come in any
    // order. Sorting indices leaves lineX and iconX addressed by star number.
    std::sort(order, order + 3, [&](int a, int b) { return lineX[a] < lineX[b]; });
    float gap = kStarIconGap; // at least an icon's width, whatever size the pictures come in
    if (tw::Sprite* probe = tw::Sprite::create(kStarIcons[0]))
        gap = std::max(gap, probe->getContentSize().width + 2);
    const float half = gap / 2;
    iconX[order[0]] = std::max(iconX[order[0]], half);
    // First pass, left to right: each icon is pushed at least one gap beyond its left neighbour.
    // With a bar 400 wide, a gap of 30 and lines at 200, 210 and 390, the icons come to 200, 230
    // and 390.
    for (int k = 1; k < 3; ++k) iconX[order[k]] = std::max(iconX[order[k]], iconX[order[k - 1]] + gap);
    const float over = iconX[order[2]] - (W - half);
    // Second pass, only if the last icon sticks out on the right: the limits are handed back from
    // right to left. In the same example the last icon may go to 385 at most, so it moves there;
    // the others have limits of 355 and 200 and stay where they are.
    if (over > 0)
        for (int k = 2; k >= 0; --k) {
            const float limit = k == 2 ? W - half : iconX[order[k + 1]] - gap;
            iconX[order[k]] = std::min(iconX[order[k]], limit);
        }
    for (int i = 1; i <= 3; ++i) {
        tw::Sprite* mark = tw::Sprite::create("progress_line.png");
        if (!mark) continue;
        mark->setPosition(Point(lineX[i - 1], H / 2));
        // The tag is the star number 1 to 3, by which getStarMark finds the mark again.
        progressBg_->addChild(mark, 0, i);
        const float mw = mark->getContentSize().width;
        // The icon is a child of its mark, so its x is measured inside the mark: the middle of the
        // line plus the shift the passes gave it. For a line at 210 and an icon at 230 that is mw
        // / 2 + 20.
        if (tw::Sprite* icon = SpriteHelper::add(
                mark, kStarIcons[i - 1], Point(mw / 2 + iconX[i - 1] - lineX[i - 1], 2), 0, Point(0.5f, 1.f)))
            icon->setTag(kStarIconTag);
    }
    // The first mark never shows its line: one star is always reachable.
    if (tw::Node* first = progressBg_->getChildByTag(1)) first->setOpacity(0);
}

void GameUILayer::addBottomInfo() {
    const float cx = screenOrigin_.x + screenSize_.width / 2;
    const float y = safe_.origin.y + kBottomRowY; // the item row clear of a home bar
    SpriteHelper::add(this, "lv.png", Point(cx - 250, y), 0, Point(0.f, 0.5f));
    const int lv = GlobalData::instance()->getLv();
    if (tw::LabelAtlas* lvLabel =
            tw::LabelAtlas::create(StrExt::intToString(lv), "font_9.png", 29, 32, '0')) {
        // Its glyph cells are wider than the digits: drawn closer, "126" reads as one number.
        lvLabel->setCharSpacing(-7.f);
        lvLabel->setAnchorPoint(Point(0.f, 0.5f));
        lvLabel->setPosition(Point(cx - 190, y));
        addChild(lvLabel);
    }
    // A shifting level shows the way its tiles slide beside the level number.
    const int shift = LevelData::readInfo(GlobalData::instance()->getGameJsonDic(), lv).shift;
    static const char* const kArrows[] = {"",       "\u2193",         "\u2191",      "\u2190",
                                          "\u2192", "\u2193\n\u2191", "\u2192\u2190"};
    // Only 1 to 6 have an arrow. Zero means no shifting, and the upper bound keeps other values
    // from level data out of the array.
    if (shift > 0 && shift < 7) {
        // Shift 5 stacks two arrows on two lines, so it is drawn smaller to take up about the
        // height of one.
        if (tw::LabelTTF* arrow = tw::LabelTTF::create(kArrows[shift], "", shift == 5 ? 26 : 44)) {
            // Above the level number, clear of the item buttons.
            arrow->setAnchorPoint(Point(0.5f, 0.f));
            arrow->setColor(tw::Color3B{110, 50, 160}); // the purple of the level badge
            // 14.5 is half of a 29-wide digit cell, so the arrow moves right as the number grows:
            // for "126" it stands 43.5 right of the number's left edge.
            arrow->setPosition(
                Point(cx - 190 + 14.5f * static_cast<float>(StrExt::intToString(lv).size()), y + 24));
            addChild(arrow, 0, kShiftArrowTag);
        }
    }

    const Json::Value& save = GlobalData::instance()->dataValue();
    for (const ItemButton& it : kItems) {
        BaseButton* b = it.disabled ? BaseButton::create(it.normal, it.pressed, it.disabled, false)
                                    : BaseButton::create(it.normal, it.pressed, false);
        if (!b) continue;
        b->setID(it.id);
        // Items play their own sound from the table in useItems, so the button's default one is
        // switched off.
        b->setIsPlayDefaultEffect(false);
        b->expansionTouchRect(15, 0, -30, 0);
        b->setTouchEvent(this, &GameUILayer::pressBtn);
        b->setPosition(Point(cx + it.dx, y));
        addChild(b);
        buttons_[it.id] = b;
        const int count = JsonRead::intAt(save, {"items", it.key});
        if (tw::Sprite* veil = SpriteHelper::add(b, "item_empty.png", Point(0, 0), 0, Point(0.f, 0.f)))
            veil->setTag(kEmptyVeilTag);
        if (tw::Sprite* badge = SpriteHelper::add(b, "item_count.png", kBadgeAt))
            badge->setTag(kCountBadgeTag);
        if (tw::LabelAtlas* n =
                tw::LabelAtlas::create(StrExt::intToString(count), "font_1.png", 14, 19, '0')) {
            n->setAnchorPoint(Point(0.5f, 0.5f));
            n->setPosition(kBadgeAt + Point(0, 1));
            // Order 1 keeps the number above the badge it is centred on.
            b->addChild(n, 1, kCountLabelTag);
        }
        // Sets the veil and the badge for the starting count by the same path as later changes, so
        // an item that is already at zero looks spent from the beginning.
        showItemCount(it.id, count);
    }

    if (tw::Sprite* bottom =
            SpriteHelper::add(this, "bottom_bg.png", Point(cx, screenOrigin_.y), 0, Point(0.5f, 0.f))) {
        const float sw = bottom->getContentSize().width;
        if (sw > 0) bottom->setScaleX(screenSize_.width / sw);
    }
}

// --- views ---

void GameUILayer::showItemCount(int id, int count) {
    // Accepts item buttons only; the pause button has no count. A negative count is shown as 0 and
    // treated as empty.
    BaseButton* b = id >= kBombBtn && id <= kTimeBtn ? buttons_[id] : nullptr;
    if (!b) return;
    if (tw::LabelAtlas* label = getCountLabel(id)) label->setString(StrExt::intToString(std::max(0, count)));
    // An empty item keeps its place but looks spent: a washed-out face and a grey badge.
    if (tw::Node* veil = b->getChildByTag(kEmptyVeilTag)) veil->setVisible(count <= 0);
    if (auto* badge = dynamic_cast<tw::Sprite*>(b->getChildByTag(kCountBadgeTag)))
        if (tw::Texture2D* tex =
                tw::TextureCache::instance().addImage(count > 0 ? "item_count.png" : "item_count_0.png")) {
            // The rect is set along with the texture so that the whole new picture shows even if
            // the two badges differ in size.
            badge->setTexture(tex);
            badge->setTextureRect(tw::Rect(0, 0, static_cast<float>(tex->getPixelsWide()),
                                           static_cast<float>(tex->getPixelsHigh())));
        }
}

void GameUILayer::refuseEmptyItem(int id) {
    // Indexes without a range check: useItems calls it only after the ID has been found in kItems.
    BaseButton* b = buttons_[id];
    if (!b) return;
    // A short head shake and a throb of the empty badge: the tap was heard, there is nothing to use.
    if (!b->getActionByTag(kShakeActionTag)) {
        b->setRotation(0);
        tw::Action* shake =
            tw::Sequence::create({tw::RotateTo::create(0.05f, -12), tw::RotateTo::create(0.08f, 10),
                                  tw::RotateTo::create(0.08f, -6), tw::RotateTo::create(0.06f, 0)});
        shake->setTag(kShakeActionTag);
        b->runAction(shake);
    }
    for (int tag : {kCountBadgeTag, kCountLabelTag})
        if (tw::Node* n = b->getChildByTag(tag)) {
            // Unlike the shake, which is left to finish, the throb starts over with each tap.
            // Going back to scale 1 first keeps a half-finished throb from leaving the badge
            // enlarged.
            n->stopAllActions();
            n->setScale(1.f);
            n->runAction(
                tw::Sequence::create({tw::ScaleTo::create(0.08f, 1.45f), tw::ScaleTo::create(0.15f, 1.f)}));
        }
}

// Called when the displayed second changes, so each effect is a short one-shot. The stages are
// tested from most to least urgent. For a level of 60 seconds, stage 1 begins at 12 left (12 * 5 =
// 60) and stage 2 at 6 (6 * 10 = 60), while kLastSeconds sets stage 3 whatever the level time. The
// saturating product keeps a huge remainder from wrapping round to a small number.
void GameUILayer::showTimeWarning(int remain) {
    const int levelTime = getLevelTime();
    // Two steps before the last seconds: the number turns red and throbs from a fifth of the level
    // time on, and from a tenth the screen's edge glows red with every second.
    const int stage = remain <= kLastSeconds                                        ? 3
                      : levelTime > 0 && tw::saturatingMul(remain, 10) <= levelTime ? 2
                      : levelTime > 0 && tw::saturatingMul(remain, 5) <= levelTime  ? 1
                                                                                    : 0;
    if (stage == 0 || !timeLabel_) return;
    timeLabel_->setColor(stage == 1 ? tw::Color3B{255, 150, 60} : tw::Color3B{255, 60, 50});
    // A pulse cut short would leave the label enlarged, so the old one is stopped and the scale
    // put back before the new one starts.
    if (tw::Action* old = timeLabel_->getActionByTag(kPulseActionTag)) timeLabel_->stopAction(old);
    timeLabel_->setScale(1.f);
    const float peak = stage == 1 ? 1.25f : stage == 2 ? 1.4f : 1.6f;
    tw::Action* pulse =
        tw::Sequence::create({tw::ScaleTo::create(0.1f, peak), tw::ScaleTo::create(0.25f, 1.f)});
    pulse->setTag(kPulseActionTag);
    timeLabel_->runAction(pulse);
    if (stage >= 2 && lowTimeGlow_) {
        // The glow rises and fades in 0.75 s, which fits between two displayed seconds; the reset
        // covers a call that comes sooner.
        lowTimeGlow_->stopAllActions();
        lowTimeGlow_->setOpacity(0);
        const uint8_t top = stage == 3 ? 255 : 190;
        lowTimeGlow_->runAction(
            tw::Sequence::create({tw::FadeTo::create(0.15f, top), tw::FadeTo::create(0.6f, 0)}));
    }
    if (stage >= 2 && clockIcon_ && !clockIcon_->getActionByTag(kShakeActionTag)) {
        tw::Action* shake =
            tw::Sequence::create({tw::RotateTo::create(0.05f, -10), tw::RotateTo::create(0.1f, 10),
                                  tw::RotateTo::create(0.05f, 0)});
        shake->setTag(kShakeActionTag);
        clockIcon_->runAction(shake);
    }
}

// Takes the star number 1 to 3, not an index from 0; nullptr if the bar or that mark could not be
// built.
tw::Node* GameUILayer::getStarMark(int i) const {
    return progressBg_ ? progressBg_->getChildByTag(i) : nullptr;
}

BaseButton* GameUILayer::getButton(int id) const {
    return id >= 0 && id <= kTimeBtn ? buttons_[id] : nullptr;
}

tw::LabelAtlas* GameUILayer::getCountLabel(int id) const {
    if (id < kBombBtn || id > kTimeBtn || !buttons_[id]) return nullptr;
    return dynamic_cast<tw::LabelAtlas*>(buttons_[id]->getChildByTag(kCountLabelTag));
}

// --- clock ---

void GameUILayer::startClockTick() {
    schedule(&GameUILayer::scheduGameTime);
}

void GameUILayer::stopClockTick() {
    unschedule(&GameUILayer::scheduGameTime);
}

// The single way to end a level from here, with `remain` as the seconds left. The clock ends and
// both ticks stop before the message goes out, so no further tick can post a second result. The
// freeze tick is included because the last tile can be cleared while time is frozen.
void GameUILayer::postGameOver(int remain) {
    clock_->end();
    stopClockTick();
    unschedule(&GameUILayer::scheduPauseTime);
    tw::Dictionary* record = tw::Dictionary::create();
    record->setObject(tw::BoxedInt::create(getStarTime(1)), "starTime1");
    record->setObject(tw::BoxedInt::create(getStarTime(2)), "starTime2");
    record->setObject(tw::BoxedInt::create(getStarTime(3)), "starTime3");
    record->setObject(tw::BoxedInt::create(remain), "remainTime");
    record->setObject(tw::BoxedInt::create(getLevelTime()), "time");
    tw::MessageCenter::instance().post(msg::GameOver, record);
}

void GameUILayer::scheduGameTime(float) {
    // A tick that finds the clock no longer running takes itself off the schedule instead of
    // counting on whoever changed the state.
    if (clock_->state() != ClockState::Running) {
        stopClockTick();
        return;
    }
    const int levelTime = getLevelTime();
    // A true result means the time is up; the level then ends in this tick, without a last update
    // of the label and bar.
    if (clock_->tick(do_time(nullptr))) {
        postGameOver(levelTime - getUsedSeconds());
        return;
    }
    const int used = getUsedSeconds();
    const int remain = levelTime - used;
    // Compares with "at most" rather than "equal", so the message still goes out when a slow frame
    // skips a second. A level that starts at or below kLastSeconds posts it on its first running
    // tick.
    if (remain <= kLastSeconds && !lastThreeSecPosted_) {
        lastThreeSecPosted_ = true;
        tw::MessageCenter::instance().post(msg::LastThreeSec);
    }
    // The fraction of time left, which drives both the bar and the marks.
    const float f = levelTime > 0 ? 1.f - static_cast<float>(used) / static_cast<float>(levelTime) : 0.f;
    // Ticks come far more often than seconds change, so the text and the warning are touched only
    // for a new number. The warning also needs a non-negative number to have been shown before.
    if (timeLabel_ && remain != shownRemain_) {
        timeLabel_->setString(StrExt::intToString(remain));
        if (shownRemain_ >= 0) showTimeWarning(remain);
    }
    shownRemain_ = remain;
    if (progress_) progress_->setPercentage(f * 100.f);
    for (int i = 1; i <= 3; ++i) {
        // Without a level time every mark counts as passed (f is 0).
        const float starF =
            levelTime > 0 ? static_cast<float>(getStarTime(i)) / static_cast<float>(levelTime) : 0.f;
        // With a level time of 100 and a star time of 40, the star is still open at 59 used (0.41
        // left) and lost at 61 used (0.39 left). The test stays true for the rest of the level,
        // hence the texture check below that makes the swap happen once.
        if (starF >= f)
            if (tw::Node* mark = getStarMark(i)) {
                mark->setOpacity(0);
                // The star under the line greys out: it can no longer be earned.
                if (auto* icon = dynamic_cast<tw::Sprite*>(mark->getChildByTag(kStarIconTag)))
                    if (tw::Texture2D* off = tw::TextureCache::instance().addImage("star_off.png"))
                        if (icon->getTexture() != off) {
                            icon->setTexture(off);
                            icon->setTextureRect(tw::Rect(0, 0, static_cast<float>(off->getPixelsWide()),
                                                          static_cast<float>(off->getPixelsHigh())));
                        }
            }
    }
}

void GameUILayer::waitGameStatusMsg(tw::Ref* payload) {
    auto* code = dynamic_cast<tw::BoxedInt*>(payload);
    if (!code) {
        tw::logLine("---*** GameStatusMsg without a code ***---");
        return;
    }
    // Over is final: a late pause, resume or second ending must not start the clock again or post
    // another result.
    if (clock_->state() == ClockState::Over) return;
    const int64_t now = do_time(nullptr);
    switch (code->getValue()) {
    case 0: // the countdown has ended
        GameSound::playBgSound("sound/back8.mp3");
        // In this and the next two cases the clock decides whether the change is allowed from its
        // present state, and the tick is started or stopped only if it agrees.
        if (clock_->start(now)) startClockTick();
        break;
    case 1: // resume after the pause dialog
        if (clock_->resume(now)) startClockTick();
        break;
    case 2: // pause
        if (clock_->pause(now)) stopClockTick();
        break;
    case 3: // no fruit tile left
        postGameOver(getLevelTime() - getUsedSeconds());
        break;
    case 4: // no pair can ever form: lost, as if the clock had run out
        postGameOver(-1);
        break;
    default:
        break;
    }
}

void GameUILayer::waitEnterBackgroundMsg(tw::Ref*) {
    // The director is paused while the pause dialog is on the stage. Otherwise the player is sent
    // out of the level by the same message as the dialog's home button.
    if (tw::Director::instance()->isPaused()) return; // the pause dialog keeps the level
    postInt(msg::ChangeLayer, 0);
}

// --- buttons and items ---

void GameUILayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    const int id = btn->getID();
    if (id < 0 || id > kTimeBtn) return;
    // Items go through without a look at the pause state; useItems makes its own checks.
    if (id != kPauseBtn) {
        useItems(id);
        return;
    }
    // One pause dialog at a time, and none once the level is over.
    if (tw::Director::instance()->isPaused() || clock_->state() == ClockState::Over) return;
    // The clock is stopped through the same message others use, before the dialog exists. The
    // dialog's resume button later posts GameStatus 1 to undo it.
    postInt(msg::GameStatus, 2);
    if (GamePauseLayer* dialog = GamePauseLayer::create()) addChild(dialog, kPauseDialogZ);
}

// During a freeze the pause and time buttons lose their handler, so neither a pause nor a second
// freeze can cut into the one under way. The other items stay usable.
void GameUILayer::setFreezeLock(bool locked) {
    for (int id : {static_cast<int>(kPauseBtn), static_cast<int>(kTimeBtn)}) {
        BaseButton* b = buttons_[id];
        if (!b) continue;
        if (locked)
            b->clearTouchEvent();
        else
            b->setTouchEvent(this, &GameUILayer::pressBtn);
    }
}

void GameUILayer::useItems(int id) {
    const ItemButton* item = itemById(id);
    if (!item || clock_->state() == ClockState::Over) return;
    // The time item holds a running clock; before the start or after the end it does nothing.
    if (id == kTimeBtn && clock_->state() != ClockState::Running) return;

    GlobalData* gd = GlobalData::instance();
    // The count comes from the save data, not from the label. One read serves the whole use: with
    // 3 left, 2 is shown and 2 is saved.
    const int count = JsonRead::intAt(gd->dataValue(), {"items", item->key});
    if (count <= 0) {
        showItemCount(id, count);
        refuseEmptyItem(id);
        return;
    }

    showItemCount(id, count - 1);

    if (id == kTimeBtn) {
        // The clock is frozen before its tick is removed and the freeze tick added, as
        // scheduPauseTime drops itself at once if it does not find the Frozen state.
        clock_->freeze(do_time(nullptr));
        stopClockTick();
        schedule(&GameUILayer::scheduPauseTime);
        postInt(msg::UseTimeItems, 1);
        GameSound::playEffect(item->sound);
        if (freezeEffect_) {
            freezeEffect_->stopAllActions();
            freezeEffect_->runAction(tw::FadeTo::create(0.1f, 255));
        }
        setFreezeLock(true);
        // Each freeze gets its own warning, so the flag left by an earlier one is cleared.
        freezeWarningPosted_ = false;
    } else {
        postInt(msg::Props, id);
        GameSound::playEffect(item->sound);
    }

    HostBridge::onEventValue("Items", item->event, gd->getLv());

    gd->editData([&](Json::Value& save) {
        JsonRead::ensureObject(save, "items")[item->key] = count - 1;
        return true;
    });
    // Posted after the new count has been saved, so that listeners reading the save data find the
    // lowered number.
    tw::MessageCenter::instance().post(msg::RefleshItems);
}

// Listeners get UseTimeItems 2 before 0 in each freeze that ends here. Only then does the clock
// thaw, its tick return and the two locked buttons get their handler back.
void GameUILayer::endFreeze(int64_t now) {
    unschedule(&GameUILayer::scheduPauseTime);
    // The warning belongs before the end, also when the ticks jumped past it.
    if (!freezeWarningPosted_) {
        freezeWarningPosted_ = true;
        postInt(msg::UseTimeItems, 2);
    }
    postInt(msg::UseTimeItems, 0);
    // The state is read again because the messages above can lead to postGameOver; starting the
    // tick or unlocking the buttons would then bring a finished level back to life.
    if (clock_->state() != ClockState::Frozen) return; // a handler ended the level
    if (clock_->thaw(now)) startClockTick();
    setFreezeLock(false);
    if (freezeEffect_) {
        freezeEffect_->stopAllActions();
        freezeEffect_->setOpacity(0);
    }
}

void GameUILayer::scheduPauseTime(float) {
    if (clock_->state() != ClockState::Frozen) {
        unschedule(&GameUILayer::scheduPauseTime);
        return;
    }
    const int64_t now = do_time(nullptr);
    const int64_t e = clock_->frozenFor(now);
    // The comparison is strict: at exactly kFreezeSeconds the freeze still holds, and it ends on
    // the first tick that reads more. Testing the end before the warning lets endFreeze supply a
    // warning that was jumped over.
    if (e > kFreezeSeconds) {
        endFreeze(now);
        return;
    }
    if (e <= kFreezeWarnSeconds) return;
    if (!freezeWarningPosted_) {
        freezeWarningPosted_ = true;
        postInt(msg::UseTimeItems, 2);
    }
}
