#include "menus/FirstLayer.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/Localization.h"
#include "host/HostBridge.h"
#include "menus/SettingsLayer.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using tw::Point;

namespace {
constexpr float kSideX = 10.f;   // side buttons' distance from the right edge
constexpr float kSoundY = 120.f; // height of the sound button above the bottom edge
// "Tap to Start" grows to this at its pulse's peak: its words stay clear of the side column's
// sound button beside them on a 640-point-wide screen.
constexpr float kTapPulse = 1.15f;
constexpr int kPanelZ = 10; // the settings panel over everything of the title

// A sprite from a picture file, or nullptr with a log line.
tw::Sprite* picture(const std::string& file) {
    tw::Sprite* s = tw::Sprite::create(file);
    if (!s) tw::logLine("---*** title screen: cannot load %s ***---", file.c_str());
    return s;
}
} // namespace

FirstLayer* FirstLayer::create() {
    return tw::createWith<FirstLayer>();
}

bool FirstLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    visibleSize_ = d->getVisibleSize();
    visibleOrigin_ = d->getVisibleOrigin();
    const float w = visibleSize_.width, h = visibleSize_.height;
    const float ox = visibleOrigin_.x, oy = visibleOrigin_.y;
    const float cx = ox + w / 2, right = ox + w;
    // Buttons, words and the logo keep clear of a notch and a home bar; the background fills all.
    const tw::Rect safe = d->getSafeVisibleRect();
    const float sy = safe.origin.y, top = safe.getMaxY();
    safeOriginY_ = sy;

    // The background at its own size, anchored at the bottom centre (enlarged only for a screen
    // taller than it): a tall phone sees more of its sky, a wide screen mirrored copies at its sides.
    if (tw::Sprite* bg = picture("start_bg.jpg")) {
        const tw::Size pic = bg->getContentSize();
        const float scale = pic.height > 0 ? std::max(1.f, h / pic.height) : 1.f;
        bg->setAnchorPoint(Point(0.5f, 0.f));
        bg->setPosition(Point(cx, oy));
        bg->setScale(scale);
        addChild(bg);
        const float pw = pic.width * scale;
        bool flip = true;
        for (float l = cx - pw / 2, r = cx + pw / 2; pw > 0 && (l > ox || r < right); l -= pw, r += pw) {
            for (auto [anchor, at] : {std::pair{1.f, l}, std::pair{0.f, r}}) {
                tw::Sprite* copy = picture("start_bg.jpg");
                if (!copy) continue;
                copy->setFlipX(flip);
                copy->setAnchorPoint(Point(anchor, 0.f));
                copy->setPosition(Point(at, oy));
                copy->setScale(scale);
                addChild(copy);
            }
            flip = !flip;
        }
        // One sun, in the sky between the logo and the hills, left of the side column.
        if (tw::Sprite* sun = picture("title_sun.png")) {
            sun->setPosition(Point(cx - 160 * scale, oy + 560 * scale));
            sun->setScale(scale);
            addChild(sun);
        }
    }

    if (tw::Sprite* tap = picture(Localization::imgNation("taptostart", "png"))) {
        tap->setAnchorPoint(Point(0.5f, 0.f));
        tap->setPosition(Point(cx, sy + 120));
        tap->runAction(tw::RepeatForever::create(
            tw::Sequence::create({tw::ScaleTo::create(0.5f, kTapPulse), tw::ScaleTo::create(0.5f, 1.0f)})));
        addChild(tap);
    }

    // The start area: invisible, the whole height, between the two margins, so the right-hand
    // column of buttons stays outside it.
    if (BaseButton* start = BaseButton::create("startgame_btn.png", "startgame_btn.png", false)) {
        start->setAnchorPoint(Point(0.f, 0.f));
        start->setPosition(Point(ox + kStartMargin, oy));
        start->setID(kStartBtn);
        start->setOpacity(0);
        const tw::Size s = start->getContentSize();
        if (s.width > 0) start->setScaleX((w - 2 * kStartMargin) / s.width);
        if (s.height > 0) start->setScaleY(h / s.height);
        start->setTouchEvent(this, &FirstLayer::pressBtn);
        addChild(start);
    } else {
        tw::logLine("---*** title screen: cannot load startgame_btn.png ***---");
    }

    addSoundButton(GameSound::isSoundOn() || GameSound::isMusicOn());
    // The settings, in the bottom left corner opposite the sound button.
    if (BaseButton* settings = BaseButton::create("settings_btn_0.png", "settings_btn_1.png", false)) {
        settings->setAnchorPoint(Point(0.f, 0.f));
        settings->setPosition(Point(ox + kSideX, sy + kSoundY));
        settings->setID(kSettingsBtn);
        settings->setTouchEvent(this, &FirstLayer::pressBtn);
        addChild(settings);
    }
    addSideButton("platform_android/like_0.png", "platform_android/like_1.png", kLikeBtn, 260);
    addSideButton("platform_android/share_0.png", "platform_android/share_1.png", kShareBtn, 400);
    addSideButton("platform_android/service_0.png", "platform_android/service_1.png", kServiceBtn, 540);

    // A pointer to the service button that waves ten times, then goes away.
    if (tw::Sprite* hint = picture(Localization::imgNation("lianxi", "png"))) {
        const Point home(right - 80, sy + 550);
        hint->setAnchorPoint(Point(1.f, 0.f));
        hint->setPosition(home);
        hint->runAction(tw::Sequence::create(
            {tw::Repeat::create(tw::Sequence::create({tw::MoveTo::create(0.5f, Point(right - 130, sy + 550)),
                                                      tw::MoveTo::create(0.5f, home)}),
                                10),
             tw::Hide::create()}));
        addChild(hint);
    }

    if (tw::Sprite* logo = picture(Localization::imgNation("tarnwickLogo", "png"))) {
        logo->setAnchorPoint(Point(0.5f, 1.f));
        logo->setPosition(Point(cx, top - 50));
        addChild(logo);
    }
    return true;
}

