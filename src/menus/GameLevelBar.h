#pragma once
// One page of the level map: the page's background picture with its overlay, the level buttons at
// the configured positions (locked, or open with their number and stars), the frontier marker and,
// on the higher pages, scenery with twinkling stars. A tap on an open level makes it the current
// level and opens the level start dialog on the living map.
//
// Lifetime: made by the map for a table cell when the page scrolls into view and dropped with the
// cell when it leaves; the twinkling stars and the pending dialog call stop with it (cleanup).

#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/scene/Sprite.h"

#include <vector>

class BaseButton;

class GameLevelBar : public tw::Sprite {
public:
    /// XY tolerance of a level button: a finger that moved this far is a drag, not a tap.
    static constexpr float kButtonTolerance = 25.f;
    /// Space kept free on each side of a level number on its button: three digits take the room of two.
    static constexpr float kNumberMargin = 12.f;
    /// Room between the digits of a level number (its glyph cells are wider than the digits).
    static constexpr float kDigitSpacing = -8.f;
    /// The size of a star of a button's crown.
    static constexpr float kCrownStarScale = 0.85f;
    /// The size of a locked button's number under its padlock.
    static constexpr float kLockedNumberScale = 0.5f;
    /// z-order of the overlay on the background picture.
    static constexpr int kOverlayZ = 2;

    /// A page showing the picture `file`; nullptr if it cannot be loaded.
    static GameLevelBar* create(const char* file);

    /// Builds the page: `levels` holds the page's level numbers as BoxedInt (empty for the closing
    /// page), `page` is the page index from 0 at the bottom.
    void showInfo(tw::ObjectArray* levels, unsigned page);
    /// The button of `level` at `position` (overlay coordinates): open levels show their number and
    /// stars and call pressBtn; locked ones have ID 0 and no callback. Not added to `overlay`.
    BaseButton* createInfoBtn(int level, tw::Node* overlay, const tw::Point& position);
    /// Scenery of the pages above the third: twinkling stars, trees and hills.
    void addScenery(unsigned page);
    /// Five twinkling stars and five still ones at random places on the picture.
    void randStar();
    /// Moves a twinkling star to a new random place and lets it twinkle again, for ever.
    void randStar_0(tw::Node* star);
    /// Level button handler: the button's ID becomes the current level; the dialog opens next frame.
    void pressBtn(BaseButton* btn);
    /// A tap on a locked level: the lock rattles (no sound, nothing opens).
    void pressLocked(BaseButton* btn);
    static constexpr int kRattleTag = 91;
    /// Opens the level start dialog on the living map.
    void delayPressBtn(float dt);

    /// The page holds the frontier level (open, no star yet).
    bool hasMarker() const { return hasMarker_; }
    /// Position of the frontier level's button on the overlay.
    const tw::Point& getMarkerPosition() const { return markerPos_; }
    /// The overlay picture (nullptr before showInfo or if it could not be loaded).
    tw::Sprite* getOverlay() const { return overlay_; }
    /// The level buttons in the page's order (children of the overlay).
    const std::vector<BaseButton*>& getButtons() const { return buttons_; }

private:
    bool hasMarker_ = false;
    tw::Point markerPos_;
    tw::Sprite* overlay_ = nullptr;
    std::vector<BaseButton*> buttons_;
};
