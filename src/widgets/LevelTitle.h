#pragma once
// The "Level N" title on a dialog's ribbon: the localised word and the number in the ribbon's digit
// font, centred as one group on the ribbon's band (the start dialog and both results panels).

#include "engine/base/Geometry.h"

namespace tw {
class Node;
} // namespace tw

class LevelTitle {
public:
    /// Where the band of each ribbon picture lies, from the picture's centre (y up).
    static constexpr float kTopRibbonBandDy = -30.f; // "dialog_top_0.png", the sunburst above its band
    static constexpr float kLostRibbonBandDy = -3.f; // "dialog_4.png"

    /// Adds the word and `level` to `parent`, their ink centred on `bandCentre`; the number at z-order
    /// `numberZ`, the word at `wordZ`.
    static void add(tw::Node* parent, int level, tw::Point bandCentre, int numberZ, int wordZ);
};
