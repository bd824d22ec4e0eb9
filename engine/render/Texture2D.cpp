#include "engine/render/Texture2D.h"

#include "engine/platform/Backends.h"

#include <utility>

namespace tw {

Texture2D* Texture2D::createWithImage(Image img, bool linearFilter) {
    return createWith<Texture2D>(std::move(img), linearFilter);
}

bool Texture2D::init(Image img, bool linearFilter) {
    RenderBackend* be = backends().render;
    if (!be || img.empty()) return false;
    const int w = img.width, h = img.height;
    id_ = be->createTexture(std::move(img), linearFilter);
    if (!id_) return false;
    width_ = w;
    height_ = h;
    linear_ = linearFilter;
    return true;
}

Texture2D::~Texture2D() {
    if (id_ && backends().render) backends().render->destroyTexture(id_);
}

void Texture2D::setLinearFilter(bool linear) {
    linear_ = linear;
    if (id_ && backends().render) backends().render->setTextureFilter(id_, linear);
}

} // namespace tw
