/*
 * Plays the end of a level in two stages: a banner drops in with a win or lose sound, then a panel
 * takes its place with stars, times and awards, or with the lost picture. The first call must hand
 * over the level, time, stars and recorded outcome, because the panel, its award rows and its
 * buttons read them from the members later. Zero stars means a lost level throughout. The outcome
 * arrives already decided, so the award code here just displays it. Buttons report by id to one
 * handler, which leaves through messages or by putting a start layer on top.
 */
#include "play/GameOverLayer.h"

#include "play/LevelRecords.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Localization.h"
#include "data/PointStrExt.h"
#include "data/StrExt.h"
#include "host/HostBridge.h"
#include "menus/GameStartLayer.h"
#include "widgets/AnimationHelper.h"
#include "widgets/BaseButton.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Action.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "widgets/LevelTitle.h"
#include "widgets/SpriteHelper.h"

#include <algorithm>
#include <string>

using tw::Point;

namespace {

/// Shows `file`'s whole picture on `sprite` (texture and rectangle); false when it cannot be loaded.
bool takeImage(tw::Sprite* sprite, const std::string& file) {
    // The temporary sprite serves to load the picture and work out its rectangle. Both are copied,
    // since the old rectangle would crop or stretch a picture of another size. The target keeps
    // its position, anchor and opacity, and on failure it keeps its old picture too.
    tw::Sprite* src = tw::Sprite::create(file);
    if (!sprite || !src || !src->getTexture()) return false;
    sprite->setTexture(src->getTexture());
    sprite->setTextureRect(src->getTextureRect());
    return true;
}

void postShowItems(bool show) {
    tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedBool::create(show));
}

// Code 0 is what this code posts, from the home button and after the last level.
void postChangeLayer(int code) {
    tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(code));
}

// Indexed by the running count in starSounds_, not by stars earned: a three-star win plays all
// three in turn.
const char* const kStarSounds[3] = {"sound/1Star1.mp3", "sound/2Star1.mp3", "sound/3Star1.mp3"};

} // namespace

GameOverLayer* GameOverLayer::create() {
    return tw::createWith<GameOverLayer>();
}

// --- stage 1: the banner ---

void GameOverLayer::showInfo(int level, int usedSeconds, int stars, const LevelRecords::Outcome& outcome) {
    // Kept for later: the panel is built from these members about 1.7 s after this call, when the
    // banner's sequence ends.
    level_ = level;
    usedSeconds_ = std::max(0, usedSeconds);
    // The clamp keeps the star loops inside their three-element position arrays, and turns a
    // board's "not ended" value of -1 into 0, a lost level.
    stars_ = std::clamp(stars, 0, 3);
    outcome_ = outcome;
    starSounds_ = 0;
    // Stopped first, so that the win or lose effect started below is not cut off.
    GameSound::stop();

    const bool won = stars_ > 0;
    const char* bannerFile = won ? "levelcomplete_bg.png" : "levelfailed_bg.png";
    const std::string title = Localization::imgNation(won ? "levelcomplete" : "levelfailed", "png");
    if (won) {
        GameSound::playEffect("sound/playwin1.mp3");
        HostBridge::onEventValue("Levels", "level", level_);
    } else {
        GameSound::playEffect("sound/gameover1.mp3");
    }

    const float cx = visibleOrigin_.x + visibleSize_.width / 2;
    const float top = visibleOrigin_.y + visibleSize_.height;
    banner_ = tw::Sprite::create(bannerFile);
    if (!banner_) {
        // Without the banner the panel follows at once.
        showInfo();
        return;
    }
    // Unscaled size: children are placed in the banner's own coordinates, so bw / 2 is its middle
    // whatever the horizontal scale below.
    const float bw = banner_->getContentSize().width;
    const float bh = banner_->getContentSize().height;
    // Starts just out of view, its lower edge touching the top of the visible area.
    banner_->setPosition(Point(cx, top + bh / 2));
    // Stretches the banner across the visible width; height is left alone. The test avoids
    // dividing by zero for an empty picture.
    if (bw > 0) banner_->setScaleX(visibleSize_.width / bw);
    addChild(banner_);
    SpriteHelper::add(banner_, title, Point(bw / 2 + 70, bh / 2));
    SpriteHelper::add(banner_, "fruits.png", Point(65, bh / 2), 0, Point(0.f, 0.5f));

    // Timeline: 0.6 s in, 0.6 s hold, 0.5 s out, then the panel, 1.7 s in all. The way out ends at
    // top + bh, half a banner height beyond the starting point, so nothing of it remains visible.
    auto* in = tw::EaseBackOut::create(tw::MoveTo::create(0.6f, getScreenCenter()));
    auto* out = tw::EaseBackIn::create(tw::MoveTo::create(0.5f, Point(cx, top + bh)));
    // The cast picks the overload without arguments; the name alone would be ambiguous.
    auto* panel =
        tw::CallFunc::create(this, static_cast<void (GameOverLayer::*)()>(&GameOverLayer::showInfo));
    banner_->runAction(tw::Sequence::create({in, tw::DelayTime::create(0.6f), out, panel}));

    // The shine sweeps from beyond the banner's left end to beyond its right end and back. Its 1.2
    // s equal the banner's slide in plus its hold, so it is done when the banner starts to leave.
    // The panel does not depend on it.
    if (tw::Sprite* shine = tw::Sprite::create("gameover_effect.png")) {
        const float sw = shine->getContentSize().width;
        const float y = bh / 2 + visibleOrigin_.y;
        const Point from(visibleOrigin_.x - sw / 2, y);
        shine->setPosition(from);
        banner_->addChild(shine);
        shine->runAction(
            tw::Sequence::create({tw::MoveTo::create(0.6f, Point(visibleOrigin_.x + bw + sw / 2, y)),
                                  tw::MoveTo::create(0.6f, from)}));
    }
}

