#pragma once
// The shared look of the interface: glossy candy buttons in normal, pressed and disabled states,
// rounded panels with soft shadows, inset strips, ribbons and badges.

#include "Canvas.h"
#include "Palette.h"

namespace assetgen {

enum class PanelStyle { Cream, Wood, Dark, Sky, Glass };

// Button states, matching the "_0", "_1" and "_2" pictures.
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kDisabled = 2;

class UiPainter {
public:
    // The palette must outlive the painter.
    explicit UiPainter(const Palette& p) : pal_(p) {}

    // A rounded button body filling box b (its 3-D lip included); returns the face box for content.
    Box button(const Canvas& c, Box b, double radius, Rgba base, int state) const;
    // A round button of radius r centred at (cx, cy); returns the face box.
    Box roundButton(const Canvas& c, double cx, double cy, double r, Rgba base, int state) const;
    // A panel with a soft drop shadow, a border and a gradient inside.
    void panel(const Canvas& c, Box b, double radius, PanelStyle style) const;
    // A sunken translucent strip.
    void inset(const Canvas& c, Box b, double radius, Rgba tint, double alpha) const;
    // A ribbon banner with folded tails across box b.
    void ribbon(const Canvas& c, Box b, Rgba base) const;
    // A round badge (counter background).
    void badge(const Canvas& c, double cx, double cy, double r, Rgba base) const;
    // The greyed version of a colour, for disabled looks.
    static Rgba greyed(const Rgba& c);
    // Content colour shift for a state: pressed content is drawn slightly lower.
    static double pressOffset(int state, double h) { return state == kPressed ? h * 0.05 : 0; }

private:
    const Palette& pal_;
};

} // namespace assetgen
