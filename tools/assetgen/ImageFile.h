#pragma once
// Writes a Canvas as a PNG (RGBA) or a baseline JPEG (RGB, the canvas flattened onto black).

#include "Canvas.h"

#include <filesystem>

namespace assetgen {

class ImageFile {
public:
    // Both create missing parent folders; false (with a message on stderr) on failure.
    static bool savePng(const Canvas& c, const std::filesystem::path& path);
    static bool saveJpeg(const Canvas& c, const std::filesystem::path& path, int quality);
};

} // namespace assetgen
