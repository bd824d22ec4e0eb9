#pragma once
// A textured quad: from an image file, a named sprite frame, a texture, or empty (draws nothing
// until it gets a texture). Texture and rectangle can be swapped; tinted by colour, faded by opacity.

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace tw {

class SpriteFrame;

class Sprite : public Node {
public:
    Sprite();
    /// An empty sprite (no texture).
    static Sprite* create();
    /// From an image file; nullptr when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* tex);
    static Sprite* createWithTexture(Texture2D* tex, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture2D* tex, const Rect& rect);

    /// Replaces the texture (keeps the rectangle unless it was empty, then takes the whole texture).
    virtual void setTexture(Texture2D* tex);
    Texture2D* getTexture() const { return texture_.get(); }
    /// Rectangle in texture pixels (origin top left); the content size follows it.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    /// Shows a sprite frame (texture and rectangle).
    virtual void setDisplayFrame(SpriteFrame* frame);
    /// The frame being shown, made from texture and rectangle.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& r, const AffineTransform& world) override;

protected:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace tw