// --- stage 2: the panel ---

namespace {
// The time lines' centres above the panel's middle, and the room between a label and its figure.
constexpr float kClearLineY = 72.f;
// 40 below the clear time; getAward places this line, and leaves it out when there is no best
// time.
constexpr float kBestLineY = 32.f;
constexpr float kLabelGap = 6.f;
// The three award rows (380 wide, centred on the panel): their centres above the panel's middle,
// and from the panel's centre line the first star, the step between stars, the award's icon
// (its right edge; the amount follows it) and the tick, kept inside the row's right end.
constexpr float kRowY[3] = {-28.f, -95.f, -162.f};
// Stars of the third row stand at -150, -105 and -60, which leaves room before the award icon,
// whose right edge is at 26.
constexpr float kRowStarX = -150.f;
constexpr float kRowStarStep = 45.f;
constexpr float kRowAwardX = 26.f;
// A row reaches 190 to each side, so the tick's centre is 50 inside its right end.
constexpr float kRowTickX = 140.f;
} // namespace

// Builds the panel, either at the end of the banner's sequence or directly when the banner picture
// is missing. The flag lets it run once per layer; it is not cleared when the first stage starts
// again.
void GameOverLayer::showInfo() {
    if (panelShown_) return;
    panelShown_ = true;
    postShowItems(true);
    addScreenBackground("dialog_bg_1.jpg");
    tw::Sprite* panel = tw::Sprite::create("dialog_bg_0.png");
    if (!panel) {
        // Keep the buttons reachable on an empty panel of a usual size.
        tw::logLine("---*** results: no panel picture ***---");
        // A sprite without a picture has no size, and everything on the panel is placed from half
        // its size. With 560 x 720 the centre becomes (280, 360).
        panel = tw::Sprite::create();
        panel->setContentSize(tw::Size(560, 720));
    }
    panel->setPosition(getScreenCenter());
    addChild(panel);
    panel_ = panel;
    if (stars_ > 0)
        addWonPanel(panel);
    else
        addLostPanel(panel);
}

// Creates a button that reports to pressBtn, which tells buttons apart by `id`, and hands it to
// `parent`. Returns nullptr when the button cannot be created, so callers must test the result
// before animating it.
BaseButton* GameOverLayer::addButton(tw::Node* parent, const char* normal, const char* pressed, int id,
                                     Point pos) {
    BaseButton* b = BaseButton::create(normal, pressed, false);
    if (!b) return nullptr;
    b->setID(id);
    b->setTouchPriority(kDefaultTouchPriority);
    b->setTouchEvent(this, &GameOverLayer::pressBtn);
    b->setPosition(pos);
    parent->addChild(b);
    return b;
}

