/*
 * Lays out pictures as a grid of labelled thumbnails and saves the grid as one PNG. The folder
 * variant lists the PNG files, decodes and shrinks each into a Thumb that owns its canvas, then
 * hands the list to the grid writer. That writer does no scaling, so pictures must already fit the
 * box when they reach it.
 */
#include "ContactSheet.h"

#include "ImageFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace assetgen {

bool ContactSheet::write(const std::vector<Thumb>& thumbs, const TextPainter& text,
                         const std::filesystem::path& path, Layout layout) {
    // The 32 extra pixels of height hold a 4 pixel top gap and the two text lines, placed 10 and
    // 22 below the box.
    const int box = layout.box, cols = layout.cols, cellW = box + 12, cellH = box + 32;
    // Rounds up: 15 thumbs in 14 columns give (15 + 13) / 14 = 2 rows. cols must not be zero.
    int rows = static_cast<int>((thumbs.size() + cols - 1) / cols);
    Canvas sheet(cols * cellW, std::max(1, rows) * cellH);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    TextStyle label;
    label.size = 10;
    label.top = label.bottom = hex(0xf0f0f0);
    TextStyle dims = label;
    dims.size = 9;
    dims.top = dims.bottom = hex(0x9aa0aa);
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        const Thumb& t = thumbs[i];
        double x0 = static_cast<double>(i % cols) * cellW + (cellW - box) / 2.0;
        double y0 = static_cast<double>(i / cols) * cellH + 4;
        // Checkerboard so transparency shows.
        for (int cy = 0; cy + 8 <= box; cy += 8)
            for (int cx = 0; cx + 8 <= box; cx += 8) {
                // cx and cy are multiples of 8, so the parity of their sum in tiles alternates the
                // shade.
                bool dark = ((cx + cy) / 8) % 2;
                cairo_set_source_rgb(cr, dark ? 0.62 : 0.78, dark ? 0.62 : 0.78, dark ? 0.64 : 0.8);
                cairo_rectangle(cr, x0 + cx, y0 + cy, 8, 8);
                cairo_fill(cr);
            }
        double px = x0 + (box - t.picture->width()) / 2.0, py = y0 + (box - t.picture->height()) / 2.0;
        sheet.drawCanvas(*t.picture, px, py);
        text.draw(sheet, t.name, x0 + box / 2.0, y0 + box + 10, label, cellW - 6);
        text.draw(sheet, std::to_string(t.width) + " x " + std::to_string(t.height), x0 + box / 2.0,
                  y0 + box + 22, dims, cellW - 6);
    }
    return ImageFile::savePng(sheet, path);
}

} // namespace assetgen

namespace assetgen {

bool ContactSheet::writeFolder(const std::filesystem::path& dir, const TextPainter& text,
                               const std::filesystem::path& path, int box) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened yields no entries instead of throwing here, which
    // ends in false below.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".png" && e.path().filename() != path.filename())
            files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the sheet's order stable.
    std::sort(files.begin(), files.end());
    std::vector<Thumb> thumbs;
    for (const auto& f : files) {
        cairo_surface_t* img = cairo_image_surface_create_from_png(f.string().c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // The 1.0 prevents enlarging: 512 x 256 in a box of 128 gives 0.25, hence 128 x 64.
            const double s = std::min({static_cast<double>(box) / w, static_cast<double>(box) / h, 1.0});
            Thumb t;
            t.name = f.stem().string();
            t.width = w;
            t.height = h;
            // Very thin pictures could truncate to 0 pixels, so each side is at least 1.
            t.picture = std::make_unique<Canvas>(std::max(1, static_cast<int>(w * s)),
                                                 std::max(1, static_cast<int>(h * s)));
            cairo_t* cr = t.picture->cr();
            cairo_save(cr);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            // The filter belongs to the current source pattern, so it must be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            thumbs.push_back(std::move(t));
        }
        cairo_surface_destroy(img);
    }
    if (thumbs.empty()) return false;
    return write(thumbs, text, path, Layout{box, 8});
}

} // namespace assetgen
