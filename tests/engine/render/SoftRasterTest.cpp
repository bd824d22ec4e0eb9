// The engine's software drawing loops: what a fade, a tint, "add", a clip and a turned quad do to
// the pixels of a memory target.

#include "engine/render/SoftRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tw;

namespace {

struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    SoftRaster r;
    Canvas(int width, int height, Color4B fill)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4) {
        r.setTarget(SoftTarget{px.data(), w, h, w * 4});
        r.clear(fill);
        r.finishFrame();
    }
    Color4B at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }
};

std::vector<uint8_t> solid(int w, int h, Color4B c) {
    std::vector<uint8_t> t(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < t.size(); i += 4) t[i] = c.r, t[i + 1] = c.g, t[i + 2] = c.b, t[i + 3] = c.a;
    return t;
}

// SDL's software renderer's "blend" of one channel with straight alpha.
int blendOf(int s, int d, int a) {
    return s * a / 255 + (255 - a) * d / 255;
}

} // namespace

TEST(SoftRasterTest, FadesTintsAndAddsLikeSdlsSoftwareRenderer) {
    struct Case {
        const char* what;
        Color4B texel, mod;
        BlendMode mode;
        Color4B want; // over a (40, 80, 120, 255) background
    } cases[] = {
        {"opaque copy", {200, 100, 50, 255}, {255, 255, 255, 255}, BlendMode::Alpha, {200, 100, 50, 255}},
        {"half faded",
         {200, 100, 50, 255},
         {255, 255, 255, 128},
         BlendMode::Alpha,
         {uint8_t(blendOf(200, 40, 128)), uint8_t(blendOf(100, 80, 128)), uint8_t(blendOf(50, 120, 128)),
          255}},
        {"tinted", {200, 100, 50, 255}, {128, 255, 0, 255}, BlendMode::Alpha, {200 * 128 / 255, 100, 0, 255}},
        {"semi-transparent texel",
         {255, 0, 0, 64},
         {255, 255, 255, 255},
         BlendMode::Alpha,
         {uint8_t(blendOf(255, 40, 64)), uint8_t(blendOf(0, 80, 64)), uint8_t(blendOf(0, 120, 64)), 255}},
        {"added", {100, 200, 10, 255}, {255, 255, 255, 255}, BlendMode::Additive, {140, 255, 130, 255}},
        {"added at half",
         {100, 200, 10, 128},
         {255, 255, 255, 255},
         BlendMode::Additive,
         {40 + 100 * 128 / 255, 80 + 200 * 128 / 255, 120 + 10 * 128 / 255, 255}},
        {"clear texel", {255, 255, 255, 0}, {255, 255, 255, 255}, BlendMode::Alpha, {40, 80, 120, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas cv(16, 16, {40, 80, 120, 255});
        const auto tex = solid(8, 8, c.texel);
        cv.r.copyRect(SoftTexture{tex.data(), 8, 8, true, false}, 0, 0, 8, 8, 2, 2, 10, 10, false, false,
                      c.mod, c.mode);
        const Color4B got = cv.at(5, 5);
        EXPECT_NEAR(got.r, c.want.r, 1);
        EXPECT_NEAR(got.g, c.want.g, 1);
        EXPECT_NEAR(got.b, c.want.b, 1);
        EXPECT_EQ(got.a, c.want.a);
        EXPECT_EQ(cv.at(1, 1), (Color4B{40, 80, 120, 255})) << "outside the quad";
        // A blended fill of the same colour and opacity gives the same pixel as the faded copy.
        if (c.mode == BlendMode::Alpha && c.texel.a == 255 && c.mod.r == 255 && c.mod.g == 255) {
            Canvas fill(16, 16, {40, 80, 120, 255});
            fill.r.fillRect(2, 2, 10, 10, Color4B{c.texel.r, c.texel.g, c.texel.b, c.mod.a},
                            BlendMode::Alpha);
            EXPECT_EQ(fill.at(5, 5), got);
        }
    }
}

// A semi-transparent square turned by 30 degrees, as two triangles: every pixel inside is blended
// exactly once (no seam along the shared diagonal), the area is the square's, and the clip holds.
TEST(SoftRasterTest, ATurnedQuadBlendsEachPixelOnceAndKeepsItsArea) {
    const Color4B bg{0, 0, 0, 255}, half{255, 255, 255, 128};
    Canvas cv(64, 64, bg);
    const float c = 32, s = 20, a = 30.f * 3.14159265f / 180.f;
    Vertex v[4];
    const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const float x = corner[i][0] * s, y = corner[i][1] * s;
        v[i] = Vertex{c + x * std::cos(a) - y * std::sin(a), c + x * std::sin(a) + y * std::cos(a),
                      (corner[i][0] + 1) / 2, (corner[i][1] + 1) / 2, half};
    }
    cv.r.drawTriangle(nullptr, v[0], v[1], v[2], BlendMode::Alpha);
    cv.r.drawTriangle(nullptr, v[2], v[1], v[3], BlendMode::Alpha);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color4B p = cv.at(x, y);
            if (p.r == 0) continue;
            ++covered;
            ASSERT_EQ(p.r, 128) << "pixel " << x << "," << y << " blended "
                                << (p.r > 128 ? "twice" : "oddly");
        }
    EXPECT_NEAR(covered, 40 * 40, 40 * 4); // the square's area, give or take its edge pixels

    // The same square textured (opaque texels) and clipped to the left half.
    Canvas clipped(64, 64, bg);
    const PixelRect left{0, 0, 32, 64};
    clipped.r.setClip(&left);
    const auto tex = solid(4, 4, {10, 200, 30, 255});
    const SoftTexture t{tex.data(), 4, 4, false, true};
    for (Vertex& x : v) x.color = Color4B{255, 255, 255, 255};
    clipped.r.drawTriangle(&t, v[0], v[1], v[2], BlendMode::Alpha);
    clipped.r.drawTriangle(&t, v[2], v[1], v[3], BlendMode::Alpha);
    EXPECT_EQ(clipped.at(28, 32), (Color4B{10, 200, 30, 255}));
    EXPECT_EQ(clipped.at(36, 32), bg) << "right of the clip";
}

