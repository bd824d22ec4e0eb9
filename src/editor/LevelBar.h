#pragma once
// One page of the editor's level list: up to 30 level buttons in 6 rows of 5. A press makes the
// button's level ToolsData's current level and, one frame later (after the touch is handled),
// posts "ChangeLayerMsg" 1 so that the scene opens the board editor; while the list arranges its
// levels, the picker may take the press instead (it chooses the level). The chosen level is drawn
// marked; each level shows a small picture of its board under its number when the list gives one.
//
// Lifetime: made by ToolsFrontLayer for a table cell; its buttons are its children.

#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/scene/Sprite.h"

#include <functional>

class BaseButton;
namespace tw {
class Texture2D;
}

class LevelBar : public tw::Sprite {
public:
    static constexpr int kColumns = 5;
    /// Rows from the top edge down; six rows of the 100-point button fit the 660-point page.
    static constexpr float kTopInset = 5.f;
    static constexpr float kRowStep = 110.f;
    /// A drag of the list by this much is not a press.
    static constexpr float kButtonTolerance = 25.f;

    /// Takes a press of level `num` (`fresh`: the new-level button) when it returns true.
    using Picker = std::function<bool(int num, bool fresh)>;
    /// The picture of level `num`'s board, or null.
    using ThumbOf = std::function<tw::Texture2D*(int num)>;
    /// Whether level `num` breaks a rule of the save (no fruit, an odd kind, the star times): such a
    /// level carries a red "!" badge.
    using Flagged = std::function<bool(int num)>;

    static LevelBar* create();
    /// An image-less sprite of the list's page size (visible width, visible height - 300).
    bool init() override;
    /// One button per entry ("num", "new"), labelled "new" or with the level number; level
    /// `chosen` (0: none) is marked.
    void showInfo(tw::ObjectArray* entries, int chosen = 0);
    void setPicker(Picker picker) { picker_ = std::move(picker); }
    /// Where the pictures come from; set before showInfo.
    void setThumbs(ThumbOf thumbs) { thumbs_ = std::move(thumbs); }
    void setFlagged(Flagged flagged) { flagged_ = std::move(flagged); }
    /// Tag of the badge on a level's button.
    static constexpr int kBadgeTag = 61;
    /// Sets the current level and schedules delayPressBtn for the next frame (one pending at most).
    void pressBtn(BaseButton* button);
    /// Posts "ChangeLayerMsg" 1.
    void delayPressBtn(float dt);

private:
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    Picker picker_;
    ThumbOf thumbs_;
    Flagged flagged_;
};
