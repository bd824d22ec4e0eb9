#include "engine/render/Renderer.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

void Renderer::setViewport(float scaleX, float scaleY, float pixelHeight) {
    sx_ = scaleX;
    sy_ = scaleY;
    ph_ = pixelHeight;
}

bool Renderer::Command::operator==(const Command& o) const {
    if (isClip != o.isClip) return false;
    if (isClip)
        return clipOff == o.clipOff && (clipOff || (clip.x == o.clip.x && clip.y == o.clip.y &&
                                                    clip.w == o.clip.w && clip.h == o.clip.h));
    return tex == o.tex && blend == o.blend && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
           firstIndex == o.firstIndex && indexCount == o.indexCount;
}

void Renderer::Frame::reset() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

bool Renderer::Frame::sameAs(const Frame& o) const {
    static_assert(sizeof(Vertex) == 4 * sizeof(float) + sizeof(Color4B), "vertices compare as bytes");
    return clear == o.clear && width == o.width && height == o.height && commands == o.commands &&
           indices == o.indices && vertices.size() == o.vertices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0;
}

void Renderer::beginFrame(RenderBackend* backend, Color4B clear) {
    be_ = backend;
    drawCalls_ = 0;
    clips_.clear();
    verts_.clear();
    idx_.clear();
    frame_.reset();
    frame_.clear = clear;
    frame_.width = be_ ? be_->pixelWidth() : 0;
    frame_.height = be_ ? be_->pixelHeight() : 0;
}

void Renderer::endFrame() {
    flush();
    if (be_) {
        if (haveLast_ && frame_.sameAs(last_) && be_->repeatLastFrame()) {
            ++repeated_;
        } else {
            send(frame_);
        }
        std::swap(frame_, last_);
        haveLast_ = true;
    }
    be_ = nullptr;
}

void Renderer::send(const Frame& f) {
    be_->setClipRect(nullptr);
    be_->beginFrame(f.clear);
    for (const Command& c : f.commands) {
        if (c.isClip) {
            be_->setClipRect(c.clipOff ? nullptr : &c.clip);
            continue;
        }
        be_->drawTriangles(c.tex, f.vertices.data() + c.firstVertex, c.vertexCount,
                           f.indices.data() + c.firstIndex, c.indexCount, c.blend);
    }
    be_->endFrame();
}

Vertex Renderer::toVertex(const Point& p, float u, float v, Color4B c) const {
    return Vertex{p.x * sx_, ph_ - p.y * sy_, u, v, c};
}

void Renderer::use(const Texture2D* tex, BlendMode blend) {
    TextureId id = tex ? tex->getId() : 0;
    if (id != tex_ || blend != blend_) {
        flush();
        tex_ = id;
        blend_ = blend;
    }
}

void Renderer::flush() {
    if (!be_ || verts_.empty()) {
        verts_.clear();
        idx_.clear();
        return;
    }
    frame_.commands.push_back(
        Command{false, false, PixelRect{0, 0, 0, 0}, tex_, blend_, static_cast<int>(frame_.vertices.size()),
                static_cast<int>(verts_.size()), static_cast<int>(frame_.indices.size()),
                static_cast<int>(idx_.size())});
    frame_.vertices.insert(frame_.vertices.end(), verts_.begin(), verts_.end());
    frame_.indices.insert(frame_.indices.end(), idx_.begin(), idx_.end());
    ++drawCalls_;
    verts_.clear();
    idx_.clear();
}

void Renderer::drawQuad(const Texture2D* tex, const Point corners[4], const float uv[4][2], Color4B color,
                        BlendMode blend) {
    if (!be_ || color.a == 0) return;
    use(tex, blend);
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back(toVertex(corners[i], uv[i][0], uv[i][1], color));
    const int q[6] = {0, 1, 2, 2, 1, 3};
    for (int k : q) idx_.push_back(base + k);
}

void Renderer::drawTriangles(const Texture2D* tex, const std::vector<Point>& pts,
                             const std::vector<Point>& uvs, Color4B color, BlendMode blend) {
    if (!be_ || color.a == 0 || pts.size() < 3) return;
    use(tex, blend);
    int base = static_cast<int>(verts_.size());
    std::size_t n = pts.size() - pts.size() % 3;
    for (std::size_t i = 0; i < n; ++i) {
        Point uv = i < uvs.size() ? uvs[i] : Point();
        verts_.push_back(toVertex(pts[i], uv.x, uv.y, color));
        idx_.push_back(base + static_cast<int>(i));
    }
}

void Renderer::pushClip(const Rect& worldRect) {
    flush();
    Rect r = worldRect;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.getMinX(), o.getMinX()), y0 = std::max(r.getMinY(), o.getMinY());
        float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (!be_) return;
    if (clips_.empty()) {
        frame_.commands.push_back(
            Command{true, true, PixelRect{0, 0, 0, 0}, 0, BlendMode::Alpha, 0, 0, 0, 0});
        return;
    }
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::floor(r.getMinX() * sx_ + 0.5f));
    int x1 = static_cast<int>(std::floor(r.getMaxX() * sx_ + 0.5f));
    int yTop = static_cast<int>(std::floor(ph_ - r.getMaxY() * sy_ + 0.5f));
    int yBot = static_cast<int>(std::floor(ph_ - r.getMinY() * sy_ + 0.5f));
    PixelRect pr{x0, yTop, std::max(0, x1 - x0), std::max(0, yBot - yTop)};
    frame_.commands.push_back(Command{true, false, pr, 0, BlendMode::Alpha, 0, 0, 0, 0});
}

} // namespace tw
