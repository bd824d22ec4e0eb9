#pragma once
// The title screen: the background, the logo, a pulsing "tap to start" picture and a column of
// small buttons on the right edge (sound switch, like, share, contact service). A tap anywhere in
// the wide middle starts the game: the layer posts "FirstLayerMsg" and removes itself.
//
// Lifetime: created once per run by the top-level scene after the logo and added to the scene
// itself; it is destroyed by its own start action (the scene owns it until then).

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class BaseButton;

class FirstLayer : public tw::Layer {
public:
    /// Button IDs.
    enum ButtonId {
        kStartBtn = 0,
        kSoundBtn = 1,
        kLikeBtn = 2,
        kShareBtn = 3,
        kServiceBtn = 4,
        kSettingsBtn = 5
    };
    /// Width of the margins left and right of the start area.
    static constexpr float kStartMargin = 120.f;

    /// Two-phase construction; nullptr if init fails.
    static FirstLayer* create();
    /// Builds the whole screen from the visible size and origin; false only if the base layer fails.
    bool init() override;
    /// Handler of every button, by ID: start, sound switch, like, share, service.
    void pressBtn(BaseButton* btn);

    /// The current sound button (replaced at every switch); may be nullptr if its picture is missing.
    BaseButton* getSoundButton() const { return soundBtn_; }

private:
    /// Switches music and effects together (GameSound::switchSound) and replaces the button.
    void switchSound();
    /// After the settings panel: the sound button follows its switches; a new language lays the
    /// title out anew in this one's place.
    void settingsClosed(bool languageChanged);
    /// Creates the sound button for the switch value `on`, adds it and keeps it in soundBtn_.
    void addSoundButton(bool on);
    /// A side button at (right - 10, oy + dy), anchored at its lower right corner.
    BaseButton* addSideButton(const char* normal, const char* pressed, int id, float dy);

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    float safeOriginY_ = 0; // the bottom of the safe part of the screen, above a home bar
    BaseButton* soundBtn_ = nullptr;
};