// Lays out the won panel from its centre (hw, hh). Award plates go in before the star rows, so
// their order on screen rests on z-order, not on the order of adding. Positions with y = 0 lie on
// the panel's lower edge, where the buttons sit.
void GameOverLayer::addWonPanel(tw::Sprite* panel) {
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;
    // Delayed so the panel is seen first; the lost panel asks for its own at once.
    scheduleOnce(&GameOverLayer::showAD, kAdDelay);
    getAward(panel);

    SpriteHelper::add(panel, "dialog_top_0.png", Point(hw, hh + 280));
    LevelTitle::add(panel, level_, Point(hw, hh + 280 + LevelTitle::kTopRibbonBandDy), 1, 2);

    // Empty stars, then the earned ones flying onto them one after the other.
    const Point empty[3] = {Point(hw - 100, hh + 300), Point(hw, hh + 330), Point(hw + 100, hh + 300)};
    // Each star starts 80 above its place, the outer two also 50 further out, and shrinks from 2.5
    // times its size while flying in.
    const Point start[3] = {Point(hw - 150, hh + 380), Point(hw, hh + 410), Point(hw + 150, hh + 380)};
    for (int i = 0; i < 3; ++i)
        SpriteHelper::add(panel, StrExt::stringWithFormat("star_%d_0.png", i + 1), empty[i]);
    for (int i = 0; i < stars_; ++i) {
        tw::Sprite* star = tw::Sprite::create(StrExt::stringWithFormat("star_%d_1.png", i + 1));
        if (!star) continue;
        star->setPosition(start[i]);
        star->setScale(2.5f);
        // Hidden until its own delay is over; otherwise the second and third star would hang
        // enlarged over the panel while waiting.
        star->setVisible(false);
        // Carries the landing place to starAction, which receives just the node.
        star->setUserObject(tw::BoxedString::create(PointStrExt::positionToString(empty[i])));
        panel->addChild(star, 2);
        // The callback shares the Spawn with the move, so burst and sound accompany the flight
        // instead of waiting for the landing. Flights begin at 0, 0.4 and 0.8 s.
        auto* fly = tw::Spawn::create({tw::MoveTo::create(0.2f, empty[i]), tw::ScaleTo::create(0.2f, 1.f),
                                       tw::CallFuncN::create(this, &GameOverLayer::starAction)});
        star->runAction(tw::Sequence::create(
            {tw::DelayTime::create(0.4f * static_cast<float>(i)), tw::Show::create(), fly}));
    }

    // Home and restart slide in from the sides; next grows in the middle.
    const float sideX = visibleSize_.width / 2;
    // The panel is centred on the screen, so hw - sideX is the screen's left edge; half a button
    // further puts the button just out of view. Restart mirrors this on the right.
    if (BaseButton* home = addButton(panel, "home_btn_0.png", "home_btn_1.png", kHomeBtn, Point(hw, 0))) {
        home->setPositionX(hw - sideX - home->getContentSize().width / 2);
        home->runAction(
            tw::Sequence::create({tw::DelayTime::create(0.5f),
                                  tw::EaseBackInOut::create(tw::MoveTo::create(1.f, Point(hw - 150, 0)))}));
    }
    if (BaseButton* restart =
            addButton(panel, "restart_btn_0.png", "restart_btn_1.png", kRestartBtn, Point(hw, 0))) {
        restart->setPositionX(hw + sideX + restart->getContentSize().width / 2);
        restart->runAction(
            tw::Sequence::create({tw::DelayTime::create(0.5f),
                                  tw::EaseBackInOut::create(tw::MoveTo::create(1.f, Point(hw + 150, 0)))}));
    }
    if (BaseButton* next = addButton(panel, "next_btn_0.png", "next_btn_1.png", kNextBtn, Point(hw, 0))) {
        next->setOpacity(0);
        next->setScale(0.f);
        next->runAction(tw::Spawn::create(
            {tw::EaseBackInOut::create(tw::ScaleTo::create(1.f, 1.f)), tw::FadeTo::create(1.f, 255)}));
    }

    SpriteHelper::add(panel, Localization::imgNation("completed", "png"), Point(hw, hh + 130));
    // "Time: 00:52" and "Best: 00:44" each centred as one line under the heading.
    tw::Sprite* clearLabel =
        SpriteHelper::add(panel, Localization::imgNation("clearTime", "png"), Point(hw, 0));
    // Time and label are both created at a provisional place; lineUp sets the final one once their
    // widths are known.
    tw::LabelBMFont* clearText =
        tw::LabelBMFont::create(LevelRecords::formatClock(usedSeconds_), "font/7.fnt");
    if (clearText) panel->addChild(clearText);
    SpriteHelper::lineUp({clearLabel, clearText}, Point(hw, kClearLineY + hh), kLabelGap);

    // Star rows: row n holds n stars, gold up to the best star count.
    std::vector<tw::Sprite*> rowStars[3];
    // Row index r gets r + 1 grey stars. They are collected so they can be turned gold below
    // without searching the panel.
    for (int r = 0; r < 3; ++r) {
        SpriteHelper::add(panel, "dialog_0.png", Point(hw, hh + kRowY[r]));
        for (int k = 0; k <= r; ++k)
            if (tw::Sprite* s = SpriteHelper::add(panel, "star_gray.png",
                                                  Point(hw + kRowStarX + kRowStarStep * k, hh + kRowY[r])))
                rowStars[r].push_back(s);
    }
    // The best result counts, not this run: with a best of 2, rows one and two turn gold even
    // after a one-star replay. A value outside 1 to 3 leaves every row grey.
    const int best = outcome_.bestStars;
    if (best >= 1 && best <= 3)
        for (int r = 0; r < best; ++r)
            for (tw::Sprite* s : rowStars[r]) takeImage(s, "star.png");
}

