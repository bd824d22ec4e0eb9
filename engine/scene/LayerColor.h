#pragma once
// A layer filled with one RGBA colour.

#include "engine/scene/Layer.h"

namespace tw {

class LayerColor : public Layer {
public:
    LayerColor() = default;
    /// Transparent black covering the window.
    static LayerColor* create();
    /// `color` over the whole visible area: while the layer stands at (0, 0) of world space, it
    /// fills the visible rectangle, which starts at the visible origin (below y = 0 on a screen
    /// taller than the design area).
    static LayerColor* create(const Color4B& color);
    /// A `width` x `height` rectangle from the layer's (0, 0).
    static LayerColor* create(const Color4B& color, float width, float height);
    /// Transparent black over the whole visible area (as create(color)).
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    /// The filled rectangle in the layer's own space: the content size from (0, 0), or from the
    /// visible origin for a layer made to cover the screen.
    Rect getFillRect() const { return Rect(fillOrigin_, contentSize_); }
    void draw(Renderer& r, const AffineTransform& world) override;

protected:
    bool initCoveringScreen(const Color4B& color);

private:
    Point fillOrigin_;
};

} // namespace tw
