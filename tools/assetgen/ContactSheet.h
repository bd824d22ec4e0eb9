#pragma once
// A review picture: every generated picture as a labelled thumbnail on a checkerboard, in a grid.

#include "ResourceSink.h"
#include "TextPainter.h"

#include <filesystem>

namespace assetgen {

class ContactSheet {
public:
    // Writes the sheet; false on failure.
    static bool write(const std::vector<Thumb>& thumbs, const TextPainter& text,
                      const std::filesystem::path& path);
};

} // namespace assetgen
