/*
 * Builds the contents of one map page: an overlay picture, a button for each level that has a
 * place on it, and scenery with moving stars on later pages. showInfo runs the whole build and
 * gets its buttons from createInfoBtn, which picks their look and handler from the saved star
 * value. createInfoBtn also leaves the spot of a level with zero stars in hasMarker_ and
 * markerPos_, and showInfo reads them after its loop to place the animated hand and sign. A tap on
 * an open level goes through GlobalData and a one-shot timer to the start dialog on the living
 * map; a tap on a locked one only rattles it.
 */
#include "menus/GameLevelBar.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "data/PointStrExt.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameStartLayer.h"
#include "widgets/AnimationHelper.h"
#include "widgets/BaseButton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Action.h"
#include "engine/scene/Animation.h"
#include "engine/ui/LabelAtlas.h"

#include <cstdio>
#include <string>

using tw::Point;

namespace {

/// An endless frame animation of "pattern" with i = 0 .. count - 1, 0.08 s per frame, with an
/// optional pause after each round.
tw::Action* loopFrames(const char* pattern, int count, float pause) {
    tw::ObjectArray* names = tw::ObjectArray::create();
    // The pattern must take exactly one int, and a name longer than 63 characters would be cut.
    // "Guide_%d.png" with a count of 8 gives "Guide_0.png" to "Guide_7.png".
    char buf[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, pattern, i);
        names->addObject(tw::BoxedString::create(buf));
    }
    tw::Animate* anim = tw::Animate::create(AnimationHelper::createWithFrameArray(names, 0.08f));
    if (pause <= 0.f) return tw::RepeatForever::create(anim);
    // The pause sits inside the repeated sequence, so it follows each round: 12 frames take 0.96
    // s, and with a pause of 0.5 s a round lasts 1.46 s.
    return tw::RepeatForever::create(tw::Sequence::create({anim, tw::DelayTime::create(pause)}));
}

// Callers take remainders of this value directly as coordinates and durations, so it must not be
// negative.
long nextRand() {
    return tw::random::next31();
}

} // namespace

GameLevelBar* GameLevelBar::create(const char* file) {
    if (!file) return nullptr;
    return tw::createWith<GameLevelBar>(&GameLevelBar::initWithFile, file);
}

