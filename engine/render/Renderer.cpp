/*
 * Records draws and clips as commands over shared vertex and index arrays, and decides only in
 * endFrame() what reaches the backend: the last frame again, the areas that differ, or the whole
 * frame. Triangles collect in verts_ and idx_ while texture and blend stay the same, and flush()
 * turns them into one command. Clip changes flush first, so command order is drawing order. The
 * finished frame is then kept in last_ for the next comparison. Between endFrame() and the next
 * beginFrame() be_ is null and draws are dropped.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {
namespace {

// `n` vertices alike, byte for byte (none are alike too, whatever the pointers).
bool sameVertices(const Vertex* a, const Vertex* b, std::size_t n) {
    // memcmp() must not get null pointers even for zero bytes, and an empty vector's data() may be
    // null.
    return n == 0 || std::memcmp(a, b, n * sizeof(Vertex)) == 0;
}

} // namespace

// Applies to what is recorded from now on; vertices already collected are in pixels and keep the
// old mapping.
void Renderer::setViewport(float scaleX, float scaleY, float pixelHeight) {
    sx_ = scaleX;
    sy_ = scaleY;
    ph_ = pixelHeight;
}

bool Renderer::Command::operator==(const Command& o) const {
    if (isClip != o.isClip) return false;
    // A command that removes the clip has no meaningful rectangle, so only its flag counts.
    if (isClip)
        return clipOff == o.clipOff && (clipOff || (clip.x == o.clip.x && clip.y == o.clip.y &&
                                                    clip.w == o.clip.w && clip.h == o.clip.h));
    return tex == o.tex && blend == o.blend && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
           firstIndex == o.firstIndex && indexCount == o.indexCount;
}

void Renderer::Frame::reset() {
    // clear() keeps the capacity, so the two frames that endFrame() swaps reuse their storage.
    commands.clear();
    vertices.clear();
    indices.clear();
}

bool Renderer::Frame::sameAs(const Frame& o) const {
    // Padding bytes would have unspecified values and could make equal vertices compare as
    // different.
    static_assert(sizeof(Vertex) == 4 * sizeof(float) + sizeof(Color4B), "vertices compare as bytes");
    return clear == o.clear && width == o.width && height == o.height && commands == o.commands &&
           indices == o.indices && vertices.size() == o.vertices.size() &&
           sameVertices(vertices.data(), o.vertices.data(), vertices.size());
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
    // The last batch becomes a command only here; without this it would be missing from the
    // comparison and the drawing.
    flush();
    if (be_) {
        // The areas do not overlap, so no pixel is counted twice. A partial redraw needs less than
        // half the frame: of 640 x 960 = 614400 pixels, at most 307199.
        long changed = 0;
        if (haveLast_ && changedAreas(frame_, last_, areas_))
            for (const PixelRect& r : areas_) changed += static_cast<long>(r.w) * r.h;
        if (haveLast_ && frame_.sameAs(last_) && be_->repeatLastFrame()) {
            ++repeated_;
        } else if (haveLast_ && changed * 2 < static_cast<long>(frame_.width) * frame_.height &&
                   be_->beginPartialFrame(frame_.clear, areas_.data(), static_cast<int>(areas_.size()))) {
            ++partial_;
            // Each area replays the command list with its clips cut to that area.
            for (const PixelRect& r : areas_) send(frame_, &r);
            be_->endFrame();
        } else {
            be_->beginFrame(frame_.clear);
            send(frame_, nullptr);
            be_->endFrame();
        }
        // Swapped even after a repeat or partial redraw: last_ must describe what the surface now
        // shows, and the old buffers go to the next frame.
        std::swap(frame_, last_);
        haveLast_ = true;
    }
    be_ = nullptr;
}

void Renderer::send(const Frame& f, const PixelRect* area) {
    // Inside a partial frame every clip is cut to the area being redrawn.
    auto clipTo = [area](const PixelRect* r) -> PixelRect {
        // A null `r` means no clip, which leaves the area itself. Area (100, 100, 50, 50) with
        // clip (120, 80, 100, 40) gives x 120 to 150 and y 100 to 120, so (120, 100, 30, 20).
        // Without overlap the size is zero and nothing is drawn.
        const int x0 = std::max(r ? r->x : area->x, area->x), y0 = std::max(r ? r->y : area->y, area->y);
        const int x1 = std::min(r ? r->x + r->w : area->x + area->w, area->x + area->w);
        const int y1 = std::min(r ? r->y + r->h : area->y + area->h, area->y + area->h);
        return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    PixelRect cut{0, 0, 0, 0};
    if (area) {
        cut = clipTo(nullptr);
        be_->setClipRect(&cut);
    } else {
        be_->setClipRect(nullptr);
    }
    // What an opaque picture over the whole area (a dialog's screen background) covers is not drawn:
    // the draws start at the last such picture drawn without a clip.
    const PixelRect whole = area ? *area : PixelRect{0, 0, f.width, f.height};
    std::size_t first = 0;
    bool clipped = false;
    for (std::size_t i = 0; i < f.commands.size(); ++i) {
        const Command& c = f.commands[i];
        if (c.isClip) {
            clipped = !c.clipOff;
            continue;
        }
        if (!clipped && be_->hidesArea(c.tex, f.vertices.data() + c.firstVertex, c.vertexCount,
                                       f.indices.data() + c.firstIndex, c.indexCount, c.blend, whole))
            first = i;
    }
    // Clip commands before `first` can be skipped: that draw was recorded without a clip, which is
    // the state set above.
    for (std::size_t i = first; i < f.commands.size(); ++i) {
        const Command& c = f.commands[i];
        if (c.isClip) {
            const PixelRect* r = c.clipOff ? nullptr : &c.clip;
            if (area) {
                cut = clipTo(r);
                r = &cut;
            }
            be_->setClipRect(r);
            continue;
        }
        // Indices count from the batch's own first vertex, so offsetting the pointers is enough.
        be_->drawTriangles(c.tex, f.vertices.data() + c.firstVertex, c.vertexCount,
                           f.indices.data() + c.firstIndex, c.indexCount, c.blend);
    }
}

// Fills `out` with at most four separate rectangles around what differs. Returns false when the
// size or clear colour changed, since then no pixel can be relied on to stay.
bool Renderer::changedAreas(const Frame& now, const Frame& before, std::vector<PixelRect>& out) {
    out.clear();
    if (now.width != before.width || now.height != before.height || !(now.clear == before.clear))
        return false;
    struct Box {
        int x0, y0, x1, y1;
        long area() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
        Box join(const Box& o) const {
            return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
        }
        // Strict comparisons: boxes that only share an edge, such as x 0 to 10 and 10 to 20, do
        // not meet.
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    std::vector<Box> boxes;
    // The pixels a draw may touch: its vertices' box, a pixel wider each way, within its clip.
    // `tri` null: all the draw's vertices; else the three of one triangle.
    auto add = [&](const Frame& f, const Command& c, const PixelRect* clip, const int* tri = nullptr) {
        float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
        for (int k = 0; k < (tri ? 3 : c.vertexCount); ++k) {
            const Vertex& v = f.vertices[static_cast<std::size_t>(c.firstVertex + (tri ? tri[k] : k))];
            bx0 = std::min(bx0, v.x), by0 = std::min(by0, v.y), bx1 = std::max(bx1, v.x),
            by1 = std::max(by1, v.y);
        }
        bx0 -= 1, by0 -= 1, bx1 += 1, by1 += 1;
        if (clip) {
            bx0 = std::max(bx0, static_cast<float>(clip->x)),
            by0 = std::max(by0, static_cast<float>(clip->y));
            bx1 = std::min(bx1, static_cast<float>(clip->x + clip->w));
            by1 = std::min(by1, static_cast<float>(clip->y + clip->h));
        }
        // Rounds outwards, then clamps to the surface: x from 10.4 to 20.2, widened to 9.4 and
        // 21.2, becomes 9 to 22. Boxes left empty, off the screen or clipped away, are dropped.
        const Box box{std::max(0, static_cast<int>(std::floor(bx0))),
                      std::max(0, static_cast<int>(std::floor(by0))),
                      std::min(now.width, static_cast<int>(std::ceil(bx1))),
                      std::min(now.height, static_cast<int>(std::ceil(by1)))};
        if (box.x0 < box.x1 && box.y0 < box.y1) boxes.push_back(box);
    };
    // The same texture, blend and triangles, the corners perhaps elsewhere.
    auto sameShape = [&](const Command& a, const Command& b) {
        // Counts are compared first, so that std::equal stays within the older frame's indices. As
        // indices are relative to their batch, a draw that merely sits elsewhere in the arrays
        // still matches.
        return a.tex == b.tex && a.blend == b.blend && a.vertexCount == b.vertexCount &&
               a.indexCount == b.indexCount &&
               std::equal(now.indices.begin() + a.firstIndex,
                          now.indices.begin() + a.firstIndex + a.indexCount,
                          before.indices.begin() + b.firstIndex);
    };
    auto sameDraw = [&](const Command& a, const Command& b) {
        return sameShape(a, b) &&
               sameVertices(now.vertices.data() + a.firstVertex, before.vertices.data() + b.firstVertex,
                            static_cast<std::size_t>(a.vertexCount));
    };
    auto sameClip = [](const PixelRect* a, const PixelRect* b) {
        return (!a && !b) || (a && b && a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
    };
    // Draws are compared in order, each with the clip in force: one that is the same in both frames,
    // under the same clip, leaves its pixels as they were unless a changed one touches them too.
    const PixelRect *clipNow = nullptr, *clipBefore = nullptr;
    // Commands are paired by position. Where one frame has more, the other side is null and the
    // extra draw is added whole; an inserted command shifts the pairs after it, which may enlarge
    // the areas.
    const std::size_t n = std::max(now.commands.size(), before.commands.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Command* a = i < now.commands.size() ? &now.commands[i] : nullptr;
        const Command* b = i < before.commands.size() ? &before.commands[i] : nullptr;
        if (a && a->isClip) clipNow = a->clipOff ? nullptr : &a->clip;
        if (b && b->isClip) clipBefore = b->clipOff ? nullptr : &b->clip;
        if (a && b && !a->isClip && !b->isClip && sameClip(clipNow, clipBefore)) {
            if (sameDraw(*a, *b)) continue;
            if (sameShape(*a, *b)) {
                // One batch of many sprites: only the triangles whose corners changed.
                for (int t = 0; t + 3 <= a->indexCount; t += 3) {
                    const int* tri = now.indices.data() + a->firstIndex + t;
                    bool moved = false;
                    // An index out of range counts as moved, and the short circuit keeps memcmp()
                    // from reading that vertex.
                    for (int k = 0; k < 3 && !moved; ++k)
                        moved =
                            tri[k] < 0 || tri[k] >= a->vertexCount ||
                            std::memcmp(&now.vertices[static_cast<std::size_t>(a->firstVertex + tri[k])],
                                        &before.vertices[static_cast<std::size_t>(b->firstVertex + tri[k])],
                                        sizeof(Vertex)) != 0;
                    if (!moved) continue;
                    // Such a triangle has no usable corners, so the boxes of both whole draws
                    // stand in for it.
                    if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= a->vertexCount ||
                        tri[1] >= a->vertexCount || tri[2] >= a->vertexCount) {
                        add(now, *a, clipNow);
                        add(before, *b, clipBefore);
                        break;
                    }
                    // Both places need redrawing: the new one shows the triangle, the old one what
                    // it had covered.
                    add(now, *a, clipNow, tri);
                    add(before, *b, clipBefore, tri);
                }
                continue;
            }
        }
        if (a && !a->isClip) add(now, *a, clipNow);
        if (b && !b->isClip) add(before, *b, clipBefore);
    }
    // Many changes (a board in play) make one box; otherwise overlapping boxes are joined, then the
    // pair whose join adds least, until a few are left.
    constexpr std::size_t kMaxAreas = 4, kMaxBoxes = 48;
    // The joining below compares all pairs again after each join, so its cost climbs steeply with
    // the number of boxes.
    if (boxes.size() > kMaxBoxes) {
        for (std::size_t i = 1; i < boxes.size(); ++i) boxes[0] = boxes[0].join(boxes[i]);
        boxes.resize(1);
    }
    // Starts over after each join, since the larger box may now meet one already passed. Every
    // join removes a box, so the loop ends, with no two boxes overlapping.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !joined; ++j) {
                // Pixels that the join would redraw needlessly. Two 10 x 10 boxes 10 apart in a
                // row give 300 - 100 - 100 = 100; edge to edge they give 0.
                const long extra = boxes[i].join(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (boxes[i].meets(boxes[j]) || (boxes.size() > kMaxAreas && extra <= 0)) {
                    boxes[i] = boxes[i].join(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        if (!joined && boxes.size() > kMaxAreas) {
            std::size_t bi = 0, bj = 1;
            // Here every pair costs more than 0, as cheaper ones were joined above, so -1 can mean
            // that none is chosen yet.
            long best = -1;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const long extra = boxes[i].join(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                    if (best < 0 || extra < best) best = extra, bi = i, bj = j;
                }
            boxes[bi] = boxes[bi].join(boxes[bj]);
            // bj is greater than bi, so erasing it leaves the joined box in place.
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
            joined = true;
        }
    }
    for (const Box& b : boxes) out.push_back(PixelRect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    return true;
}

Vertex Renderer::toVertex(const Point& p, float u, float v, Color4B c) const {
    // Flips y: with ph_ = 1920 and sy_ = 2, world y 100 becomes pixel y 1720.
    return Vertex{p.x * sx_, ph_ - p.y * sy_, u, v, c};
}

void Renderer::use(const Texture2D* tex, BlendMode blend) {
    TextureId id = tex ? tex->getId() : 0;
    // A batch has one texture and blend, so the triangles collected under the old pair are
    // recorded before the switch.
    if (id != tex_ || blend != blend_) {
        flush();
        tex_ = id;
        blend_ = blend;
    }
}

void Renderer::flush() {
    // An empty batch makes no command, so callers may flush at any time.
    if (!be_ || verts_.empty()) {
        verts_.clear();
        idx_.clear();
        return;
    }
    // The array sizes are read before the appends below, so they are the offsets at which this
    // batch begins.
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
    // Returning before use() keeps an invisible quad from splitting the current batch.
    if (!be_ || color.a == 0) return;
    use(tex, blend);
    if (tex && static_cast<long>(tex->getPixelsWide()) * tex->getPixelsHigh() >= Texture2D::kWatchedPixels) {
        // The parallelogram's area on the screen, in pixels, and in the picture, in its pixels.
        auto cross = [](float ax, float ay, float bx, float by) { return std::fabs(ax * by - ay * bx); };
        const float pixels = cross(corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                                   corners[2].x - corners[0].x, corners[2].y - corners[0].y) *
                             sx_ * sy_;
        // A 2048 x 1024 picture drawn whole onto 1024 x 512 pixels reports 2097152 texels for
        // 524288 pixels, four to one.
        const float texels =
            cross(uv[1][0] - uv[0][0], uv[1][1] - uv[0][1], uv[2][0] - uv[0][0], uv[2][1] - uv[0][1]) *
            static_cast<float>(tex->getPixelsWide()) * static_cast<float>(tex->getPixelsHigh());
        tex->noteDraw(texels, pixels);
    }
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back(toVertex(corners[i], uv[i][0], uv[i][1], color));
    // The triangles share the diagonal 1-2, so corner 3 must lie opposite corner 0; corners given
    // in ring order would draw a wrong shape.
    const int q[6] = {0, 1, 2, 2, 1, 3};
    for (int k : q) idx_.push_back(base + k);
}

void Renderer::drawTriangles(const Texture2D* tex, const std::vector<Point>& pts,
                             const std::vector<Point>& uvs, Color4B color, BlendMode blend) {
    if (!be_ || color.a == 0 || pts.size() < 3) return;
    use(tex, blend);
    int base = static_cast<int>(verts_.size());
    // Points that do not complete a triangle are left out: of 8, the first 6 are used.
    std::size_t n = pts.size() - pts.size() % 3;
    for (std::size_t i = 0; i < n; ++i) {
        // `uvs` may be shorter than `pts` or empty; points without an entry take a default Point.
        Point uv = i < uvs.size() ? uvs[i] : Point();
        verts_.push_back(toVertex(pts[i], uv.x, uv.y, color));
        idx_.push_back(base + static_cast<int>(i));
    }
}

void Renderer::pushClip(const Rect& worldRect) {
    // Triangles collected so far belong under the previous clip and must be recorded before it
    // changes.
    flush();
    Rect r = worldRect;
    // The stack holds intersections, so a nested clip never reaches beyond its parent and
    // popClip() needs only the entry beneath.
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
    // With nothing left on the stack, applyClip() records that the clip is removed.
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
    // Edges are rounded, not the width, so clips that share a world edge share a pixel edge too.
    // At scale 2, x 10.25 to 20.5 gives 21 to 41.
    int x0 = static_cast<int>(std::floor(r.getMinX() * sx_ + 0.5f));
    int x1 = static_cast<int>(std::floor(r.getMaxX() * sx_ + 0.5f));
    // The larger world y is the top edge: with ph_ = 1920 and sy_ = 2, y 100 to 200 gives rows
    // 1520 to 1720.
    int yTop = static_cast<int>(std::floor(ph_ - r.getMaxY() * sy_ + 0.5f));
    int yBot = static_cast<int>(std::floor(ph_ - r.getMinY() * sy_ + 0.5f));
    PixelRect pr{x0, yTop, std::max(0, x1 - x0), std::max(0, yBot - yTop)};
    frame_.commands.push_back(Command{true, false, pr, 0, BlendMode::Alpha, 0, 0, 0, 0});
}

} // namespace tw
