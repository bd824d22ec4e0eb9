#pragma once
// A review picture: every generated picture as a labelled thumbnail on a checkerboard, in a grid.

#include "ResourceSink.h"
#include "TextPainter.h"

#include <filesystem>

namespace assetgen {

class ContactSheet {
public:
    // Thumbnail box side and columns of a sheet.
    struct Layout {
        int box, cols;
    };
    // Writes the sheet; false on failure.
    static bool write(const std::vector<Thumb>& thumbs, const TextPainter& text,
                      const std::filesystem::path& path, Layout layout = Layout{128, 14});
    // A sheet of every PNG picture in `dir` (by name, the sheet itself left out), thumbnails up to
    // `box` points; false when the folder holds none or the sheet cannot be written.
    static bool writeFolder(const std::filesystem::path& dir, const TextPainter& text,
                            const std::filesystem::path& path, int box);
};

} // namespace assetgen
