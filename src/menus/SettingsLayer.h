#pragma once
// The settings panel: music and sound effects switched on their own ("BGM" and "EFFECT" in the
// settings store), and, from the title, the language (English, Chinese or the device's).
//
// Lifetime: a modal dialog added as a child of the screen that opens it (the title or the pause
// dialog); removes itself when its OK button is pressed, after calling `onClose` with whether the
// language changed, so the opener can lay itself out again in the new language.

#include "widgets/BaseDialogLayer.h"

#include <functional>
#include <string>

namespace tw {
class Sprite;
}

class BaseButton;

class SettingsLayer : public BaseDialogLayer {
public:
    enum ButtonId {
        kOkBtn = 0,
        kMusicBtn = 1,
        kEffectsBtn = 2,
        kEnglishBtn = 3,
        kChineseBtn = 4,
        kDeviceBtn = 5
    };
    using CloseHandler = std::function<void(bool languageChanged)>;

    /// `withLanguage`: also the language row. nullptr if init fails.
    static SettingsLayer* create(bool withLanguage, CloseHandler onClose);
    using BaseDialogLayer::init;
    bool init(bool withLanguage, CloseHandler onClose);
    void pressBtn(BaseButton* btn);

    BaseButton* getButton(int id) const;
    tw::Sprite* getPanel() const { return panel_; }
    /// The tick on the chosen language's button (nullptr without the language row).
    tw::Sprite* getLanguageTick() const { return tick_; }

private:
    void addSwitch(int id, bool on, float y);
    void showLanguage();

    tw::Sprite* panel_ = nullptr;
    tw::Sprite* tick_ = nullptr; // on the chosen language
    BaseButton* buttons_[kDeviceBtn + 1] = {};
    bool music_ = true, effects_ = true;
    std::string languageAtOpen_;
    CloseHandler onClose_;
};
