#pragma once
// Picture decoding and encoding with SDL2_image: PNG and JPEG in, PNG (and JPEG) out.

#include "engine/render/RenderBackend.h"

#include <string>

namespace tw {

class SdlImageCodec : public ImageCodec {
public:
    /// Pictures larger than this on either side are refused before decoding (a small corrupt or
    /// hostile file can announce a huge size).
    static constexpr int kMaxSide = 8192;
    /// A JPEG of more scans than this is refused before decoding (a progressive picture has about
    /// ten; each scan costs a pass over the whole frame).
    static constexpr int kMaxJpegScans = 300;

    SdlImageCodec();
    /// Decodes PNG or JPEG bytes into RGBA; false with a log line on anything else or on damage.
    bool decode(const uint8_t* data, std::size_t len, Image& out) override;
    /// Writes `img` as a PNG file; false with a log line on failure.
    bool savePng(const Image& img, const char* path) override;
    /// Writes `img` as a JPEG file of the given quality (0..100, alpha dropped); false on failure.
    bool saveJpeg(const Image& img, const char* path, int quality);
    /// Reads the width and height from a PNG or JPEG header without decoding; false when absent.
    static bool peekSize(const uint8_t* data, std::size_t len, int& width, int& height);
};

/// Installs the SDL2_image codec as backends().images (the window and headless hosts call this).
SdlImageCodec* installSdlImageCodec();
/// Uninstalls it (if it is still the installed one).
void uninstallSdlImageCodec();

} // namespace tw
