#pragma once
// The backend services the engine core uses. Every backend folder under engine/backend/ fills its
// slot through an installX()/uninstallX() pair, which a host calls around its run; a test may put
// a fake of its own in a slot and put back what was there. A raw pointer is owned by whoever put
// it there and stays valid until it is taken out again.

#include <memory>

namespace tw {

class RenderBackend;
class ImageCodec;
class TextRasterizer;
class AudioBackend;
class HttpTransport;

struct Backends {
    RenderBackend* render = nullptr;
    ImageCodec* images = nullptr;
    TextRasterizer* text = nullptr;
    AudioBackend* audio = nullptr;
    /// Requests sent from now on use it; null: every request fails with "no transport". Shared,
    /// because a transfer on the HTTP client's worker keeps its transport past an uninstall.
    std::shared_ptr<HttpTransport> http;
};

/// The process-wide set of installed backends.
Backends& backends();

} // namespace tw
