#pragma once
// A layer filled with one RGBA colour.

#include "engine/scene/Layer.h"

namespace tw {

class LayerColor : public Layer {
public:
    LayerColor() = default;
    /// Transparent black covering the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void draw(Renderer& r, const AffineTransform& world) override;

protected:
};

} // namespace tw