BaseButton* FirstLayer::addSideButton(const char* normal, const char* pressed, int id, float dy) {
    BaseButton* b = BaseButton::create(normal, pressed, false);
    if (!b) {
        tw::logLine("---*** title screen: cannot load %s ***---", normal);
        return nullptr;
    }
    b->setAnchorPoint(Point(1.f, 0.f));
    b->setPosition(Point(visibleOrigin_.x + visibleSize_.width - kSideX, safeOriginY_ + dy));
    b->setID(id);
    b->setTouchEvent(this, &FirstLayer::pressBtn);
    addChild(b);
    return b;
}

void FirstLayer::addSoundButton(bool on) {
    soundBtn_ = addSideButton(GameSound::soundImage(on), nullptr, kSoundBtn, kSoundY);
}

void FirstLayer::switchSound() {
    const bool on = GameSound::switchSound();
    // The old button is inside its own click; it keeps itself alive until the click is done.
    if (soundBtn_) soundBtn_->removeFromParent();
    soundBtn_ = nullptr;
    addSoundButton(on);
}

void FirstLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    switch (btn->getID()) {
    case kStartBtn: {
        // Removing the layer may destroy it; stay alive until this call is done.
        tw::RefPtr<FirstLayer> keep(this);
        tw::MessageCenter::instance().post(msg::FirstLayer);
        if (getParent()) removeFromParent();
        break;
    }
    case kSoundBtn:
        switchSound();
        break;
    case kLikeBtn:
        HostBridge::like();
        break;
    case kShareBtn:
        HostBridge::share();
        break;
    case kServiceBtn:
        HostBridge::onlineService();
        break;
    case kSettingsBtn:
        if (SettingsLayer* panel = SettingsLayer::create(
                true, [this](bool languageChanged) { settingsClosed(languageChanged); }))
            addChild(panel, kPanelZ);
        break;
    default:
        break;
    }
}

void FirstLayer::settingsClosed(bool languageChanged) {
    if (!languageChanged || !getParent()) {
        // The sound button follows the switches the panel set.
        if (soundBtn_) soundBtn_->removeFromParent();
        addSoundButton(GameSound::isSoundOn() || GameSound::isMusicOn());
        return;
    }
    // Every picture with words is the language's own: the title is laid out anew in its place.
    tw::RefPtr<FirstLayer> keep(this);
    tw::Node* parent = getParent();
    const int z = getZOrder();
    removeFromParent();
    if (FirstLayer* fresh = FirstLayer::create()) parent->addChild(fresh, z);
}
