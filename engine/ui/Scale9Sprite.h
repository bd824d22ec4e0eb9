#pragma once
// A nine-slice sprite: the picture is cut by its cap insets into corners, edges and a middle;
// when the content size changes, the corners keep their size, the edges stretch along one axis
// and the middle along both. A size smaller than the two corners together shrinks the corners
// in proportion (the middle then has no room). Tinted by colour, faded by opacity.
// Lifetime: retains its texture.

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/QuadList.h"

#include <string>

namespace tw {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    /// From an image file; the cap insets (the middle rectangle, in the picture's pixels, origin
    /// top left) default to the middle third on each axis. nullptr when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    /// From a named sprite frame; nullptr when the frame is unknown.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    /// `rect`: the picture in the texture (pixels, origin top left). An empty `capInsets` means
    /// the default middle third; insets reaching outside the picture are clipped to it.
    virtual bool initWithTexture(Texture2D* tex, const Rect& rect, const Rect& capInsets);

    /// Stretches the slices to the new size (starts at the picture's size).
    void setContentSize(const Size& s) override;
    void setPreferredSize(const Size& s) { setContentSize(s); }
    /// The picture's own size.
    const Size& getOriginalSize() const { return original_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return insets_; }
    Texture2D* getTexture() const { return texture_.get(); }
    /// The slices as laid out for the current size (node space).
    const QuadList& sliceQuads() const { return quads_; }

    void draw(Renderer& r, const AffineTransform& world) override;

private:
    void layout();

    RefPtr<Texture2D> texture_;
    Rect rect_;
    Rect insets_;
    Size original_;
    QuadList quads_;
};

} // namespace tw
