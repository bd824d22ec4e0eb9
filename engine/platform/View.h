#pragma once
// The window's view: its size in pixels, the design resolution and its policy, the visible part
// of the design space, and the conversions between window pixels and design points.

#include "engine/base/Geometry.h"

namespace tw {

enum class ResolutionPolicy {
    FixedHeight, // the design height is always visible; the width follows the screen's aspect
    ExactFit,    // the design area is stretched to the screen
    // The whole design area is always visible: FixedHeight on screens at least as wide as the
    // design; on narrower ones the design width fills the screen and the design area is centred
    // vertically, the visible area reaching beyond it above and below (negative origin y).
    Expand,
};

class View {
public:
    /// Size of the window or surface in pixels.
    void setFrameSize(int width, int height);
    Size frameSize() const { return frameSize_; }
    /// With FixedHeight: visible height = h, visible width = ceil(frame width / (frame height / h)),
    /// origin (0, 0). With Expand on a screen narrower than w : h: visible width = w, visible
    /// height = frame height / (frame width / w), origin (0, (h - visible height) / 2).
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    /// The part of the design space that the window shows: from the visible origin, the visible size.
    Size visibleSize() const { return visibleSize_; }
    Point visibleOrigin() const { return visibleOrigin_; }
    Rect visibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
    /// The visible area narrowed to the design height where it is taller (then centred on it): the
    /// area for which the game's layouts were drawn. Equal to the visible area on wider screens.
    Rect designArea() const;
    /// Window pixels (origin top left) to design points (y up).
    Point convertToDesign(float px, float py) const;
    /// Design points (y up) to window pixels (origin top left); the inverse of convertToDesign.
    Point convertToPixels(const Point& design) const;
    /// Pixels per design point on each axis.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The window's edges that a notch, rounded corners or a system bar cover, in window pixels
    /// (the host tells them; 0 where nothing covers).
    void setSafeAreaInsets(float top, float right, float bottom, float left);
    /// The visible area less those insets, in design points: where bars and buttons at the
    /// window's edges stay clear of them.
    Rect safeVisibleRect() const;

private:
    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    Size visibleSize_{640, 960};
    Point visibleOrigin_{0, 0};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    float scaleX_ = 1, scaleY_ = 1;
    float insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0, insetLeft_ = 0;
};

} // namespace tw
