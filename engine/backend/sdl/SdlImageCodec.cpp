#include "engine/backend/sdl/SdlImageCodec.h"

#include "engine/base/Log.h"
#include "engine/platform/BackendSlot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace tw {
namespace {

// Each byte is widened to unsigned before the shift, because shifting a byte of 0x80 or more by 24
// would not fit a signed int.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t be16(const uint8_t* p) {
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(const uint8_t* d, std::size_t n) {
    // The length is tested first so that memcmp stays inside the buffer.
    return n >= 8 && std::memcmp(d, kPngSignature, 8) == 0;
}
bool isJpeg(const uint8_t* d, std::size_t n) {
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// Every chunk of a PNG lies inside the buffer, up to and including IEND. The decoder trusts chunk
// lengths: one that runs past the end makes it read on (and warn) for ever.
bool pngChunksWhole(const uint8_t* d, std::size_t n) {
    std::size_t i = 8;
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of checksum. The walk
    // starts at 8, just after the signature.
    while (i + 12 <= n) {
        const uint32_t len = be32(d + i);
        // The loop condition guarantees that n - i - 12 does not go below zero, and comparing this
        // way avoids an addition that could overflow.
        if (len > 0x7FFFFFFFu || len > n - i - 12) return false;
        if (std::memcmp(d + i + 4, "IEND", 4) == 0) return true;
        // A header chunk at 8 with 13 data bytes leads to 8 + 12 + 13 = 33 for the next one.
        i += 12 + static_cast<std::size_t>(len);
    }
    return false;
}

// The number of scans (start-of-scan markers) of a JPEG, counting no further than `limit` + 1. The
// decoder works through every scan of a progressive picture over the whole frame: twenty thousand
// empty scans kept it busy for over a minute.
int jpegScans(const uint8_t* d, std::size_t n, int limit) {
    int scans = 0;
    std::size_t i = 2;
    while (i + 1 < n && scans <= limit) {
        if (d[i] != 0xFF) {
            ++i; // entropy-coded data of a scan
            continue;
        }
        const uint8_t m = d[i + 1];
        if (m == 0x00 || m == 0xFF || (m >= 0xD0 && m <= 0xD7)) { // stuffed byte, fill, restart
            i += (m == 0xFF) ? 1 : 2;
            continue;
        }
        if (m == 0xD9) break; // end of image
        i += 2;
        if (m == 0x01 || m == 0xD8) continue;
        if (i + 2 > n) break;
        if (m == 0xDA) ++scans;
        i += be16(d + i); // the segment; a scan's data follows its header
    }
    return scans;
}

// Wraps an image's bytes as a surface (no copy); the image must outlive it.
SDL_Surface* surfaceOver(const Image& img) {
    // The byte count must match the size exactly, since SDL will read height rows of width * 4
    // bytes. The cast makes the product run in size_t and not in int.
    if (img.empty() || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4)
        return nullptr;
    // The cast drops const because SDL takes a writable pointer; the callers here just read the
    // pixels. Freeing the surface leaves them alone.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                              32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
}

} // namespace

SdlImageCodec::SdlImageCodec() {
    // IMG_Init does not count its calls; the codecs stay loaded for the life of the process.
    static bool initialised = false;
    if (!initialised) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        initialised = true;
    }
}

