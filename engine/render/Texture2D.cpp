/*
 * Ties a backend texture id to a reference-counted object: creation uploads the image first, and
 * the destructor gives the id back if a render backend is still installed.
 */
#include "engine/render/Texture2D.h"

#include "engine/platform/Backends.h"

namespace tw {

Texture2D* Texture2D::createWithImage(const Image& img, bool linearFilter) {
    RenderBackend* be = backends().render;
    if (!be || img.empty()) return nullptr;
    TextureId id = be->createTexture(img, linearFilter);
    // An id of 0 means no texture, so no object is made.
    if (!id) return nullptr;
    auto* t = new Texture2D();
    t->id_ = id;
    t->width_ = img.width;
    t->height_ = img.height;
    t->linear_ = linearFilter;
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (id_ && backends().render) backends().render->destroyTexture(id_);
}

void Texture2D::setLinearFilter(bool linear) {
    linear_ = linear;
    if (id_ && backends().render) backends().render->setTextureFilter(id_, linear);
}

} // namespace tw
