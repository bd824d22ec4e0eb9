#pragma once
// The backend services the engine core uses, installed by the SDL or headless host at start.
// Each pointer is owned by the host that installed it and stays valid until it uninstalls them.

namespace tw {

class RenderBackend;
class ImageCodec;
class TextRasterizer;
class AudioBackend;

struct Backends {
    RenderBackend* render = nullptr;
    ImageCodec* images = nullptr;
    TextRasterizer* text = nullptr;
    AudioBackend* audio = nullptr;
};

/// The process-wide set of installed backends.
Backends& backends();

} // namespace tw
