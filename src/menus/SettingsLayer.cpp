/*
 * Builds a modal panel whose presses take effect at once: the two switches go to GameSound and the
 * language to Localization, so OK has nothing left to save. The buttons all report to pressBtn,
 * which tells them apart by ID, and that ID is also the button's index in buttons_. A pressed
 * switch is replaced by a new button, while a language press only moves the tick. The language
 * found at opening is kept, so that closing can report whether it differs.
 */
#include "menus/SettingsLayer.h"

#include "common/GameSound.h"
#include "data/Localization.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

using tw::Point;

namespace {
// Rows on the 460 x 480 panel, from its bottom edge; the labels from its left, the controls'
// centres from its right.
constexpr float kTitleY = 425.f;
constexpr float kLabelX = 44.f;
constexpr float kSwitchX = 355.f;
constexpr float kLanguageRowY = 118.f;
constexpr float kLanguageScale = 0.85f;
constexpr float kLanguageStep = 140.f;
} // namespace

SettingsLayer* SettingsLayer::create(bool withLanguage, CloseHandler onClose) {
    return tw::createWith<SettingsLayer>(withLanguage, std::move(onClose));
}

// Fails only when the base dialog or the panel cannot be made. A button that cannot be created
// leaves its slot in buttons_ null and the rest is still laid out.
bool SettingsLayer::init(bool withLanguage, CloseHandler onClose) {
    if (!BaseDialogLayer::init()) return false;
    onClose_ = std::move(onClose);
    music_ = GameSound::isMusicOn();
    effects_ = GameSound::isSoundOn();
    // Compared again on OK, so going from English to Chinese and back to English reports no
    // change.
    languageAtOpen_ = Localization::chosenLanguage();
    addScreenBackground("dialog_bg_1.jpg");
    tw::Sprite* panel = tw::Sprite::create("items_bg.png");
    // Without its panel there would be no OK button, and the dialog would swallow every touch.
    if (!panel) return false;
    panel->setPosition(getScreenCenter());
    addChild(panel);
    // Set before addSwitch and showLanguage run, because both attach their nodes through panel_.
    panel_ = panel;
    const float w = panel->getContentSize().width;

    SpriteHelper::add(panel, Localization::imgNation("settings_title", "png"), Point(w / 2, kTitleY));
    // Without the language row the two switches sit in the middle of the panel.
    const float musicY = withLanguage ? 345.f : 300.f, effectsY = withLanguage ? 268.f : 200.f;
    SpriteHelper::add(panel, Localization::imgNation("settings_music", "png"), Point(kLabelX, musicY), 0,
                      Point(0.f, 0.5f));
    SpriteHelper::add(panel, Localization::imgNation("settings_effects", "png"), Point(kLabelX, effectsY), 0,
                      Point(0.f, 0.5f));
    addSwitch(kMusicBtn, music_, musicY);
    addSwitch(kEffectsBtn, effects_, effectsY);

    if (withLanguage) {
        SpriteHelper::add(panel, Localization::imgNation("settings_lang", "png"), Point(kLabelX, 188.f), 0,
                          Point(0.f, 0.5f));
        const struct {
            int id;
            const char* stem;
        } langs[] = {{kEnglishBtn, "lang_en"}, {kChineseBtn, "lang_zh"}, {kDeviceBtn, "lang_auto"}};
        for (int i = 0; i < 3; ++i) {
            const std::string file = Localization::imgNation(langs[i].stem, "png");
            BaseButton* b = BaseButton::create(file.c_str(), false);
            if (!b) continue;
            b->setID(langs[i].id);
            b->setTouchPriority(kDefaultTouchPriority);
            b->setTouchEvent(this, &SettingsLayer::pressBtn);
            b->setScale(kLanguageScale);
            // Subtracting 1 centres the row on the middle button: with w = 460 the three stand at
            // x = 90, 230 and 370.
            b->setPosition(Point(w / 2 + (static_cast<float>(i) - 1.f) * kLanguageStep, kLanguageRowY));
            panel->addChild(b);
            buttons_[langs[i].id] = b;
        }
        showLanguage();
    }

    if (BaseButton* ok = BaseButton::create("ensure_btn_0.png", "ensure_btn_1.png", false)) {
        ok->setID(kOkBtn);
        ok->setTouchPriority(kDefaultTouchPriority);
        ok->setTouchEvent(this, &SettingsLayer::pressBtn);
        ok->setPosition(Point(w / 2, 0));
        panel->addChild(ok);
        buttons_[kOkBtn] = ok;
    }
    return true;
}

