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
#include "widgets/SpriteHelper.h"

#include <algorithm>
#include <string>

using tw::Point;

namespace {

/// Shows `file`'s whole picture on `sprite` (texture and rectangle); false when it cannot be loaded.
bool takeImage(tw::Sprite* sprite, const std::string& file) {
    tw::Sprite* src = tw::Sprite::create(file);
    if (!sprite || !src || !src->getTexture()) return false;
    sprite->setTexture(src->getTexture());
    sprite->setTextureRect(src->getTextureRect());
    return true;
}

void postShowItems(bool show) {
    tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedBool::create(show));
}

void postChangeLayer(int code) {
    tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(code));
}

const char* const kStarSounds[3] = {"sound/1Star1.mp3", "sound/2Star1.mp3", "sound/3Star1.mp3"};

} // namespace

GameOverLayer* GameOverLayer::create() {
    return tw::createWith<GameOverLayer>();
}

// --- stage 1: the banner ---

void GameOverLayer::showInfo(int level, int usedSeconds, int stars, const LevelRecords::Outcome& outcome) {
    level_ = level;
    usedSeconds_ = std::max(0, usedSeconds);
    stars_ = std::clamp(stars, 0, 3);
    outcome_ = outcome;
    starSounds_ = 0;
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
    const float bw = banner_->getContentSize().width;
    const float bh = banner_->getContentSize().height;
    banner_->setPosition(Point(cx, top + bh / 2));
    if (bw > 0) banner_->setScaleX(visibleSize_.width / bw);
    addChild(banner_);
    SpriteHelper::add(banner_, title, Point(bw / 2 + 70, bh / 2));
    SpriteHelper::add(banner_, "fruits.png", Point(65, bh / 2), 0, Point(0.f, 0.5f));

    auto* in = tw::EaseBackOut::create(tw::MoveTo::create(0.6f, getScreenCenter()));
    auto* out = tw::EaseBackIn::create(tw::MoveTo::create(0.5f, Point(cx, top + bh)));
    auto* panel =
        tw::CallFunc::create(this, static_cast<void (GameOverLayer::*)()>(&GameOverLayer::showInfo));
    banner_->runAction(tw::Sequence::create({in, tw::DelayTime::create(0.6f), out, panel}));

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

void GameOverLayer::showInfo() {
    if (panelShown_) return;
    panelShown_ = true;
    postShowItems(true);
    addScreenBackground("dialog_bg_1.jpg");
    tw::Sprite* panel = tw::Sprite::create("dialog_bg_0.png");
    if (!panel) {
        // Keep the buttons reachable on an empty panel of a usual size.
        tw::logLine("---*** results: no panel picture ***---");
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

void GameOverLayer::addLevelNumber(tw::Sprite* panel, float y, int numberZ, int titleZ) {
    const float hw = panel->getContentSize().width / 2;
    tw::LabelAtlas* number = tw::LabelAtlas::create(StrExt::intToString(level_), "font_3.png", 35, 39, '0');
    if (number) {
        number->setAnchorPoint(Point(0.5f, 0.5f));
        number->setPosition(Point(hw, y));
        panel->addChild(number, numberZ);
    }
    if (Localization::getType() == 1) {
        SpriteHelper::add(panel, "levelCH.png", Point(hw, y), titleZ);
    } else {
        if (number) {
            number->setAnchorPoint(Point(0.f, 0.5f));
            number->setPosition(Point(hw + 20, y));
        }
        SpriteHelper::add(panel, "levelEN.png", Point(hw + 10, y), titleZ, Point(1.f, 0.5f));
    }
}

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

void GameOverLayer::addWonPanel(tw::Sprite* panel) {
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;
    scheduleOnce(&GameOverLayer::showAD, kAdDelay);
    getAward(panel);

    SpriteHelper::add(panel, "dialog_top_0.png", Point(hw, hh + 280));
    addLevelNumber(panel, hh + 230, 1, 2);

    // Empty stars, then the earned ones flying onto them one after the other.
    const Point empty[3] = {Point(hw - 100, hh + 300), Point(hw, hh + 330), Point(hw + 100, hh + 300)};
    const Point start[3] = {Point(hw - 150, hh + 380), Point(hw, hh + 410), Point(hw + 150, hh + 380)};
    for (int i = 0; i < 3; ++i)
        SpriteHelper::add(panel, StrExt::stringWithFormat("star_%d_0.png", i + 1), empty[i]);
    for (int i = 0; i < stars_; ++i) {
        tw::Sprite* star = tw::Sprite::create(StrExt::stringWithFormat("star_%d_1.png", i + 1));
        if (!star) continue;
        star->setPosition(start[i]);
        star->setScale(2.5f);
        star->setVisible(false);
        star->setUserObject(tw::BoxedString::create(PointStrExt::positionToString(empty[i])));
        panel->addChild(star, 2);
        auto* fly = tw::Spawn::create({tw::MoveTo::create(0.2f, empty[i]), tw::ScaleTo::create(0.2f, 1.f),
                                       tw::CallFuncN::create(this, &GameOverLayer::starAction)});
        star->runAction(tw::Sequence::create(
            {tw::DelayTime::create(0.4f * static_cast<float>(i)), tw::Show::create(), fly}));
    }

    // Home and restart slide in from the sides; next grows in the middle.
    const float sideX = visibleSize_.width / 2;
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
    const Point clearPos(hw + 35, hh + 55);
    SpriteHelper::add(panel, Localization::imgNation("clearTime", "png"), clearPos, 0, Point(1.f, 0.f));
    if (tw::LabelBMFont* t = tw::LabelBMFont::create(LevelRecords::formatClock(usedSeconds_), "font/7.fnt")) {
        t->setAnchorPoint(Point(0.f, 0.f));
        t->setPosition(Point(clearPos.x, clearPos.y - 5));
        panel->addChild(t);
    }

    // Star rows: row n holds n stars, gold up to the best star count.
    const float rowY[3] = {hh - 28, hh - 95, hh - 160};
    std::vector<tw::Sprite*> rowStars[3];
    for (int r = 0; r < 3; ++r) {
        SpriteHelper::add(panel, "dialog_0.png", Point(hw - 15, rowY[r]));
        for (int k = 0; k <= r; ++k)
            if (tw::Sprite* s =
                    SpriteHelper::add(panel, "star_gray.png", Point(hw - 120 + 50.f * k, rowY[r])))
                rowStars[r].push_back(s);
    }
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
    addLevelNumber(panel, hh + 265, 2, 2);
    // The picture, the heading and the encouragement fill the panel down to its buttons.
    if (tw::Sprite* pic = SpriteHelper::add(panel, "dialog_5.png", Point(hw, hh + 50))) pic->setScale(1.3f);
    SpriteHelper::add(panel, Localization::imgNation("failed", "png"), Point(hw, hh - 75));
    SpriteHelper::add(panel, Localization::imgNation("dialog_3", "png"), Point(hw, hh - 175));
    addButton(panel, "home_btn_0.png", "home_btn_1.png", kHomeBtn, Point(hw - 80, 0));
    addButton(panel, "restart_btn_0.png", "restart_btn_1.png", kRestartBtn, Point(hw + 80, 0));
}

// --- records and awards ---

tw::Sprite* GameOverLayer::createSpriteByType(int type) {
    static const char* const kIcons[] = {"gift.png",    "bomb.png", "find.png",
                                         "reflesh.png", "time.png", "coin.png"};
    tw::Sprite* s = nullptr;
    if (type >= 0 && type <= kAwardCoin) s = tw::Sprite::create(kIcons[type]);
    if (!s) s = tw::Sprite::create();
    if (s) s->setAnchorPoint(Point(1.f, 0.5f));
    return s;
}

void GameOverLayer::getAward(tw::Sprite* panel) {
    if (!panel) return;
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;
    const LevelRecords::Outcome& o = outcome_;

    // Best record line; a new record blinks for as long as the panel is shown.
    if (o.bestTime > 0) {
        const Point pos(hw + 35, hh + 15);
        tw::Sprite* img =
            SpriteHelper::add(panel, Localization::imgNation("bestRecord", "png"), pos, 0, Point(1.f, 0.f));
        tw::LabelBMFont* t = tw::LabelBMFont::create(LevelRecords::formatClock(o.bestTime), "font/8.fnt");
        if (t) {
            t->setAnchorPoint(Point(0.f, 0.f));
            t->setPosition(pos);
            panel->addChild(t);
        }
        if (o.newRecord) {
            for (tw::Node* n : {static_cast<tw::Node*>(img), static_cast<tw::Node*>(t)}) {
                if (!n) continue;
                n->runAction(tw::RepeatForever::create(
                    tw::Sequence::create({tw::FadeTo::create(0.5f, 50), tw::FadeTo::create(0.5f, 255)})));
            }
        }
    }

    if (o.newThreeStars) HostBridge::onEventValue("Levels", "ThreeStar", level_);

    // Award plates: a new award fades in, one granted before shows the "received" stamp.
    const float plateY[3] = {hh - 18, hh - 90, hh - 155};
    const float delays[3] = {0.f, 0.5f, 1.f};
    const std::string received = Localization::imgNation("received", "png");
    for (int i = 0; i < LevelRecords::kAwardCount; ++i) {
        const LevelRecords::AwardRow& row = o.rows[i];
        // Above the star rows added later, below the row icons and texts.
        tw::Sprite* plate =
            SpriteHelper::add(panel, "dialog_1.png", Point(hw + 140, plateY[i]), 1, Point(0.f, 0.5f));
        if (!plate) continue;
        plate->setOpacity(0);
        if (!row.earned) continue;
        if (row.grantedNow) {
            plate->runAction(
                tw::Sequence::create({tw::DelayTime::create(delays[i]), tw::FadeTo::create(1.f, 255)}));
        } else {
            plate->setOpacity(255);
            takeImage(plate, received);
            plate->setPosition(Point(plate->getPositionX() - 3, plate->getPositionY() - 5));
        }
    }

    // The counters show the awards, saved when the level was won, as the panel shows them.
    tw::MessageCenter::instance().post(msg::RefleshItems);

    const float iconY[3] = {hh - 28, hh - 105, hh - 165};
    for (int i = 0; i < LevelRecords::kAwardCount; ++i) {
        const LevelRecords::AwardRow& row = o.rows[i];
        if (tw::Sprite* icon = createSpriteByType(row.type)) {
            icon->setPosition(Point(hw + 80, iconY[i]));
            panel->addChild(icon, 2);
        }
        if (tw::LabelBMFont* t = tw::LabelBMFont::create(row.text(), "font/5.fnt")) {
            t->setAnchorPoint(Point(0.f, 0.5f));
            t->setPosition(Point(hw + 80, iconY[i]));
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
        const Point target = text ? PointStrExt::stringToPosition(text->getValue()) : star->getPosition();
        if (tw::Sprite* burst = tw::Sprite::createWithSpriteFrameName("Victory_3.png")) {
            burst->setPosition(target);
            panel->addChild(burst);
            tw::ObjectArray* names = tw::ObjectArray::create();
            for (int i = 3; i <= 12; ++i)
                names->addObject(tw::BoxedString::create(StrExt::stringWithFormat("Victory_%d.png", i)));
            tw::Animation* anim = AnimationHelper::createWithFrameArray(names, 0.08f);
            burst->runAction(tw::Sequence::create(
                {tw::Animate::create(anim), tw::CallFuncN::create(this, &GameOverLayer::releaseNode)}));
        }
    }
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
        if (GameStartLayer* start = GameStartLayer::create()) addChild(start);
        HostBridge::onEventValue("Button", "ClickOverRestartBtn", level_);
        break;
    case kNextBtn:
        removeAllChildren();
        banner_ = nullptr;
        panel_ = nullptr;
        addChild(tw::LayerColor::create(tw::Color4B{0, 0, 0, 200}));
        postShowItems(false);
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
