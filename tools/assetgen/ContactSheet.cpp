#include "ContactSheet.h"

#include "ImageFile.h"

#include <algorithm>

namespace assetgen {

bool ContactSheet::write(const std::vector<Thumb>& thumbs, const TextPainter& text,
                         const std::filesystem::path& path) {
    const int cellW = 140, cellH = 160, cols = 14, box = 128;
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
        for (int cy = 0; cy < box; cy += 8)
            for (int cx = 0; cx < box; cx += 8) {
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
