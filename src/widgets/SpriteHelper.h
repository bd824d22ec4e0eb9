#pragma once
// Small helpers that every screen uses to place its pictures.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace tw {
class Node;
class Sprite;
} // namespace tw

class SpriteHelper {
public:
    /// A sprite of `file` added to `parent` at `pos` with `anchor` and z-order `z`; nullptr when the
    /// picture cannot be loaded (the loader has logged why).
    static tw::Sprite* add(tw::Node* parent, const std::string& file, tw::Point pos, int z = 0,
                           tw::Point anchor = tw::Point(0.5f, 0.5f));
    /// Scales `sprite` on each axis so that its picture covers `size`; one without a picture keeps its scale.
    static void stretchTo(tw::Sprite* sprite, tw::Size size);
    /// Scales `sprite` evenly so that its picture covers `size`, never below scale 1 (a picture
    /// larger than the screen is cut, not shrunk); one without a picture keeps its scale.
    static void coverWithoutShrinking(tw::Sprite* sprite, tw::Size size);
    /// Lays `nodes` out left to right, `gap` apart, their vertical centres on `centre.y` and the
    /// whole line centred on `centre.x` (a label picture and its figure); null entries are skipped.
    static void lineUp(const std::vector<tw::Node*>& nodes, tw::Point centre, float gap);
};
