/*
 * Pairs a texture with a pixel rectangle in an autoreleased frame, or returns null without a
 * texture.
 */
#include "engine/scene/SpriteFrame.h"

namespace tw {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->originalSize_ = rect.size;
    f->autorelease();
    return f;
}

} // namespace tw
