/*
 * Cuts a picture into three columns and three rows and lays the nine pieces out over the content
 * size. The cap insets fix the cuts in picture pixels, and layout() computes the target lengths
 * for each axis on its own, then adds a quad per piece. A new size or new insets rebuild the quads
 * at once; draw() only replays them with the current tint.
 */
#include "engine/ui/Scale9Sprite.h"

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>

namespace tw {

Scale9Sprite::Scale9Sprite() {
    anchor_ = Point(0.5f, 0.5f);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return create(file, Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    if (!tex) return nullptr;
    const Rect whole(0, 0, static_cast<float>(tex->getPixelsWide()),
                     static_cast<float>(tex->getPixelsHigh()));
    return createWith<Scale9Sprite>(&Scale9Sprite::initWithTexture, tex, whole, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return createWith<Scale9Sprite>(&Scale9Sprite::initWithTexture, frame->getTexture(), frame->getRect(),
                                    capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* tex, const Rect& rect, const Rect& capInsets) {
    if (!tex || !Node::init() || rect.size.width <= 0 || rect.size.height <= 0) return false;
    texture_ = tex;
    rect_ = rect;
    original_ = rect.size;
    // Written directly because the overridden setter would lay out the slices before the insets
    // are known; setCapInsets() below runs that first layout.
    contentSize_ = original_;
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const float w = original_.width, h = original_.height;
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0) {
        insets_ = Rect(w / 3, h / 3, w / 3, h / 3);
    } else {
        // Clamps the two edges rather than the width: in a picture 30 wide, an inset from 20 to 50
        // becomes 20 to 30.
        const float x0 = std::clamp(capInsets.getMinX(), 0.f, w),
                    x1 = std::clamp(capInsets.getMaxX(), 0.f, w);
        const float y0 = std::clamp(capInsets.getMinY(), 0.f, h),
                    y1 = std::clamp(capInsets.getMaxY(), 0.f, h);
        insets_ = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    layout();
}

void Scale9Sprite::setContentSize(const Size& s) {
    // With 0 as the first argument, std::max also turns a NaN length into 0.
    Node::setContentSize(Size(std::max(0.f, s.width), std::max(0.f, s.height)));
    layout();
}

void Scale9Sprite::layout() {
    quads_.clear();
    // A size may be set before there is a texture; the node then keeps the size and has no quads.
    if (!texture_) return;
    // Source slices along one axis (picture pixels) and their target lengths (points).
    struct Axis {
        float src[3];
        float dst[3];
    };
    // Gives the caps their full length and the middle the rest. Slices of 10, 20 and 10 become 10,
    // 80 and 10 for a target of 100. For a target of 10 the caps need 20, so they shrink by half
    // to 5 each and the middle gets 0.
    auto split = [](float total, float lo, float mid, float target) {
        Axis a{{lo, mid, total - lo - mid}, {0, 0, 0}};
        const float caps = a.src[0] + a.src[2];
        if (target >= caps) {
            a.dst[0] = a.src[0];
            a.dst[1] = target - caps;
            a.dst[2] = a.src[2];
        } else if (caps > 0) {
            const float k = target / caps;
            a.dst[0] = a.src[0] * k;
            a.dst[2] = a.src[2] * k;
        }
        return a;
    };
    const Axis ax = split(original_.width, insets_.getMinX(), insets_.size.width, contentSize_.width);
    const Axis ay = split(original_.height, insets_.getMinY(), insets_.size.height, contentSize_.height);
    // Picture rows run top-down, node space bottom-up: slice row 0 (top) goes highest.
    float srcY = rect_.getMinY(), dstTop = contentSize_.height;
    for (int row = 0; row < 3; ++row) {
        float srcX = rect_.getMinX(), dstX = 0;
        const float dh = ay.dst[row];
        for (int col = 0; col < 3; ++col) {
            const float dw = ax.dst[col];
            // Slices with no picture area are skipped, for instance the outer ones when the insets
            // cover the whole picture.
            if (ax.src[col] > 0 && ay.src[row] > 0)
                quads_.add(texture_.get(), Rect(dstX, dstTop - dh, dw, dh),
                           Rect(srcX, srcY, ax.src[col], ay.src[row]));
            // Advances past skipped slices as well, so the later ones keep their place.
            srcX += ax.src[col];
            dstX += dw;
        }
        srcY += ay.src[row];
        dstTop -= dh;
    }
}

void Scale9Sprite::draw(Renderer& r, const AffineTransform& world) {
    quads_.draw(r, world,
                Color4B{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_});
}

} // namespace tw