void GameOverLayer::addLostPanel(tw::Sprite* panel) {
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;
    HostBridge::showInterstitial(2);
    SpriteHelper::add(panel, "dialog_4.png", Point(hw, hh + 250), 1);
    LevelTitle::add(panel, level_, Point(hw, hh + 250 + LevelTitle::kLostRibbonBandDy), 2, 2);
    // The picture, the heading and the encouragement fill the panel down to its buttons.
    if (tw::Sprite* pic = SpriteHelper::add(panel, "dialog_5.png", Point(hw, hh + 50))) pic->setScale(1.3f);
    SpriteHelper::add(panel, Localization::imgNation("failed", "png"), Point(hw, hh - 75));
    SpriteHelper::add(panel, Localization::imgNation("dialog_3", "png"), Point(hw, hh - 175));
    addButton(panel, "home_btn_0.png", "home_btn_1.png", kHomeBtn, Point(hw - 80, 0));
    addButton(panel, "restart_btn_0.png", "restart_btn_1.png", kRestartBtn, Point(hw + 80, 0));
}

// --- records and awards ---

tw::Sprite* GameOverLayer::createSpriteByType(int type) {
    // Indexed by award type, so the order must match the type numbers and there must be an entry
    // for each one up to kAwardCoin.
    static const char* const kIcons[] = {"gift.png",    "bomb.png", "find.png",
                                         "reflesh.png", "time.png", "coin.png"};
    tw::Sprite* s = nullptr;
    if (type >= 0 && type <= kAwardCoin) s = tw::Sprite::create(kIcons[type]);
    if (!s) s = tw::Sprite::create();
    // Anchored at the right edge, so icons of different widths end at the same x and the amount
    // can start at a fixed gap after them.
    if (s) s->setAnchorPoint(Point(1.f, 0.5f));
    return s;
}

// Shows the recorded outcome on the panel: best time, award plates, icons and amounts. It grants
// nothing itself. The row arrays here and kRowY have three entries, so kAwardCount must not exceed
// three.
void GameOverLayer::getAward(tw::Sprite* panel) {
    if (!panel) return;
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;
    const LevelRecords::Outcome& o = outcome_;

    // Best record line; a new record blinks for as long as the panel is shown.
    if (o.bestTime > 0) {
        tw::Sprite* img =
            SpriteHelper::add(panel, Localization::imgNation("bestRecord", "png"), Point(hw, 0));
        tw::LabelBMFont* t = tw::LabelBMFont::create(LevelRecords::formatClock(o.bestTime), "font/8.fnt");
        if (t) panel->addChild(t);
        SpriteHelper::lineUp({img, t}, Point(hw, kBestLineY + hh), kLabelGap);
        // Label and figure run equal one-second cycles, so they blink together, dimming to 50
        // rather than vanishing.
        if (o.newRecord) {
            for (tw::Node* n : {static_cast<tw::Node*>(img), static_cast<tw::Node*>(t)}) {
                if (!n) continue;
                n->runAction(tw::RepeatForever::create(
                    tw::Sequence::create({tw::FadeTo::create(0.5f, 50), tw::FadeTo::create(0.5f, 255)})));
            }
        }
    }

    if (o.newThreeStars) HostBridge::onEventValue("Levels", "ThreeStar", level_);

    // Award plates at each row's right end: a new award's tick fades in, one granted before shows
    // the "received" stamp.
    const float delays[3] = {0.f, 0.5f, 1.f};
    const std::string received = Localization::imgNation("received", "png");
    for (int i = 0; i < LevelRecords::kAwardCount; ++i) {
        const LevelRecords::AwardRow& row = o.rows[i];
        // Above the star rows added later, below the row icons and texts.
        tw::Sprite* plate = SpriteHelper::add(panel, "dialog_1.png", Point(hw + kRowTickX, hh + kRowY[i]), 1);
        if (!plate) continue;
        // An unearned award keeps this invisible plate; the two earned cases below bring it to
        // full opacity.
        plate->setOpacity(0);
        if (!row.earned) continue;
        if (row.grantedNow) {
            plate->runAction(
                tw::Sequence::create({tw::DelayTime::create(delays[i]), tw::FadeTo::create(1.f, 255)}));
        } else {
            plate->setOpacity(255);
            takeImage(plate, received);
        }
    }

    // The counters show the awards, saved when the level was won, as the panel shows them.
    tw::MessageCenter::instance().post(msg::RefleshItems);

    // The award: its icon, then its amount, between the stars and the tick.
    for (int i = 0; i < LevelRecords::kAwardCount; ++i) {
        const LevelRecords::AwardRow& row = o.rows[i];
        // An unknown type still yields an empty sprite, so the row keeps its amount text. The
        // amount starts 4 to the right of the icon's edge.
        if (tw::Sprite* icon = createSpriteByType(row.type)) {
            icon->setPosition(Point(hw + kRowAwardX, hh + kRowY[i]));
            panel->addChild(icon, 2);
        }
        if (tw::LabelBMFont* t = tw::LabelBMFont::create(row.text(), "font/5.fnt")) {
            t->setAnchorPoint(Point(0.f, 0.5f));
            t->setPosition(Point(hw + kRowAwardX + 4, hh + kRowY[i]));
            panel->addChild(t, 2);
        }
    }
}

