/*
 * Derives the scales, visible size and origin from the frame size and design resolution, then
 * answers the conversions and rectangles from these stored values. A change of either recomputes
 * them all. Insets stay in pixels and are divided by the current scales on each query.
 */
#include "engine/platform/View.h"

#include <algorithm>
#include <cmath>

namespace tw {

void View::setFrameSize(int width, int height) {
    // At least one pixel a side keeps the divisors in the conversions above zero for a positive
    // design size.
    frameSize_ = Size(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    setDesignResolutionSize(designSize_.width, designSize_.height, policy_);
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    designSize_ = Size(w, h);
    policy_ = policy;
    visibleOrigin_ = Point(0, 0);
    // Exact in floats for whole pixel counts: is the screen at least as wide as the design's aspect?
    const bool wide = frameSize_.width * h >= frameSize_.height * w;
    if (policy == ResolutionPolicy::FixedHeight || (policy == ResolutionPolicy::Expand && wide)) {
        scaleY_ = frameSize_.height / h;
        scaleX_ = scaleY_;
        // For a 1125 x 2436 frame and h = 960 the scale is 2.5375 and the width 443.35, rounded up
        // to 444.
        visibleSize_ = Size(std::ceil(frameSize_.width / scaleY_), h);
    } else if (policy == ResolutionPolicy::Expand) {
        scaleX_ = frameSize_.width / w;
        scaleY_ = scaleX_;
        visibleSize_ = Size(w, frameSize_.height / scaleX_);
        // A 640 x 960 design on a 640 x 1280 frame has scale 1, visible height 1280 and origin y
        // (960 - 1280) / 2 = -160.
        visibleOrigin_ = Point(0, (h - visibleSize_.height) * 0.5f);
    } else {
        scaleX_ = frameSize_.width / w;
        scaleY_ = frameSize_.height / h;
        visibleSize_ = Size(w, h);
    }
}

Rect View::designArea() const {
    if (visibleSize_.height <= designSize_.height) return visibleRect();
    return Rect(visibleOrigin_.x, visibleOrigin_.y + (visibleSize_.height - designSize_.height) * 0.5f,
                visibleSize_.width, designSize_.height);
}

Point View::convertToDesign(float px, float py) const {
    return Point(visibleOrigin_.x + px / scaleX_, visibleOrigin_.y + (frameSize_.height - py) / scaleY_);
}

Point View::convertToPixels(const Point& design) const {
    return Point((design.x - visibleOrigin_.x) * scaleX_,
                 frameSize_.height - (design.y - visibleOrigin_.y) * scaleY_);
}

void View::setSafeAreaInsets(float top, float right, float bottom, float left) {
    insetTop_ = std::max(0.f, top);
    insetRight_ = std::max(0.f, right);
    insetBottom_ = std::max(0.f, bottom);
    insetLeft_ = std::max(0.f, left);
}

Rect View::safeVisibleRect() const {
    const float l = insetLeft_ / scaleX_, r = insetRight_ / scaleX_;
    const float t = insetTop_ / scaleY_, b = insetBottom_ / scaleY_;
    // Insets larger than the visible area give an empty rectangle, not a negative size.
    return Rect(visibleOrigin_.x + l, visibleOrigin_.y + b, std::max(0.f, visibleSize_.width - l - r),
                std::max(0.f, visibleSize_.height - t - b));
}

} // namespace tw