// Meant for a page that has no contents yet: it resets the marker and the button list but removes
// no child nodes.
void GameLevelBar::showInfo(tw::ObjectArray* levels, unsigned page) {
    hasMarker_ = false;
    buttons_.clear();
    const tw::Size size = getContentSize();

    // The closing page has only the end of the trail under its sign: no road on and no empty pads.
    const bool closing = !levels || levels->empty();
    // Page 0 is tested before the closing case, so a first page without levels still gets
    // "front_0.png".
    overlay_ = tw::Sprite::create(page == 0 ? "front_0.png" : closing ? "front_end.png" : "front_1.png");
    if (!overlay_) overlay_ = tw::Sprite::create("front_1.png");
    if (!overlay_) return;
    overlay_->setAnchorPoint(Point(0.5f, 0.5f));
    overlay_->setPosition(Point(size.width / 2, size.height / 2));
    addChild(overlay_, kOverlayZ);

    if (levels && !levels->empty()) {
        // Scenery becomes a child of the page, not of the overlay, and is added after it, so
        // kOverlayZ decides which of them is drawn on top.
        addScenery(page);
        tw::Dictionary* set =
            JsonRead::dicAt(GlobalData::instance()->getConfigDic(), {"position", page == 0 ? "0" : "1"});
        // Places are looked up by the index on the page, not by the level number: the third level
        // of a page uses key "2". Page 0 has its own set of places, and all later pages share the
        // set "1".
        for (std::size_t i = 0; i < levels->count(); ++i) {
            auto* level = dynamic_cast<tw::BoxedInt*>(levels->objectAtIndex(i));
            if (!level || !set) continue;
            auto* text = dynamic_cast<tw::BoxedString*>(set->objectForKey(std::to_string(i)));
            if (!text) continue; // no place for this level on the page
            const Point pos = PointStrExt::stringToPosition(text->getValue());
            BaseButton* btn = createInfoBtn(level->getValue(), overlay_, pos);
            if (!btn) continue;
            btn->setPosition(pos);
            overlay_->addChild(btn);
            buttons_.push_back(btn);
        }
    } else {
        const tw::Size o = overlay_->getContentSize();
        if (tw::Sprite* board = tw::Sprite::create("front_bg_5.jpg")) {
            // A little smaller and lower than the page's middle, so the counters bar over the top of
            // the screen leaves its frame whole.
            board->setScale(0.9f);
            board->setPosition(Point(o.width / 2, o.height / 2 - 15));
            overlay_->addChild(board);
            // As a child of the board, this picture is placed in the board's coordinates and
            // shrinks with it to 0.9.
            if (tw::Sprite* soon = tw::Sprite::create(Localization::imgNation("comingsoon", "png"))) {
                soon->setPosition(Point(170, 340));
                board->addChild(soon);
            }
        }
    }

    // This waits until the loop is done, so the hand and sign are added after the buttons and
    // drawn over them. If several levels have zero stars, the last one created keeps the marker.
    if (hasMarker_) {
        const Point at(markerPos_.x, markerPos_.y + 20);
        if (tw::Sprite* hand = tw::Sprite::createWithSpriteFrameName("Guide_0.png")) {
            hand->setPosition(at);
            overlay_->addChild(hand);
            hand->runAction(loopFrames("Guide_%d.png", 8, 0.f));
        }
        if (tw::Sprite* sign = tw::Sprite::createWithSpriteFrameName("start_a_0.png")) {
            // With the anchor at the bottom centre the sign stands on the point, and z-order 5
            // puts it above the hand and the buttons, which have the default order.
            sign->setAnchorPoint(Point(0.5f, 0.f));
            sign->setPosition(at);
            overlay_->addChild(sign, 5);
            sign->runAction(loopFrames("start_a_%d.png", 12, 0.5f));
        }
    }
}

void GameLevelBar::pressLocked(BaseButton* btn) {
    // The tag marks a rattle still running, so further taps within its 0.27 s are ignored instead
    // of stacking a second rotation.
    if (!btn || btn->getActionByTag(kRattleTag)) return;
    btn->setRotation(0);
    tw::Action* rattle =
        tw::Sequence::create({tw::RotateTo::create(0.05f, -14), tw::RotateTo::create(0.08f, 12),
                              tw::RotateTo::create(0.08f, -8), tw::RotateTo::create(0.06f, 0)});
    rattle->setTag(kRattleTag);
    btn->runAction(rattle);
}