// --- stars ---

void GameOverLayer::starAction(tw::Node* star) {
    if (!star) return;
    tw::Node* panel = star->getParent();
    if (panel) {
        auto* text = dynamic_cast<tw::BoxedString*>(star->getUserObject());
        // The star may still be in flight, so its stored landing place is preferred to its current
        // position.
        const Point target = text ? PointStrExt::stringToPosition(text->getValue()) : star->getPosition();
        if (tw::Sprite* burst = tw::Sprite::createWithSpriteFrameName("Victory_3.png")) {
            burst->setPosition(target);
            panel->addChild(burst);
            tw::ObjectArray* names = tw::ObjectArray::create();
            // Ten frames at 0.08 s make a burst of 0.8 s, beginning with the frame the sprite was
            // created with. After that, releaseNode takes it off the panel.
            for (int i = 3; i <= 12; ++i)
                names->addObject(tw::BoxedString::create(StrExt::stringWithFormat("Victory_%d.png", i)));
            tw::Animation* anim = AnimationHelper::createWithFrameArray(names, 0.08f);
            burst->runAction(tw::Sequence::create(
                {tw::Animate::create(anim), tw::CallFuncN::create(this, &GameOverLayer::releaseNode)}));
        }
    }
    // Counts stars as they fly, so the sounds keep their order even if an earlier star's picture
    // was missing.
    if (starSounds_ < 3) GameSound::playEffect(kStarSounds[starSounds_]);
    ++starSounds_;
}

void GameOverLayer::releaseNode(tw::Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}

// --- buttons ---

void GameOverLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    // Leaving for another screen removes the board and this layer; stay alive until done.
    tw::RefPtr<GameOverLayer> keep(this);
    switch (btn->getID()) {
    case kHomeBtn:
        postShowItems(true);
        postChangeLayer(0);
        break;
    case kRestartBtn:
        postShowItems(true);
        // The start layer goes on top of the results, which stay in place beneath it.
        if (GameStartLayer* start = GameStartLayer::create()) addChild(start);
        HostBridge::onEventValue("Button", "ClickOverRestartBtn", level_);
        break;
    case kNextBtn:
        // This takes away the panel with the pressed button in it, so `btn` must not be used after
        // this point. The two pointers are cleared because they would otherwise refer to removed
        // nodes.
        removeAllChildren();
        banner_ = nullptr;
        panel_ = nullptr;
        addChild(tw::LayerColor::create(tw::Color4B{0, 0, 0, 200}));
        postShowItems(false);
        // The dark cover stays alone for 0.3 s before the next level's start layer appears.
        scheduleOnce(&GameOverLayer::openNextLv, 0.3f);
        break;
    default:
        break;
    }
}

void GameOverLayer::openNextLv(float) {
    tw::RefPtr<GameOverLayer> keep(this);
    GlobalData* gd = GlobalData::instance();
    const int levels = LevelData::levelCount(gd->getGameJsonDic());
    postShowItems(true);
    // With 40 levels, finishing 39 makes 40 current and opens its start layer; finishing 40 leaves
    // through the same message as the home button. The level is set before the start layer is
    // created, so that layer is built with the new one current.
    if (gd->getLv() < levels) {
        gd->setLv(level_ + 1);
        if (GameStartLayer* start = GameStartLayer::create()) addChild(start);
    } else {
        postChangeLayer(0);
    }
}

void GameOverLayer::showAD(float) {
    HostBridge::showInterstitial(1);
}
