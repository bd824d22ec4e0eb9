#pragma once
// Small pictograms shared by buttons, counters, award rows and help pictures: full-colour item
// icons (coin, bomb, magnifier, ...) and white glyphs for coloured buttons (home, play, ...).

#include "Canvas.h"
#include "Palette.h"

namespace assetgen {

enum class Icon {
    // Full-colour pictures.
    Coin,
    Bomb,
    Magnifier,
    Refresh,
    Stopwatch,
    Gift,
    Star,
    StarGray,
    Lock,
    Check,
    Snowflake,
    // White glyphs with a soft dark edge, for coloured buttons.
    Home,
    Restart,
    Next,
    Play,
    Pause,
    Close,
    Question,
    SoundOn,
    SoundOff,
    Heart,
    Share,
    Headset,
    Download,
    ArrowLeft,
    ArrowRight,
    DoubleLeft,
    DoubleRight,
    Plus,
    Save,
    Dice,
    Pin,
    Gear
};

class IconPainter {
public:
    // The palette must outlive the painter.
    explicit IconPainter(const Palette& p) : pal_(p) {}
    // Draws the icon centred at (cx, cy), fitting a square of the given size.
    void draw(const Canvas& c, Icon icon, double cx, double cy, double size) const;
    // A five-pointed star with gradient, outline and highlight (also used by stars on their own).
    void star(const Canvas& c, double cx, double cy, double r, const Rgba& light, const Rgba& dark,
              double outlineW) const;

private:
    void glyph(const Canvas& c, Icon icon, double cx, double cy, double s) const;
    void coin(const Canvas& c, double cx, double cy, double s) const;
    void bomb(const Canvas& c, double cx, double cy, double s) const;
    void magnifier(const Canvas& c, double cx, double cy, double s) const;
    void refresh(const Canvas& c, double cx, double cy, double s) const;
    void stopwatch(const Canvas& c, double cx, double cy, double s) const;
    void gift(const Canvas& c, double cx, double cy, double s) const;
    void lock(const Canvas& c, double cx, double cy, double s) const;
    void check(const Canvas& c, double cx, double cy, double s) const;
    void snowflake(const Canvas& c, double cx, double cy, double s, const Rgba& col, double lw) const;
    const Palette& pal_;
};

} // namespace assetgen
