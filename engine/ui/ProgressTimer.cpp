/*
 * Draws the part of a sprite's picture that a percentage selects. The setters only store clipped
 * values; draw() asks shownFraction() for the visible part, cuts the same part out of the sprite's
 * texture rectangle and draws it as a single quad, so a new percentage shows at the next draw.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
// Limits a value to 0..1; NaN and infinities become 0, as clamp alone would let NaN through.
float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
} // namespace

ProgressTimer::ProgressTimer() {
    anchor_ = Point(0.5f, 0.5f);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWith<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken over only here, whereas texture, rectangle, flip and colour are read at
    // each draw.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Point& p) {
    midpoint_ = Point(unit(p.x), unit(p.y));
}

void ProgressTimer::setBarChangeRate(const Point& r) {
    rate_ = Point(unit(r.x), unit(r.y));
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

Rect ProgressTimer::shownFraction() const {
    const float p = percentage_ / 100.f;
    auto extent = [p](float mid, float rate, float& lo, float& hi) {
        // With midpoint 0.25, rate 1 and 50 percent, e is 0.5 and the part runs from 0.125 to
        // 0.625.
        const float e = 1.f - rate + rate * p;
        lo = unit(mid * (1.f - e));
        hi = unit(mid + (1.f - mid) * e);
    };
    float x0, x1, y0, y1;
    extent(midpoint_.x, rate_.x, x0, x1);
    extent(midpoint_.y, rate_.y, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& r, const AffineTransform& world) {
    Sprite* s = sprite_.get();
    // The sprite is not drawn as a child, so its own visibility has to be checked here.
    if (!s || !s->getTexture() || !s->isVisible()) return;
    const Rect f = shownFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const Size& cs = contentSize_;
    const Rect& tr = s->getTextureRect();
    // Fractions count from the bottom left, texture rows from the top. A flipped sprite shows
    // the mirrored part of its picture in the same box.
    float ux0 = f.getMinX(), ux1 = f.getMaxX(), vy0 = f.getMinY(), vy1 = f.getMaxY();
    // A shown part of 0 to 0.25 takes the picture's columns 0.75 to 1; add() then mirrors them
    // within the box.
    if (s->isFlipX()) ux0 = 1.f - f.getMaxX(), ux1 = 1.f - f.getMinX();
    const Rect src(tr.getMinX() + ux0 * tr.size.width, tr.getMinY() + (1.f - vy1) * tr.size.height,
                   (ux1 - ux0) * tr.size.width, (vy1 - vy0) * tr.size.height);
    quad_.clear();
    quad_.add(s->getTexture(),
              Rect(f.getMinX() * cs.width, f.getMinY() * cs.height, f.size.width * cs.width,
                   f.size.height * cs.height),
              src, s->isFlipX(), false);
    const Color3B sc = s->getColor();
    // The product is computed as int before the division, so it cannot overflow a byte: 128 with
    // 128 gives 64.
    const Color4B c{static_cast<uint8_t>(displayedColor_.r * sc.r / 255),
                    static_cast<uint8_t>(displayedColor_.g * sc.g / 255),
                    static_cast<uint8_t>(displayedColor_.b * sc.b / 255),
                    static_cast<uint8_t>(displayedOpacity_ * s->getOpacity() / 255)};
    quad_.draw(r, world, c, s->getBlendMode());
}

} // namespace tw
