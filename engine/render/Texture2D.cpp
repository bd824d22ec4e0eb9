#include "engine/render/Texture2D.h"

#include "engine/platform/Backends.h"

namespace tw {

Texture2D* Texture2D::createWithImage(const Image& img, bool linearFilter) {
    return createWith<Texture2D>(img, linearFilter);
}

bool Texture2D::init(const Image& img, bool linearFilter) {
    RenderBackend* be = backends().render;
    if (!be || img.empty()) return false;
    id_ = be->createTexture(img, linearFilter);
    if (!id_) return false;
    width_ = img.width;
    height_ = img.height;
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
