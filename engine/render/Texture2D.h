#pragma once
// A picture uploaded to the render backend. Lifetime: owned by whoever retains it (the texture
// cache, sprites, sprite frames); the backend texture goes with the last owner.

#include "engine/base/Ref.h"
#include "engine/render/RenderBackend.h"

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

private:
    template <class U, class... A> friend U* createWith(A&&...);
    Texture2D() = default;
    bool init(Image img, bool linearFilter);
    TextureId id_ = 0;
    int width_ = 0, height_ = 0;
    bool linear_ = true;
};

} // namespace tw
