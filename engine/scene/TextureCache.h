#pragma once
// Textures by file path, decoded once. The loader's normal mode is used, so packaged pictures
// are descrambled before decoding.

#include "engine/render/Texture2D.h"

#include <string>
#include <unordered_map>

namespace tw {

class TextureCache {
public:
    static TextureCache& instance();
    /// The texture of a PNG or JPEG file; nullptr (and a log line) when missing or corrupt.
    Texture2D* addImage(const std::string& path);
    /// Decodes a picture without caching it; false when missing or corrupt.
    bool loadImage(const std::string& path, Image& out);
    Texture2D* textureForKey(const std::string& path) const;
    /// Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

private:
    std::unordered_map<std::string, Texture2D*> textures_;
};

} // namespace tw
