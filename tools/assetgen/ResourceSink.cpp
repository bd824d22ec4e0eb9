/*
 * Writes generated pictures, texts and sounds to disk and records their names, with a thumbnail
 * for each picture. Sheet frames are the exception: they wait in memory, grouped by sheet, until
 * writeSheets packs them, so that call must follow the last frame. The finished atlases then pass
 * through the same png and text methods as other resources. A failed write clears a shared flag
 * that nothing sets again, and the work goes on.
 */
#include "ResourceSink.h"

#include "ImageFile.h"
#include "SheetPacker.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace assetgen {

ResourceSink::ResourceSink(std::filesystem::path rawDir, std::filesystem::path wavDir)
    : rawDir_(std::move(rawDir)), wavDir_(std::move(wavDir)) {}

void ResourceSink::remember(const std::string& name, const Canvas& c) {
    Thumb t;
    t.name = name;
    t.width = c.width();
    t.height = c.height();
    // The smallest factor fits both sides into 128 and enlarges at most twice: 512x256 gives 0.25
    // and a 128x64 thumbnail, 32x32 gives 64x64.
    double s = std::min({128.0 / c.width(), 128.0 / c.height(), 2.0});
    // A very flat picture would otherwise round to zero: 2000x4 scales by 0.064, which makes the
    // height 0.256.
    int w = std::max(1, static_cast<int>(c.width() * s)), h = std::max(1, static_cast<int>(c.height() * s));
    t.picture = std::make_unique<Canvas>(w, h);
    t.picture->drawCanvas(c, 0, 0, s);
    thumbs_.push_back(std::move(t));
}

void ResourceSink::png(const std::string& name, const Canvas& c) {
    if (files_.count(name)) std::fprintf(stderr, "assetgen: %s written twice\n", name.c_str());
    // The save stands before the && so that it still runs after an earlier failure.
    ok_ = ImageFile::savePng(c, rawDir_ / name) && ok_;
    files_.insert(name);
    remember(name, c);
}

void ResourceSink::jpg(const std::string& name, const Canvas& c, int quality) {
    ok_ = ImageFile::saveJpeg(c, rawDir_ / name, quality) && ok_;
    files_.insert(name);
    remember(name, c);
}

void ResourceSink::frame(const std::string& sheet, const std::string& name, Canvas&& c) {
    if (frames_.count(name)) std::fprintf(stderr, "assetgen: frame %s made twice\n", name.c_str());
    frames_.insert(name);
    // Must come before the move below, which takes the picture out of c.
    remember(name, c);
    sheets_[sheet].push_back({name, std::make_unique<Canvas>(std::move(c))});
}

void ResourceSink::both(const std::string& sheet, const std::string& name, Canvas&& c) {
    // Saves directly instead of calling png, because frame already makes the thumbnail and would
    // add a second one.
    ok_ = ImageFile::savePng(c, rawDir_ / name) && ok_;
    files_.insert(name);
    frame(sheet, name, std::move(c));
}

void ResourceSink::text(const std::string& name, const std::string& content) {
    std::error_code ec;
    // The error code is not checked because a missing folder makes the open below fail, and the
    // stream test reports that.
    std::filesystem::create_directories((rawDir_ / name).parent_path(), ec);
    std::ofstream out(rawDir_ / name, std::ios::binary);
    out << content;
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", name.c_str());
        ok_ = false;
    }
    files_.insert(name);
}

void ResourceSink::sound(const std::string& name, const std::vector<float>& samples, int rate) {
    std::filesystem::path p(name);
    if (p.extension() == ".wav") {
        ok_ = WavFile::write(rawDir_ / name, samples, rate) && ok_;
    } else {
        // The build encodes every WAV of the side folder into the .mp3 name of the same stem.
        ok_ = WavFile::write(wavDir_ / p.replace_extension(".wav"), samples, rate) && ok_;
    }
    // Records the name asked for: "pop.mp3" is listed as such, though the file written is pop.wav
    // in the side folder.
    files_.insert(name);
}

void ResourceSink::copy(const std::string& name, const std::filesystem::path& from) {
    std::error_code ec;
    std::filesystem::create_directories((rawDir_ / name).parent_path(), ec);
    std::filesystem::copy_file(from, rawDir_ / name, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", from.c_str(), name.c_str(),
                     ec.message().c_str());
        ok_ = false;
        // Unlike the other writers, a failed copy leaves its name out of the set.
        return;
    }
    files_.insert(name);
}

void ResourceSink::writeSheets() {
    for (auto& [sheet, frames] : sheets_) {
        std::vector<PackItem> items;
        for (const auto& f : frames) items.push_back({f.name, f.picture->width(), f.picture->height(), 0, 0});
        int w = 0, h = 0;
        if (!SheetPacker::pack(items, w, h)) {
            std::fprintf(stderr, "assetgen: sheet %s does not fit\n", sheet.c_str());
            ok_ = false;
            continue;
        }
        Canvas atlas(w, h);
        // Packing sets positions but keeps the items in order, so index i means the same picture
        // in both lists.
        for (std::size_t i = 0; i < items.size(); ++i) {
            cairo_t* cr = atlas.cr();
            cairo_save(cr);
            // Copies colour and alpha as they are instead of blending. The rectangle limits the
            // copy to this frame's area; painting the whole atlas this way would erase the frames
            // placed before.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, frames[i].picture->surface(), items[i].x, items[i].y);
            cairo_rectangle(cr, items[i].x, items[i].y, items[i].w, items[i].h);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        png(sheet + ".png", atlas);
        text(sheet + ".plist", SheetPacker::plist(items, sheet + ".png", w, h));
    }
}

} // namespace assetgen