// width and height are written just before a true return, so they keep their old values on
// failure.
bool SdlImageCodec::peekSize(const uint8_t* d, std::size_t n, int& width, int& height) {
    if (!d) return false;
    if (isPng(d, n)) {
        // The header chunk must come first: 8 bytes of signature and 4 of length put its type at
        // 12, the width at 16 and the height at 20.
        if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
        uint32_t w = be32(d + 16), h = be32(d + 20);
        if (w > INT_MAX || h > INT_MAX) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (isJpeg(d, n)) {
        // Walk the marker segments up to the first start-of-frame, which holds the size.
        std::size_t i = 2;
        while (i + 1 < n) {
            if (d[i] != 0xFF) return false;
            while (i < n && d[i] == 0xFF) ++i;
            if (i >= n) return false;
            uint8_t m = d[i++];
            // Restart markers and start of image have no length field, so the walk goes straight
            // on to the next marker.
            if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue; // markers without a segment
            if (m == 0xD9 || m == 0xDA) return false;            // end of image or scan before a frame
            if (i + 2 > n) return false;
            uint32_t segLen = be16(d + i);
            // The length counts its own two bytes. A smaller value is malformed, and zero would
            // leave i where it is.
            if (segLen < 2) return false;
            // C4, C8 and CC lie within the frame range but are not frame headers, so they are
            // skipped like other segments.
            bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                // From i come 2 bytes of length, 1 of precision, 2 of height and 2 of width: 7
                // bytes, with the height at 3 and the width at 5.
                if (i + 7 > n) return false;
                height = static_cast<int>(be16(d + i + 3));
                width = static_cast<int>(be16(d + i + 5));
                return true;
            }
            i += segLen;
        }
        return false;
    }
    return false;
}

bool SdlImageCodec::decode(const uint8_t* data, std::size_t len, Image& out) {
    if (!data || len == 0 || len > static_cast<std::size_t>(INT_MAX)) {
        logLine("image: no picture data (%zu bytes)", len);
        return false;
    }
    const char* type = isPng(data, len) ? "PNG" : isJpeg(data, len) ? "JPG" : nullptr;
    if (!type) {
        logLine("image: not a PNG or JPEG picture (%zu bytes)", len);
        return false;
    }
    int w = 0, h = 0;
    if (!peekSize(data, len, w, h)) {
        logLine("image: corrupt %s header", type);
        return false;
    }
    if (isPng(data, len) && !pngChunksWhole(data, len)) {
        logLine("image: PNG chunks run past the end of the data");
        return false;
    }
    if (isJpeg(data, len) && jpegScans(data, len, kMaxJpegScans) > kMaxJpegScans) {
        logLine("image: JPG with more than %d scans refused", kMaxJpegScans);
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        logLine("image: %s of %dx%d refused (at most %d a side)", type, w, h, kMaxSide);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(len));
    if (!rw) {
        logLine("image: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded) {
        logLine("image: cannot decode %s picture: %s", type, IMG_GetError());
        return false;
    }
    // Colour keys of palette pictures become alpha here.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logLine("image: cannot convert %s picture: %s", type, SDL_GetError());
        return false;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    img.rgba.resize(row * img.height);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[row * y], src + static_cast<std::size_t>(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

bool SdlImageCodec::savePng(const Image& img, const char* path) {
    SDL_Surface* s = surfaceOver(img);
    // The surface can exist when the path is null, which is why this branch still frees it.
    if (!s || !path) {
        logLine("image: cannot save a malformed %dx%d picture", img.width, img.height);
        if (s) SDL_FreeSurface(s);
        return false;
    }
    int rc = IMG_SavePNG(s, path);
    SDL_FreeSurface(s);
    if (rc != 0) {
        logLine("image: cannot write %s: %s", path, IMG_GetError());
        return false;
    }
    return true;
}

// Same checks and borrowing as savePng(); quality is handed to the library unchanged.
bool SdlImageCodec::saveJpeg(const Image& img, const char* path, int quality) {
    SDL_Surface* s = surfaceOver(img);
    if (!s || !path) {
        logLine("image: cannot save a malformed %dx%d picture", img.width, img.height);
        if (s) SDL_FreeSurface(s);
        return false;
    }
    int rc = IMG_SaveJPG(s, path, quality);
    SDL_FreeSurface(s);
    if (rc != 0) {
        logLine("image: cannot write %s: %s", path, IMG_GetError());
        return false;
    }
    return true;
}

namespace {
BackendSlot<SdlImageCodec, ImageCodec*>& slot() {
    static BackendSlot<SdlImageCodec, ImageCodec*> s(&Backends::images);
    return s;
}
} // namespace

SdlImageCodec* installSdlImageCodec() {
    return slot().install();
}

void uninstallSdlImageCodec() {
    slot().uninstall();
}

} // namespace tw
