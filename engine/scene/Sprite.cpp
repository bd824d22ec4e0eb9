/*
 * Builds a textured rectangle and draws it as a single quad. The create functions run an init
 * function through createWith, and those that take a picture meet in initWithTexture, which fails
 * on a null texture. The rectangle chooses the part of the texture to show, while the content
 * size, set along with it, gives the size of the quad.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace tw {

Sprite::Sprite() {
    anchor_ = Point(0.5f, 0.5f);
}

Sprite* Sprite::create() {
    return createWith<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWith<Sprite>(&Sprite::initWithFile, file);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith<Sprite>(&Sprite::initWithSpriteFrameName, name);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithTexture(Texture2D* tex) {
    if (!tex) return nullptr;
    return createWithTexture(
        tex, Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
}

Sprite* Sprite::createWithTexture(Texture2D* tex, const Rect& rect) {
    return createWith<Sprite>(&Sprite::initWithTexture, tex, rect);
}

bool Sprite::init() {
    texture_ = nullptr;
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    if (!tex) return false;
    return initWithTexture(
        tex, Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(name);
    return f && initWithSpriteFrame(f);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect());
}

bool Sprite::initWithTexture(Texture2D* tex, const Rect& rect) {
    if (!tex) return false;
    texture_ = tex;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* tex) {
    texture_ = tex;
    // An empty sprite has a zero content size and draw would skip it, so its first texture also
    // brings a rectangle.
    if (tex && rect_.size.width == 0 && rect_.size.height == 0)
        setTextureRect(
            Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // Calling setContentSize afterwards stretches the picture, because draw takes the corners from
    // the content size and the texture coordinates from rect_.
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::displayFrame() const {
    // Makes a new frame on each call, and gives nullptr without a texture since SpriteFrame::init
    // refuses one.
    return SpriteFrame::create(texture_.get(), rect_);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle, not frame identity, so a different frame object with the
    // same contents matches.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Renderer& r, const AffineTransform& world) {
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    // Bottom left, bottom right, top left, top right; the uv rows below must keep this order.
    Point corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({0, h}), world.apply({w, h})};
    float tw = static_cast<float>(texture_->getPixelsWide()),
          th = static_cast<float>(texture_->getPixelsHigh());
    // Pixels become fractions of the texture: x 64 and width 64 in a 256-pixel texture give 0.25
    // to 0.5.
    float u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
    float v0 = rect_.getMinY() / th, v1 = rect_.getMaxY() / th; // v0 is the top row
    // Only the texture coordinates are swapped, so the quad stays in place and the children are
    // not mirrored.
    if (flipX_) std::swap(u0, u1);
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    r.drawQuad(texture_.get(), corners, uv, c, blend_);
}

} // namespace tw
