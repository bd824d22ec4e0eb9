/*
 * Pairs a texture with a rectangle of it; creation fails without a texture, and the original size
 * starts as the rectangle's.
 */
#include "engine/scene/SpriteFrame.h"

namespace tw {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return createWith<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    originalSize_ = rect.size;
    return true;
}

} // namespace tw
