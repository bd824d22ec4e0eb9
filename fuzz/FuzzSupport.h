#pragma once
// What the fuzz targets share: a quiet log, a scratch folder for readers that take a file, and
// the engine set up headless where a reader needs pictures.

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzz {

/// A 4x4 PNG: the page picture beside fuzzed sheets and fonts.
inline constexpr uint8_t kPagePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26,
    0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x47, 0x0c, 0xc4, 0x71, 0x00, 0xae, 0x93, 0x0f, 0xf1, 0xd0, 0x5f, 0x23,
    0x9e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// Silences the diagnostic log (bad input logs a line per case).
inline void quiet() {
    tw::setLogToStderr(false);
    tw::setLogSink([](const std::string&) {});
}

/// A scratch folder of this process, ending in a slash; in memory where there is such a folder
/// (the save target syncs every write). Removed at exit.
inline const std::string& scratch() {
    static std::string dir = [] {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string t = std::string(base) + "/tw-fuzz-XXXXXX";
            if (mkdtemp(t.data())) return t + "/";
        }
        return std::string("./");
    }();
    // Registered after `dir` exists, so it runs before `dir` goes.
    static const bool removed = (std::atexit([] {
                                     std::error_code ec;
                                     if (dir != "./") std::filesystem::remove_all(dir, ec);
                                 }),
                                 true);
    (void)removed;
    return dir;
}

/// Writes the bytes to `name` in the scratch folder; the full path.
inline std::string putFile(const std::string& name, const uint8_t* data, std::size_t size) {
    std::string path = scratch() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

/// A headless host for the whole run (pictures, textures, the director). It goes before the
/// caches do at exit, so what they hold is released rather than reported as leaked.
inline tw::HeadlessHost& host() {
    static tw::HeadlessHost* h = [] {
        tw::TextureCache::instance();
        tw::SpriteFrameCache::instance();
        auto* made = new tw::HeadlessHost(64, 64);
        std::atexit([] {
            tw::SpriteFrameCache::instance().removeSpriteFrames();
            delete h;
        });
        return made;
    }();
    return *h;
}

/// Drops what one case left in the autorelease pool.
inline void drain() {
    tw::AutoreleasePool::instance().drain();
}

} // namespace fuzz
