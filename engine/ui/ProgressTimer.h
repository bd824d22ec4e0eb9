#pragma once
// A bar-type progress display: shows the part of a sprite's picture that the percentage, the
// midpoint and the change rate select. Per axis with rate r and fraction p = percentage / 100,
// the shown extent is e = 1 - r + r * p, running from midpoint * (1 - e) to midpoint + (1 -
// midpoint) * e (fractions of the picture). So midpoint (0, y) with rate (1, 0) fills from the
// left edge, (1, y) from the right, (0.5, y) grows from the middle; rate 0 on an axis shows it
// whole. Drawn with the timer's colour and opacity times the sprite's.
// Lifetime: retains the sprite (which is not a child; its texture and rectangle are read at draw).

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/QuadList.h"

namespace tw {

enum class ProgressTimerType { Bar };

class ProgressTimer : public Node {
public:
    ProgressTimer();
    /// nullptr without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);

    /// Replaces the sprite; the content size follows its size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    /// Only the bar type exists.
    void setType(ProgressTimerType t) { type_ = t; }
    ProgressTimerType getType() const { return type_; }
    /// Where the bar grows from, in fractions of the picture (clipped to 0..1); default (0.5, 0.5).
    void setMidpoint(const Point& p);
    const Point& getMidpoint() const { return midpoint_; }
    /// How much each axis follows the percentage (clipped to 0..1); default (1, 1).
    void setBarChangeRate(const Point& r);
    const Point& getBarChangeRate() const { return rate_; }
    /// 0 to 100 (values outside are clipped, NaN counts as 0).
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    /// The shown part in fractions of the picture, x and y from the bottom left.
    Rect shownFraction() const;

    void draw(Renderer& r, const AffineTransform& world) override;

private:
    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Bar;
    Point midpoint_{0.5f, 0.5f};
    Point rate_{1.f, 1.f};
    float percentage_ = 0.f;
    QuadList quad_;
};

} // namespace tw