// The on or off state is part of the picture, so a flip drops the old button and builds another at
// the same height. The first call for an ID finds an empty slot and just adds.
void SettingsLayer::addSwitch(int id, bool on, float y) {
    if (buttons_[id]) buttons_[id]->removeFromParent();
    // Cleared before the new button is made, so a failed create leaves null and not a pointer to a
    // removed node.
    buttons_[id] = nullptr;
    const std::string file = Localization::imgNation(on ? "set_on" : "set_off", "png");
    BaseButton* b = BaseButton::create(file.c_str(), false);
    if (!b) return;
    b->setID(id);
    b->setTouchPriority(kDefaultTouchPriority);
    b->setTouchEvent(this, &SettingsLayer::pressBtn);
    b->setPosition(Point(kSwitchX, y));
    panel_->addChild(b);
    buttons_[id] = b;
}

void SettingsLayer::showLanguage() {
    // A tick on the chosen language's button.
    const std::string chosen = Localization::chosenLanguage();
    // Any value other than "en" or "zh" selects the device button.
    const int active = chosen == "en" ? kEnglishBtn : chosen == "zh" ? kChineseBtn : kDeviceBtn;
    BaseButton* b = buttons_[active];
    if (!b) return;
    if (!tick_) {
        // Made on the first call and kept; later calls only move it.
        tick_ = SpriteHelper::add(panel_, "dialog_1.png", Point(), 2);
        if (!tick_) return;
        tick_->setScale(0.55f);
    }
    // The box is in the panel's coordinates, which the tick shares as a child of the same panel,
    // and it already includes the button's scale.
    const tw::Rect box = b->getBoundingBox();
    tick_->setPosition(Point(box.getMaxX() - 8, box.getMaxY() - 4));
}

BaseButton* SettingsLayer::getButton(int id) const {
    // kDeviceBtn is the highest ID and sizes buttons_, so a new ID above it needs both this bound
    // and the array changed.
    return id >= 0 && id <= kDeviceBtn ? buttons_[id] : nullptr;
}

void SettingsLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    switch (btn->getID()) {
    case kMusicBtn:
    case kEffectsBtn: {
        // The old switch is inside its own click; it keeps itself alive until the click is done.
        const bool music = btn->getID() == kMusicBtn;
        (music ? music_ : effects_) = !(music ? music_ : effects_);
        GameSound::setSwitches(music_, effects_);
        // The arguments are read from the old button before addSwitch removes it from the panel.
        addSwitch(btn->getID(), music ? music_ : effects_, btn->getPositionY());
        break;
    }
    case kEnglishBtn:
    case kChineseBtn:
    case kDeviceBtn:
        Localization::chooseLanguage(btn->getID() == kEnglishBtn   ? "en"
                                     : btn->getID() == kChineseBtn ? "zh"
                                                                   : "");
        showLanguage();
        break;
    case kOkBtn: {
        const bool changed = Localization::chosenLanguage() != languageAtOpen_;
        // The handler and the comparison are taken out of the members first, since removal from
        // the parent may destroy this layer. After that only locals are used.
        CloseHandler done = std::move(onClose_);
        if (getParent()) removeFromParent();
        if (done) done(changed);
        break;
    }
    default:
        break;
    }
}