BaseButton* GameLevelBar::createInfoBtn(int level, tw::Node*, const Point& position) {
    BaseButton* btn = BaseButton::create("lock.png", false);
    if (!btn) return nullptr;
    btn->setXYTouch(kButtonTolerance, kButtonTolerance);
    btn->setPosition(position);

    // The saved value has three meanings: no "star" entry is a locked level, 0 an open one without
    // stars, and a higher number the stars earned. Null must be tested before the conversion to
    // int, where locked and zero could no longer be told apart.
    const Json::Value& starValue = JsonRead::member(
        JsonRead::at(GlobalData::instance()->dataValue(), {"level", std::to_string(level).c_str()}), "star");
    const tw::Size s = btn->getContentSize();
    const Point c(s.width / 2, s.height / 2);
    if (starValue.isNull()) {
        // Locked: ID 0 and no click sound; a tap only rattles the lock. Its number shows small and
        // muted under the padlock, so the player sees which level lies ahead.
        btn->setIsPlayDefaultEffect(false);
        btn->setTouchEvent(this, &GameLevelBar::pressLocked);
        if (tw::LabelAtlas* num = tw::LabelAtlas::create(std::to_string(level), "font_10.png", 33, 34, '0')) {
            num->setCharSpacing(kDigitSpacing);
            num->setAnchorPoint(Point(0.5f, 0.5f));
            num->setPosition(Point(c.x, c.y + 5));
            num->setScale(kLockedNumberScale);
            num->setColor(tw::Color3B{205, 205, 205});
            btn->addChild(num);
        }
        // Leaving here skips the crown and the marker, so a locked level never draws the hand and
        // sign to itself.
        return btn;
    }

    const int stars = JsonRead::toInt(starValue, 0);
    // The sprite only serves to load the picture; the button takes over its texture and rectangle.
    // The size and centre used below were measured earlier, on the lock picture.
    if (tw::Sprite* open = tw::Sprite::create("have_star.png")) {
        btn->setTexture(open->getTexture());
        btn->setTextureRect(open->getTextureRect());
    }
    if (tw::LabelAtlas* num = tw::LabelAtlas::create(std::to_string(level), "font_10.png", 33, 34, '0')) {
        // The map's cells are wider than its digits: drawn closer, "126" reads as one number.
        num->setCharSpacing(kDigitSpacing);
        num->setAnchorPoint(Point(0.5f, 0.5f));
        num->setPosition(Point(c.x, c.y + 20));
        // Three digits are wider than the button: they shrink to stay on it.
        const float room = s.width - kNumberMargin * 2;
        const float width = num->getContentSize().width;
        if (width > room) num->setScale(room / width);
        btn->addChild(num);
    }
    btn->setTouchEvent(this, &GameLevelBar::pressBtn);
    // The ID carries the level number to pressBtn, which has nothing else to tell the buttons
    // apart.
    btn->setID(level);

    struct Slot {
        float dx, dy, rotation;
    };
    // A crown no wider than the button, so it never reaches the next one on the path.
    const Slot slots[3] = {{-24.f, 48.f, -26.f}, {0.f, 55.f, 0.f}, {24.f, 48.f, 26.f}};
    // Stars fill from left to right: with 2 stars, k = 1 and 2 get the bright picture and k = 3
    // the gray one. With 0 stars all three are still added but stay hidden.
    for (int k = 1; k <= 3; ++k) {
        tw::Sprite* star = tw::Sprite::create(stars >= k ? "font_star.png" : "font_star_gray.png");
        if (!star) continue;
        const Slot& sl = slots[k - 1];
        star->setPosition(Point(c.x + sl.dx, c.y + sl.dy));
        star->setScale(kCrownStarScale);
        star->setRotation(sl.rotation);
        star->setVisible(stars != 0);
        btn->addChild(star);
    }
    if (stars == 0) {
        hasMarker_ = true;
        markerPos_ = position;
    }
    return btn;
}

void GameLevelBar::addScenery(unsigned page) {
    // Indices 0 to 2 get no scenery and no stars; from index 3 on, the odd and even sets
    // alternate.
    if (page <= 2) return;
    // Stars go in first, so the scenery added after them at the same z-order covers them where
    // they overlap.
    randStar();
    struct Item {
        const char* file;
        float x, y, scale;
        bool mirrored;
    };
    // Coordinates are points on the page, and later entries are drawn over earlier ones.
    static const Item odd[] = {
        {"scenery_1.png", 50, 150, 1.f, false},  {"scenery_4.png", 400, 30, 1.f, false},
        {"scenery_3.png", 575, 150, 1.f, false}, {"scenery_6.png", 200, 350, 1.f, false},
        {"scenery_6.png", 300, 480, 0.6f, true}, {"scenery_6.png", 560, 400, 0.8f, false}};
    static const Item even[] = {{"scenery_5.png", 50, 150, 1.f, false},
                                {"scenery_4.png", 400, 30, 1.f, false},
                                {"scenery_2.png", 575, 150, 1.f, false},
                                {"scenery_6.png", 50, 400, 1.f, false},
                                {"scenery_6.png", 200, 480, 0.7f, true}};
    const bool isOdd = page % 2 == 1;
    const Item* items = isOdd ? odd : even;
    const std::size_t n = isOdd ? std::size(odd) : std::size(even);
    for (std::size_t i = 0; i < n; ++i) {
        tw::Sprite* s = tw::Sprite::create(items[i].file);
        if (!s) continue;
        s->setPosition(Point(items[i].x, items[i].y));
        s->setScale(items[i].scale);
        s->setFlipX(items[i].mirrored);
        addChild(s);
    }
}

