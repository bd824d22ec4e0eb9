#pragma once
// A generated picture of the raw resource folder, decoded for the resource tests.

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rawpicture {

inline const std::filesystem::path& folder() {
    static const std::filesystem::path raw = std::filesystem::path(TW_BUILD_DIR) / "res-raw";
    return raw;
}

/// False when the file is missing or no picture.
inline bool load(const std::filesystem::path& p, tw::Image& out) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    tw::SdlImageCodec codec;
    return !b.empty() && codec.decode(b.data(), b.size(), out);
}

} // namespace rawpicture
