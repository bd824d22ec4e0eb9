/*
 * Hands a decoded image to the render backend, keeps the id it returns along with size and filter,
 * and gives the id back on destruction, after a log line if a large picture was drawn only small.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/platform/Backends.h"

#include <utility>

namespace tw {

Texture2D* Texture2D::createWithImage(Image img, bool linearFilter) {
    return createWith<Texture2D>(std::move(img), linearFilter);
}

bool Texture2D::init(Image img, bool linearFilter) {
    RenderBackend* be = backends().render;
    if (!be || img.empty()) return false;
    // The size is read here because img is moved into the backend on the next line.
    const int w = img.width, h = img.height;
    id_ = be->createTexture(std::move(img), linearFilter);
    if (!id_) return false;
    width_ = w;
    height_ = h;
    linear_ = linearFilter;
    return true;
}

void Texture2D::noteDraw(float texels, float pixels) const {
    if (texels > 0 && pixels / texels > drawnShare_) drawnShare_ = pixels / texels;
}

Texture2D::~Texture2D() {
    // A share of 0 means no draw was counted, so that is not logged; 2048x2048 texels on 512x512
    // pixels give exactly 1/16, which is not logged either.
    if (static_cast<long>(width_) * height_ >= kWatchedPixels && drawnShare_ > 0 &&
        drawnShare_ < kOversizeShare)
        logLine("picture %s (%dx%d, %ld MiB decoded) was drawn at most at %.1f%% of its pixels: a copy "
                "a quarter its size a side would look the same",
                name_.empty() ? "(unnamed)" : name_.c_str(), width_, height_,
                static_cast<long>(width_) * height_ * 4 / (1024 * 1024), drawnShare_ * 100.f);
    if (id_ && backends().render) backends().render->destroyTexture(id_);
}

void Texture2D::setLinearFilter(bool linear) {
    linear_ = linear;
    if (id_ && backends().render) backends().render->setTextureFilter(id_, linear);
}

} // namespace tw