void GameLevelBar::randStar() {
    const long w = static_cast<long>(getContentSize().width);
    const long h = static_cast<long>(getContentSize().height);
    // The stars keep 104 (twinkling) or 68 (still) points away from the top and bottom edges.
    if (w <= 0 || h <= 208) return;
    // Each round adds one twinkling and one still star, so a page gets up to five of each.
    for (int i = 0; i < 5; ++i) {
        if (tw::Sprite* star = tw::Sprite::create("scenery_7.png")) {
            const long x = nextRand() % w;
            // The height check above keeps this divisor positive. With a height of 500 the
            // remainder is 0 to 291, so y lies between 104 and 395.
            const long y = nextRand() % (h - 208) + 104;
            star->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
            star->setScale(0.5f);
            addChild(star);
            // Both times fall between 2 and 6 seconds. This first round shrinks the star to
            // nothing before randStar_0 moves it.
            const float up = static_cast<float>(nextRand() % 5 + 2);
            const float down = static_cast<float>(nextRand() % 5 + 2);
            // Plain pointers: the star runs the action and the page holds the star, so both live
            // while it runs, and no cycle keeps a dropped page alive.
            star->runAction(
                tw::Sequence::create({tw::ScaleTo::create(up, 1.f), tw::ScaleTo::create(down, 0.f),
                                      tw::CallFunc::create([this, star]() { randStar_0(star); })}));
        }
        if (tw::Sprite* still = tw::Sprite::create("scenery_8.png")) {
            const long x = nextRand() % w;
            // The same check covers this smaller margin too: a height of 500 gives y from 68 to
            // 431.
            const long y = nextRand() % (h - 136) + 68;
            still->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
            addChild(still);
        }
    }
}

// Moves the star to a new random place and starts another round that ends by calling this method
// again. The chain replaces a RepeatForever because each round needs its own place and times. If
// the page is too small, the chain ends and the star stays where it is.
void GameLevelBar::randStar_0(tw::Node* star) {
    if (!star) return;
    const long w = static_cast<long>(getContentSize().width);
    const long h = static_cast<long>(getContentSize().height);
    if (w <= 0 || h <= 208) return;
    const long x = nextRand() % w;
    const long y = nextRand() % (h - 208) + 104;
    star->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
    star->setScale(0.5f);
    // Later rounds draw 0 to 9 seconds for each half, and they end at half size, the size at which
    // the next round starts.
    const float up = static_cast<float>(nextRand() % 10);
    const float down = static_cast<float>(nextRand() % 10);
    star->runAction(tw::Sequence::create({tw::ScaleTo::create(up, 1.f), tw::ScaleTo::create(down, 0.5f),
                                          tw::CallFunc::create([this, star]() { randStar_0(star); })}));
}

void GameLevelBar::pressBtn(BaseButton* btn) {
    if (!btn) return;
    // The level is stored before the timer is set, because delayPressBtn receives no level number
    // of its own.
    GlobalData::instance()->setLv(btn->getID());
    // Dropping a pending call first means that two quick taps lead to one dialog, with the level
    // tapped last.
    unschedule(&GameLevelBar::delayPressBtn);
    // The zero delay moves the creation of the dialog out of the button's own touch callback to
    // the scheduler's next pass.
    scheduleOnce(&GameLevelBar::delayPressBtn, 0.f);
}

void GameLevelBar::delayPressBtn(float) {
    // The map is looked up only now, since it may have gone between the tap and this call; without
    // one, nothing opens.
    GameFrontLayer* map = GameFrontLayer::instance();
    if (!map) return;
    // Z-order 1 places the dialog over the pages and the map's service buttons (0) but under the
    // daily bonus (2). As the map's child, it does not scroll with this page.
    if (GameStartLayer* dialog = GameStartLayer::create()) map->addChild(dialog, 1);
}