// Scaled copies: nearest texels for crisp textures, a smooth blend for linear ones; mirrored flips.
TEST(SoftRasterTest, ScaledAndFlippedCopies) {
    // A 2x1 texture: red | blue, drawn 8 pixels wide.
    const std::vector<uint8_t> tex = {255, 0, 0, 255, 0, 0, 255, 255};
    Canvas crisp(8, 1, {0, 0, 0, 255}), smooth(8, 1, {0, 0, 0, 255}), flipped(8, 1, {0, 0, 0, 255});
    const Color4B white{255, 255, 255, 255};
    crisp.r.copyRect(SoftTexture{tex.data(), 2, 1, false, true}, 0, 0, 2, 1, 0, 0, 8, 1, false, false, white,
                     BlendMode::Alpha);
    smooth.r.copyRect(SoftTexture{tex.data(), 2, 1, true, true}, 0, 0, 2, 1, 0, 0, 8, 1, false, false, white,
                      BlendMode::Alpha);
    flipped.r.copyRect(SoftTexture{tex.data(), 2, 1, false, true}, 0, 0, 2, 1, 0, 0, 8, 1, true, false, white,
                       BlendMode::Alpha);
    EXPECT_EQ(crisp.at(3, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(crisp.at(4, 0), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(smooth.at(0, 0), (Color4B{255, 0, 0, 255})) << "edges keep their texel";
    EXPECT_GT(smooth.at(3, 0).r, smooth.at(4, 0).r);
    EXPECT_GT(smooth.at(3, 0).b, 0) << "blended towards the neighbour";
    EXPECT_EQ(flipped.at(0, 0), (Color4B{0, 0, 255, 255}));
}

// A picture drawn at one scale in frame after frame is kept scaled from its second frame on (only
// the part on the target, whatever the clip), and draws the same pixels as scaling it afresh, clipped or not,
// tinted or not; a scale that changes every frame keeps nothing, and a destroyed texture's copies go.
TEST(SoftRasterTest, KeptScaledCopiesDrawWhatScalingDoes) {
    std::vector<uint8_t> tex(static_cast<std::size_t>(13) * 7 * 4);
    for (std::size_t i = 0; i < tex.size(); ++i)
        tex[i] = static_cast<uint8_t>(i * 37 + (i % 4 == 3 ? 90 : 0));
    const PixelRect clip{5, 3, 30, 40};
    struct Case {
        const char* what;
        bool linear, flipX, clipped;
        Color4B c;
        std::size_t keptPixels;
    } cases[] = {
        {"smooth", true, false, false, {255, 255, 255, 255}, 43 * 27},
        {"crisp, mirrored", false, true, false, {255, 255, 255, 255}, 43 * 27},
        {"smooth, clipped, faded", true, false, true, {200, 255, 100, 128}, 43 * 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SoftTexture kept{tex.data(), 13, 7, c.linear, false, 42};
        SoftTexture fresh = kept;
        fresh.id = 0;
        Canvas a(48, 48, {9, 9, 9, 255}), b(48, 48, {9, 9, 9, 255});
        for (int frame = 0; frame < 3; ++frame) {
            a.r.nextFrame();
            a.r.clear({9, 9, 9, 255});
            b.r.clear({9, 9, 9, 255});
            a.r.setClip(c.clipped ? &clip : nullptr);
            b.r.setClip(c.clipped ? &clip : nullptr);
            a.r.copyRect(kept, 1, 1, 11, 5, 2, 4, 45, 31, c.flipX, false, c.c, BlendMode::Alpha);
            b.r.copyRect(fresh, 1, 1, 11, 5, 2, 4, 45, 31, c.flipX, false, c.c, BlendMode::Alpha);
            EXPECT_EQ(a.px, b.px) << "frame " << frame;
        }
        EXPECT_EQ(a.r.scaledCopies().bytes(), c.keptPixels * 4);
        a.r.forgetTexture(42);
        EXPECT_EQ(a.r.scaledCopies().bytes(), 0u);
    }
    Canvas growing(64, 64, {0, 0, 0, 255});
    const SoftTexture t{tex.data(), 13, 7, true, false, 7};
    for (int frame = 0; frame < 10; ++frame) {
        growing.r.nextFrame();
        growing.r.copyRect(t, 0, 0, 13, 7, 0, 0, 20 + frame, 20 + frame, false, false, {255, 255, 255, 255},
                           BlendMode::Alpha);
    }
    EXPECT_EQ(growing.r.scaledCopies().bytes(), 0u);
}
