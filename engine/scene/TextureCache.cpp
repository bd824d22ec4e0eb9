#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"

namespace tw {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

bool TextureCache::loadImage(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(path, ReadMode::Normal, bytes) || bytes.empty()) {
        logLine("---*** Error: image not found: %s ***---", path.c_str());
        return false;
    }
    ImageCodec* codec = backends().images;
    if (!codec || !codec->decode(bytes.data(), bytes.size(), out)) {
        logLine("---*** Error: image cannot be decoded: %s ***---", path.c_str());
        return false;
    }
    return true;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (auto* t = textureForKey(path)) return t;
    Image img;
    if (!loadImage(path, img)) return nullptr;
    Texture2D* tex = Texture2D::createWithImage(img);
    if (!tex) {
        logLine("---*** Error: texture cannot be created: %s ***---", path.c_str());
        return nullptr;
    }
    tex->retain();
    textures_[path] = tex;
    return tex;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
}

} // namespace tw
