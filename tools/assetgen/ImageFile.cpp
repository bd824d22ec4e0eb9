/*
 * Creates the target folder and then encodes a finished canvas into it, as a lossless PNG through
 * cairo or as a lossy JPEG through libjpeg. The two functions share no state. The JPEG path reads
 * cairo's pixel memory itself, one row at a time, and repacks each 32-bit pixel into three bytes.
 */
#include "ImageFile.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace assetgen {

bool ImageFile::savePng(const Canvas& c, const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code overload a folder that cannot be created does not throw; it shows up as
    // the failed write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    cairo_surface_flush(c.surface());
    if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool ImageFile::saveJpeg(const Canvas& c, const std::filesystem::path& path, int quality) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(c.width());
    cinfo.image_height = static_cast<JDIMENSION>(c.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Drawing that cairo still holds back must reach the pixel memory before that memory is read
    // directly.
    cairo_surface_flush(c.surface());
    const uint8_t* d = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    std::vector<uint8_t> row(static_cast<std::size_t>(c.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The stride counts bytes, so it is applied before the cast; next_scanline moves on with
        // each row written and ends the loop.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(d + static_cast<std::size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < c.width(); ++x) {
            // Premultiplied colour over black is the colour bytes themselves.
            row[x * 3 + 0] = static_cast<uint8_t>((src[x] >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<uint8_t>((src[x] >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<uint8_t>(src[x] & 0xff);
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return true;
}

} // namespace assetgen
