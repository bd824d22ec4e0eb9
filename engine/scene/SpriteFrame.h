#pragma once
// A rectangle of a texture, as named in a sprite sheet.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace tw {

class SpriteFrame : public Ref {
public:
    /// `rect` in texture pixels, origin at the texture's top left.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Point& getOffset() const { return offset_; }
    void setOffset(const Point& p) { offset_ = p; }
    void setOriginalSize(const Size& s) { originalSize_ = s; }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect);
    RefPtr<Texture2D> texture_;
    Rect rect_;
    Point offset_;
    Size originalSize_;
};

} // namespace tw
