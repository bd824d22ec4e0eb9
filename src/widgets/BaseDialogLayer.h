#pragma once
// The base of every modal layer: a colour layer (transparent black over the window after init)
// that claims and swallows every touch its own buttons leave, so the layers below cannot react
// while it is shown. It registers before its children enter the stage; its buttons, given the
// same priority, therefore register later and are asked first.
//
// Lifetime: owned by its parent; the touch dispatcher keeps it alive while it is on the stage.

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"

#include <string>

namespace tw {
class Sprite;
}

class BaseDialogLayer : public tw::LayerColor {
public:
    static constexpr int kDefaultTouchPriority = -1;

    BaseDialogLayer() = default;
    /// Allocates, runs init, autoreleases; nullptr when init fails.
    static BaseDialogLayer* create();
    /// Transparent full-window colour layer, visible size and origin taken, priority -1, touch on.
    /// Subclasses call it first in their own init.
    bool init() override;

    /// Priority of the registration made at the next entry on the stage.
    void setTouchPri(int priority) {
        touchPri_ = priority;
        touchPriority_ = priority; // what the layer reports; registration still waits for the next entry
    }
    int getTouchPri() const { return touchPri_; }
    /// Centre of the visible area.
    tw::Point getScreenCenter() const;
    /// Adds the picture `file` at the screen centre, stretched over the visible area; nullptr when it
    /// cannot be loaded.
    tw::Sprite* addScreenBackground(const std::string& file);
    const tw::Size& getVisibleSize() const { return visibleSize_; }
    const tw::Point& getVisibleOrigin() const { return visibleOrigin_; }

    /// Claims every touch wherever it lands.
    bool onTouchBegan(tw::Touch* touch) override;
    /// Registers at the dialog's priority, swallowing. The layer's enter-stage hook calls it before
    /// the children enter; its leave-stage hook unregisters before they leave.
    void registerWithTouchDispatcher() override;

protected:
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    int touchPri_ = kDefaultTouchPriority;
};
