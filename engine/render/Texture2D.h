#pragma once
// A picture uploaded to the render backend. Lifetime: owned by whoever retains it (the texture
// cache, sprites, sprite frames); the backend texture goes with the last owner.

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

#include <string>
#include <utility>

namespace tw {

class Texture2D : public Ref {
public:
    /// Uploads `img` through the installed render backend; nullptr when there is none or it fails.
    /// An image passed with std::move is handed to the backend instead of copied.
    static Texture2D* createWithImage(Image img, bool linearFilter = true);
    ~Texture2D() override;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    TextureId getId() const { return id_; }
    /// Linear (smooth) or nearest (crisp) sampling.
    void setLinearFilter(bool linear);
    bool isLinearFilter() const { return linear_; }
    /// The file the picture came from, for its log lines.
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    /// Pictures of at least this many pixels are watched for being far larger than they are drawn.
    static constexpr long kWatchedPixels = 1024L * 1024L;
    /// A watched picture never drawn larger than this share of its pixels is said in one line when
    /// it goes: a copy a quarter its size a side would look the same.
    static constexpr float kOversizeShare = 1.f / 16.f;
    /// Counts a draw of `texels` of the picture's pixels onto `pixels` of the screen (the renderer).
    void noteDraw(float texels, float pixels) const;
    /// The most screen pixels a draw gave each of the picture's pixels (0 before its first draw).
    float largestDrawnShare() const { return drawnShare_; }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    Texture2D() = default;
    bool init(Image img, bool linearFilter);
    TextureId id_ = 0;
    int width_ = 0, height_ = 0;
    bool linear_ = true;
    std::string name_;
    mutable float drawnShare_ = 0;
};

} // namespace tw
