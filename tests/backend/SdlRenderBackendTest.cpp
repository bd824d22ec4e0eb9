// The SDL render backend on its off-screen software target: what lands in which pixel.

#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using tw::BlendMode;
using tw::Color4B;
using tw::Image;
using tw::SdlRenderBackend;
using tw::Vertex;

namespace {

// The blue level of 200 sits below full so that results can be read from it: a half-transparent
// draw leaves about 100, an additive one keeps 200 or goes higher, and an untouched pixel still
// shows exactly 200.
constexpr Color4B kClear{0, 0, 200, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

Image solid(int w, int h, Color4B c) {
    return Image::filled(w, h, c);
}

// Two triangles covering [x0,x1) x [y0,y1) in window pixels, the whole texture on it.
struct Quads {
    // Vertices and indices grow together over several add() calls, so a whole set of quads goes
    // out in one drawTriangles call.
    std::vector<Vertex> v;
    std::vector<int> i;
    // Corners are in window pixels with y growing downwards, and v0 belongs to the top edge.
    // Passing u0 greater than u1, or v0 greater than v1, mirrors the texture without changing the
    // shape or the winding.
    void add(float x0, float y0, float x1, float y1, Color4B c = kWhite, float u0 = 0, float v0 = 0,
             float u1 = 1, float v1 = 1) {
        // Indices are relative to the whole vertex list, so each quad starts from the count so
        // far. The second quad has b = 4 and adds 4, 5, 6, 6, 5, 7.
        int b = static_cast<int>(v.size());
        v.push_back({x0, y0, u0, v0, c});
        v.push_back({x1, y0, u1, v0, c});
        v.push_back({x0, y1, u0, v1, c});
        v.push_back({x1, y1, u1, v1, c});
        // Corner order is top left, top right, bottom left, bottom right. The two triangles share
        // the diagonal from top right to bottom left.
        for (int k : {0, 1, 2, 2, 1, 3}) i.push_back(b + k);
    }
    // Nothing is cleared here, so the same set can be drawn again in later frames, as the clip
    // test does with its full-size quad. The blend mode holds for the whole call; quads with
    // different modes need separate sets.
    void draw(SdlRenderBackend& be, tw::TextureId tex, BlendMode blend = BlendMode::Alpha) const {
        be.drawTriangles(tex, v.data(), static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()),
                         blend);
    }
};

class Target : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so textures, clip and frame state start fresh. When
    // the fatal assertion fails, gtest skips the test body, which is why the tests can use the
    // pointer without checking it.
    void SetUp() override {
        be = SdlRenderBackend::createOffscreen(100, 80);
        ASSERT_TRUE(be);
    }
    // Call it after endFrame(): reading back is refused while a frame is open. The check is an
    // EXPECT because the fatal macros cannot be used in a function that returns a value.
    Image frame() {
        Image img;
        EXPECT_TRUE(be->readPixels(img));
        return img;
    }
    std::unique_ptr<SdlRenderBackend> be;
};

::testing::AssertionResult pixelNear(const Image& img, int x, int y, Color4B want, int tol) {
    // The range check comes before the pixel is addressed, so a frame of the wrong size becomes a
    // readable test failure instead of a read past the buffer.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") outside the frame";
    const uint8_t* p = img.pixel(x, y);
    // Widened to int for two reasons: the differences can be negative, and streaming a uint8_t
    // would print a character instead of a number.
    int got[4] = {p[0], p[1], p[2], p[3]};
    int exp[4] = {want.r, want.g, want.b, want.a};
    // Each channel, alpha included, is held to the tolerance by itself. With a tolerance of 3, a
    // wanted 100 accepts 97 to 103; with 0 the match must be exact.
    for (int k = 0; k < 4; ++k)
        if (std::abs(got[k] - exp[k]) > tol)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << got[0] << "," << got[1] << "," << got[2] << ","
                   << got[3] << ", expected " << exp[0] << "," << exp[1] << "," << exp[2] << "," << exp[3]
                   << " within " << tol;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(Target, ReportsItsSizeAndHasNoFrameBeforeTheFirst) {
    EXPECT_EQ(be->pixelWidth(), 100);
    EXPECT_EQ(be->pixelHeight(), 80);
    Image img;
    EXPECT_FALSE(be->readPixels(img));
    be->beginFrame(kClear);
    EXPECT_FALSE(be->readPixels(img)) << "half a frame must not be handed out";
    be->endFrame();
    ASSERT_TRUE(be->readPixels(img));
    EXPECT_EQ(img.width, 100);
    EXPECT_EQ(img.height, 80);
    // The two probes are opposite corners, the first and the last pixel of a 100x80 frame, so the
    // clear must reach both ends.
    EXPECT_TRUE(pixelNear(img, 0, 0, kClear, 0));
    EXPECT_TRUE(pixelNear(img, 99, 79, kClear, 0));
}

TEST_F(Target, PlainQuadCoversExactlyItsPixels) {
    be->beginFrame(kClear);
    Quads q;
    // The far edges are exclusive: 10 to 50 covers columns 10..49, and 20 to 60 covers rows
    // 20..59. The probes below sit on the last pixels inside and the first ones outside.
    q.add(10, 20, 50, 60, {255, 0, 0, 255});
    // Texture id 0 means no texture, so the vertex colour alone decides the pixel.
    q.draw(*be, 0);
    be->endFrame();
    Image img = frame();
    const Color4B red{255, 0, 0, 255};
    // Inside, at all four inner corners.
    for (auto [x, y] : {std::pair{10, 20}, {49, 20}, {10, 59}, {49, 59}, {30, 40}})
        EXPECT_TRUE(pixelNear(img, x, y, red, 0));
    // Just outside each edge.
    for (auto [x, y] : {std::pair{9, 30}, {50, 30}, {30, 19}, {30, 60}})
        EXPECT_TRUE(pixelNear(img, x, y, kClear, 0));
}

TEST_F(Target, TextureLandsUpright) {
    // 2x2 texture: red, green on the top row; blue, white below. Drawn 40x40 with nearest sampling.
    Image tex = solid(2, 2, kWhite);
    const Color4B cols[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // k runs through the texels row by row: k % 2 is the column and k / 2 the row, so k = 2 is the
    // blue texel at (0, 1).
    for (int k = 0; k < 4; ++k) {
        uint8_t* p = tex.pixel(k % 2, k / 2);
        p[0] = cols[k].r, p[1] = cols[k].g, p[2] = cols[k].b, p[3] = cols[k].a;
    }
    tw::TextureId id = be->createTexture(tex, false);
    ASSERT_NE(id, 0u);
    // Cleared to black, since black is not one of the four texel colours and so cannot be confused
    // with any of them.
    be->beginFrame({0, 0, 0, 255});
    Quads q;
    q.add(20, 10, 60, 50);
    q.draw(*be, id);
    be->endFrame();
    Image img = frame();
    // Each texel covers a flat 20x20 block, for example columns 20..39 and rows 10..29 for red.
    // The probes lie near the outer corners of the four blocks, so swapped axes or a flip would
    // bring up another colour.
    EXPECT_TRUE(pixelNear(img, 22, 12, cols[0], 0));
    EXPECT_TRUE(pixelNear(img, 57, 12, cols[1], 0));
    EXPECT_TRUE(pixelNear(img, 22, 47, cols[2], 0));
    EXPECT_TRUE(pixelNear(img, 57, 47, cols[3], 0));
    EXPECT_TRUE(pixelNear(img, 60, 30, {0, 0, 0, 255}, 0));
}

// Colour arithmetic of tint, opacity and the two blend modes, over the clear colour (0,0,200).
struct BlendCase {
    // Also used as the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores, as gtest demands.
    const char* name;
    Color4B texel;
    Color4B vertex;
    BlendMode blend;
    Color4B expected;
};
// Failure messages name the case, not its bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the off-screen fixture with a parameter, so each case runs on a backend of its own and
// leaves nothing behind for the next.
class BlendTest : public Target, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, MixesAsExpected) {
    const BlendCase& c = GetParam();
    // All 16 texels are equal, so filtering and the exact sampling position have no say in the
    // result and only the colour arithmetic is measured.
    tw::TextureId id = be->createTexture(solid(4, 4, c.texel), false);
    ASSERT_NE(id, 0u);
    be->beginFrame(kClear);
    Quads q;
    q.add(0, 0, 100, 80, c.vertex);
    q.draw(*be, id, c.blend);
    be->endFrame();
    Image img = frame();
    // Both probes lie right beside the diagonal shared by the two triangles. The tolerance of 3
    // leaves room for rounding in the 8-bit products.
    EXPECT_TRUE(pixelNear(img, 50, 40, c.expected, 3));
    EXPECT_TRUE(pixelNear(img, 3, 77, c.expected, 3));
}

// Texel and vertex colour are multiplied first: 200 * 128 / 255 is about 100. Alpha then weighs
// source against background: in VertexFade red is 128 and blue keeps 200 * 127 / 255, about 100;
// in TexelAlpha blue keeps 200 * 191 / 255, about 150. Additive leaves the background whole and
// adds the weighted source, so blue stays 200, and in AdditiveSaturates 200 + 255 stops at 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTest,
    ::testing::Values(
        BlendCase{"Opaque", {10, 200, 30, 255}, kWhite, BlendMode::Alpha, {10, 200, 30, 255}},
        BlendCase{"Tint", {255, 255, 255, 255}, {255, 128, 0, 255}, BlendMode::Alpha, {255, 128, 0, 255}},
        BlendCase{"TintTimesTexel",
                  {200, 100, 50, 255},
                  {128, 255, 128, 255},
                  BlendMode::Alpha,
                  {100, 100, 25, 255}},
        BlendCase{"VertexFade", {255, 0, 0, 255}, {255, 255, 255, 128}, BlendMode::Alpha, {128, 0, 100, 255}},
        BlendCase{"TexelAlpha", {255, 0, 0, 64}, kWhite, BlendMode::Alpha, {64, 0, 150, 255}},
        BlendCase{"Invisible", {255, 255, 255, 0}, kWhite, BlendMode::Alpha, kClear},
        BlendCase{
            "Additive", {255, 0, 0, 255}, {255, 255, 255, 128}, BlendMode::Additive, {128, 0, 200, 255}},
        BlendCase{
            "AdditiveSaturates", {100, 255, 255, 255}, kWhite, BlendMode::Additive, {100, 255, 255, 255}}),
    [](const ::testing::TestParamInfo<BlendCase>& i) { return std::string(i.param.name); });

// Runs the blend arithmetic without a texture. The two halves carry the same half-transparent red,
// so they differ only in what remains of the background's blue: 100 under Alpha, 200 under
// Additive.
TEST_F(Target, PlainTrianglesBlendByMode) {
    be->beginFrame(kClear);
    Quads a, b;
    a.add(0, 0, 50, 80, {255, 0, 0, 128});
    b.add(50, 0, 100, 80, {255, 0, 0, 128});
    a.draw(*be, 0, BlendMode::Alpha);
    b.draw(*be, 0, BlendMode::Additive);
    be->endFrame();
    Image img = frame();
    EXPECT_TRUE(pixelNear(img, 25, 40, {128, 0, 100, 255}, 3));
    EXPECT_TRUE(pixelNear(img, 75, 40, {128, 0, 200, 255}, 3));
}

TEST_F(Target, ClipRectLimitsDrawingUntilRemovedAndResetsEachFrame) {
    const Color4B green{0, 255, 0, 255};
    Quads full;
    full.add(0, 0, 100, 80, green);

    be->beginFrame(kClear);
    tw::PixelRect clip{10, 20, 30, 15};
    // Set after beginFrame(), because each frame starts without a clip. The rectangle is x, y,
    // width, height, so it admits columns 10..39 and rows 20..34; the probes at 40 and 35 are the
    // first ones past it.
    be->setClipRect(&clip);
    full.draw(*be, 0);
    be->endFrame();
    Image img = frame();
    EXPECT_TRUE(pixelNear(img, 10, 20, green, 0));
    EXPECT_TRUE(pixelNear(img, 39, 34, green, 0));
    for (auto [x, y] : {std::pair{9, 25}, {40, 25}, {20, 19}, {20, 35}, {0, 0}})
        EXPECT_TRUE(pixelNear(img, x, y, kClear, 0));

    // An empty clip hides everything; a negative size is an empty clip, not "no clip".
    for (tw::PixelRect empty : {tw::PixelRect{10, 10, 0, 0}, tw::PixelRect{10, 10, -5, -5}}) {
        be->beginFrame(kClear);
        be->setClipRect(&empty);
        // The quad covers the whole target, so any pixel let through would show green.
        full.draw(*be, 0);
        be->endFrame();
        img = frame();
        EXPECT_TRUE(pixelNear(img, 12, 12, kClear, 0)) << empty.w;
        EXPECT_TRUE(pixelNear(img, 50, 40, kClear, 0)) << empty.w;
    }

    // The clip left set at the end of a frame does not carry into the next.
    be->beginFrame(kClear);
    // The frame before ended with an empty clip still set. Green at (0, 0) below can only come
    // from this draw, so it shows that beginFrame() dropped that clip.
    full.draw(*be, 0);
    be->setClipRect(&clip);
    // A null pointer removes the clip. The red corner lies wholly outside the rectangle set one
    // line earlier, so it would be missing if that clip still applied.
    be->setClipRect(nullptr);
    Quads corner;
    corner.add(90, 70, 100, 80, {255, 0, 0, 255});
    corner.draw(*be, 0);
    be->endFrame();
    img = frame();
    EXPECT_TRUE(pixelNear(img, 0, 0, green, 0));
    EXPECT_TRUE(pixelNear(img, 95, 75, {255, 0, 0, 255}, 0));
}

TEST_F(Target, NearestKeepsEdgesLinearBlendsThem) {
    // 2x1 texture, black then white, stretched over 100 pixels.
    Image tex = solid(2, 1, {0, 0, 0, 255});
    // Only the three colour channels change; alpha is already 255 from the fill.
    tex.pixel(1, 0)[0] = tex.pixel(1, 0)[1] = tex.pixel(1, 0)[2] = 255;

    // Draws the texture with the given filter and returns the red channel along row 5, the middle
    // of the 10-pixel-high strip. Red is enough, as the texture holds only greys. The texture can
    // go before the read-back because the frame is already finished.
    auto rowAt = [&](bool linear) {
        tw::TextureId id = be->createTexture(tex, linear);
        EXPECT_NE(id, 0u);
        be->beginFrame(kClear);
        Quads q;
        q.add(0, 0, 100, 10);
        q.draw(*be, id);
        be->endFrame();
        be->destroyTexture(id);
        Image img = frame();
        std::vector<int> row;
        for (int x = 0; x < 100; ++x) row.push_back(img.pixel(x, 5)[0]);
        return row;
    };
    std::vector<int> nearest = rowAt(false);
    std::vector<int> linear = rowAt(true);
    // The texel border falls at x = 50. Pixel 49 has its centre at 49.5 and takes the black texel,
    // pixel 50 at 50.5 takes the white one, with no step between.
    EXPECT_EQ(nearest[10], 0);
    EXPECT_EQ(nearest[49], 0);
    EXPECT_EQ(nearest[50], 255);
    EXPECT_EQ(nearest[90], 255);
    int nearestMid = 0, linearMid = 0;
    for (int x = 0; x < 100; ++x) {
        // Counts in-between greys, with some distance from pure black and white. Linear filtering
        // ramps between the texel centres at x = 25 and x = 75, so about 40 columns should
        // qualify; the check asks for 20.
        nearestMid += nearest[x] > 20 && nearest[x] < 235;
        linearMid += linear[x] > 20 && linear[x] < 235;
    }
    EXPECT_EQ(nearestMid, 0);
    EXPECT_GE(linearMid, 20) << "linear filtering should give a ramp between the two texels";
    EXPECT_LT(linear[35], linear[50]);
    EXPECT_LT(linear[50], linear[65]);

    // Switching the filter of a live texture takes effect.
    tw::TextureId id = be->createTexture(tex, false);
    // The texture was made with nearest sampling, under which pixel 50 is pure white. A value
    // below 235 there shows that the new filter was used.
    be->setTextureFilter(id, true);
    be->beginFrame(kClear);
    Quads q;
    q.add(0, 0, 100, 10);
    q.draw(*be, id);
    be->endFrame();
    Image img = frame();
    EXPECT_GT(img.pixel(50, 5)[0], 20);
    EXPECT_LT(img.pixel(50, 5)[0], 235);
}

TEST_F(Target, RotatedTrianglesAndUnindexedVertices) {
    // A diamond (a quad rotated 45 degrees) from four indexed vertices.
    tw::TextureId id = be->createTexture(solid(8, 8, {250, 200, 0, 255}), true);
    be->beginFrame(kClear);
    const Color4B w = kWhite;
    // Top, right, left and bottom corners around the centre (50, 40). A point is inside when its
    // horizontal and vertical distances from the centre add up to less than 35: (50, 10) gives 30
    // and is covered, (20, 10) gives 60 and is not.
    Vertex d[4] = {{50, 5, 0, 0, w}, {85, 40, 1, 0, w}, {15, 40, 0, 1, w}, {50, 75, 1, 1, w}};
    int idx[6] = {0, 1, 2, 2, 1, 3};
    be->drawTriangles(id, d, 4, idx, 6, BlendMode::Alpha);
    // A plain red triangle without indices, in the lower-left corner.
    Vertex t[3] = {
        {0, 60, 0, 0, {255, 0, 0, 255}}, {20, 80, 0, 0, {255, 0, 0, 255}}, {0, 80, 0, 0, {255, 0, 0, 255}}};
    // With a null index pointer and a count of 0 the vertices are taken in order, three to a
    // triangle.
    be->drawTriangles(0, t, 3, nullptr, 0, BlendMode::Alpha);
    be->endFrame();
    Image img = frame();
    EXPECT_TRUE(pixelNear(img, 50, 40, {250, 200, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(img, 50, 10, {250, 200, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(img, 20, 10, kClear, 0)) << "outside the diamond";
    EXPECT_TRUE(pixelNear(img, 80, 70, kClear, 0)) << "outside the diamond";
    EXPECT_TRUE(pixelNear(img, 3, 77, {255, 0, 0, 255}, 0));
    // The slanted edge runs along y = 60 + x, so at x = 18 the triangle starts near y = 78. This
    // probe is inside the bounding box but above the edge, and would turn red if the box were
    // filled instead.
    EXPECT_TRUE(pixelNear(img, 18, 62, kClear, 0)) << "outside the triangle";
}

TEST_F(Target, SubRectanglesAndFlipsPickTheRightTexels) {
    // One row of four texels A B C D (an atlas in miniature).
    const Color4B cols[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    Image row = solid(4, 1, kWhite);
    for (int k = 0; k < 4; ++k) {
        uint8_t* p = row.pixel(k, 0);
        p[0] = cols[k].r, p[1] = cols[k].g, p[2] = cols[k].b;
    }
    Image column = solid(1, 2, cols[0]);
    // The column was filled with red, so the lower texel only needs red taken out and blue put in.
    column.pixel(0, 1)[0] = 0, column.pixel(0, 1)[2] = 255; // red over blue
    tw::TextureId rowTex = be->createTexture(row, false), colTex = be->createTexture(column, false);

    struct Case {
        const char* name;
        tw::TextureId tex;
        float u0, v0, u1, v1;
        Color4B left, right, top, bottom; // probes at the left/right or top/bottom quarter
    };
    // Marks the probes a case does not use. Its alpha of 0 is what the loop tests to choose
    // between the left/right and top/bottom pair, so real expected colours need a non-zero alpha.
    const Color4B any{0, 0, 0, 0};
    // Each texel of the row spans a quarter of u, so 0.25 to 0.75 selects green and blue. Giving
    // the same range backwards must swap them.
    const Case cases[] = {
        {"middle two", rowTex, 0.25f, 0, 0.75f, 1, cols[1], cols[2], any, any},
        {"mirrored", rowTex, 0.75f, 0, 0.25f, 1, cols[2], cols[1], any, any},
        {"last one", rowTex, 0.75f, 0, 1, 1, cols[3], cols[3], any, any},
        {"upright column", colTex, 0, 0, 1, 1, any, any, cols[0], {0, 0, 255, 255}},
        {"upside down", colTex, 0, 1, 1, 0, any, any, {0, 0, 255, 255}, cols[0]},
    };
    for (const Case& k : cases) {
        be->beginFrame({0, 0, 0, 255});
        Quads q;
        // The quad spans 10 to 50, so the probes at 15 and 45 fall well inside the first and last
        // quarter, away from texel borders.
        q.add(10, 10, 50, 50, kWhite, k.u0, k.v0, k.u1, k.v1);
        q.draw(*be, k.tex);
        be->endFrame();
        Image img = frame();
        if (k.left.a) {
            EXPECT_TRUE(pixelNear(img, 15, 30, k.left, 0)) << k.name;
            EXPECT_TRUE(pixelNear(img, 45, 30, k.right, 0)) << k.name;
        } else {
            EXPECT_TRUE(pixelNear(img, 30, 15, k.top, 0)) << k.name;
            EXPECT_TRUE(pixelNear(img, 30, 45, k.bottom, 0)) << k.name;
        }
    }
}

TEST_F(Target, QuadsAtFractionalPositionsMeetWithoutGapsOrOverlaps) {
    // Ten quads 9.7 px wide from x = 0.35, alternating colours; plain and textured alike.
    tw::TextureId tex = be->createTexture(solid(4, 4, kWhite), true);
    for (tw::TextureId id : {tw::TextureId{0}, tex}) {
        be->beginFrame(kClear);
        Quads q;
        for (int k = 0; k < 10; ++k) {
            // A quad's right edge and its neighbour's left edge are worked out separately and may
            // differ in the last bits of the float. The row must still close without a gap.
            float x0 = 0.35f + 9.7f * k;
            q.add(x0, 2.4f, x0 + 9.7f, 12.6f, k % 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255});
        }
        q.draw(*be, id);
        be->endFrame();
        Image img = frame();
        int red = 0, green = 0;
        // The strip runs from 0.35 to 97.35. Pixel 0 (centre 0.5) and pixel 96 (centre 96.5) are
        // inside, pixel 97 (centre 97.5) is not, which makes 97 covered columns.
        for (int x = 0; x < 97; ++x) {
            const uint8_t* p = img.pixel(x, 7);
            EXPECT_NE(p[2], 200) << "gap at x=" << x << (id ? " (textured)" : " (plain)");
            // Only pure red or pure green counts. A column mixed from two neighbours, or from a
            // quad and the background, adds to neither sum and the total falls short of 97.
            red += p[0] == 255 && p[1] == 0;
            green += p[0] == 0 && p[1] == 255;
        }
        EXPECT_EQ(red + green, 97) << "blended pixels mean an overlap";
        EXPECT_TRUE(pixelNear(img, 97, 7, kClear, 0)) << "right edge at 97.35 ends at pixel 96";
        // Rows 2..12 have their centres inside [2.4, 12.6).
        const Color4B here = img.pixel(50, 7)[0] ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        EXPECT_TRUE(pixelNear(img, 50, 1, kClear, 0));
        EXPECT_TRUE(pixelNear(img, 50, 2, here, 0));
        EXPECT_TRUE(pixelNear(img, 50, 12, here, 0));
        EXPECT_TRUE(pixelNear(img, 50, 13, kClear, 0));
    }
}

TEST_F(Target, DrawOrderHoldsAcrossRectanglesAndOtherTriangles) {
    // One call: a red rectangle, a green diamond over it, a blue rectangle over the diamond's centre.
    std::vector<Vertex> v;
    // Six vertices per rectangle, split like Quads but without indices, so that rectangles and the
    // diamond can share one unindexed list.
    auto rect = [&](float x0, float y0, float x1, float y1, Color4B c) {
        for (Vertex p : {Vertex{x0, y0, 0, 0, c}, Vertex{x1, y0, 1, 0, c}, Vertex{x0, y1, 0, 1, c},
                         Vertex{x0, y1, 0, 1, c}, Vertex{x1, y0, 1, 0, c}, Vertex{x1, y1, 1, 1, c}})
            v.push_back(p);
    };
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    rect(0, 0, 100, 80, red);
    for (Vertex p : {Vertex{50, 5, 0, 0, green}, Vertex{85, 40, 0, 0, green}, Vertex{15, 40, 0, 0, green},
                     Vertex{15, 40, 0, 0, green}, Vertex{85, 40, 0, 0, green}, Vertex{50, 75, 0, 0, green}})
        v.push_back(p);
    rect(40, 30, 60, 50, blue);
    be->beginFrame(kClear);
    // All 18 vertices go out in a single call, so the order within the list alone decides what
    // ends up on top.
    be->drawTriangles(0, v.data(), static_cast<int>(v.size()), nullptr, 0, BlendMode::Alpha);
    be->endFrame();
    Image img = frame();
    // All three shapes cover (50, 40) and the last one wins. (50, 20) is in the diamond but above
    // the blue rectangle, and (5, 5) is in the red one only.
    EXPECT_TRUE(pixelNear(img, 50, 40, blue, 0));
    EXPECT_TRUE(pixelNear(img, 50, 20, green, 0));
    EXPECT_TRUE(pixelNear(img, 5, 5, red, 0));
}

TEST_F(Target, BadInputIsRefusedWithALogLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the previous sink has to be put back
    // before this function returns. The checks in between are non-fatal, so the end is reached
    // even when one fails.
    auto old = tw::setLogSink([&](const std::string& l) { lines.push_back(l); });
    tw::setLogToStderr(false);

    Image bad;
    bad.width = 4;
    bad.height = 4;
    // A 4x4 image at four bytes a pixel needs 64 bytes.
    bad.rgba.resize(10); // too short for 4x4
    EXPECT_EQ(be->createTexture(bad, false), 0u);
    EXPECT_EQ(be->createTexture(Image{}, false), 0u);
    EXPECT_EQ(lines.size(), 2u);

    be->beginFrame(kClear);
    Quads q;
    q.add(0, 0, 100, 80, {255, 0, 0, 255});
    // Emptied so that the next count covers the unknown texture alone.
    lines.clear();
    q.draw(*be, 987654321u); // never made
    EXPECT_EQ(lines.size(), 1u);
    // Out-of-range indices and nonsense counts draw nothing and do not crash.
    int wild[3] = {0, 1, 99};
    // Two of the indices are valid and the third lies beyond the four vertices; the whole triangle
    // is dropped. The calls after it pass two indices, which make no triangle, then a negative
    // vertex count, then a null vertex pointer.
    be->drawTriangles(0, q.v.data(), 4, wild, 3, BlendMode::Alpha);
    be->drawTriangles(0, q.v.data(), 4, q.i.data(), 2, BlendMode::Alpha);
    be->drawTriangles(0, q.v.data(), -1, nullptr, 0, BlendMode::Alpha);
    be->drawTriangles(0, nullptr, 3, nullptr, 0, BlendMode::Alpha);
    be->endFrame();
    Image img = frame();
    // The quad would have painted the whole target red, so the clear colour here shows that
    // neither the unknown texture nor the malformed calls drew at this spot.
    EXPECT_TRUE(pixelNear(img, 50, 40, kClear, 0));
    // Unknown textures are ignored by destroy and filter changes.
    be->destroyTexture(987654321u);
    be->setTextureFilter(987654321u, true);

    tw::setLogToStderr(true);
    tw::setLogSink(old);
}

TEST(SdlRenderBackend, TextureIdsAreNeverReusedAcrossBackends) {
    // A texture id kept past its backend (a cache outliving a headless run) must not name a
    // texture of the next backend.
    auto a = SdlRenderBackend::createOffscreen(8, 8);
    ASSERT_TRUE(a);
    tw::TextureId first = a->createTexture(solid(2, 2, kWhite), false);
    // The first backend is gone before the second is made, so the ids must differ even when the
    // two do not exist at the same time.
    a.reset();
    auto b = SdlRenderBackend::createOffscreen(8, 8);
    ASSERT_TRUE(b);
    tw::TextureId second = b->createTexture(solid(2, 2, kWhite), false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // The stale id must miss: had it matched the second backend's texture, the count would drop to
    // 0 here.
    b->destroyTexture(first);
    EXPECT_EQ(b->textureCount(), 1u);
    b->destroyTexture(second);
    EXPECT_EQ(b->textureCount(), 0u);
}

TEST(SdlRenderBackend, RefusesImpossibleSurfaces) {
    // The refusals are expected, so their log lines are kept out of the test output and logging is
    // switched back on afterwards.
    tw::setLogToStderr(false);
    EXPECT_FALSE(SdlRenderBackend::createOffscreen(0, 10));
    EXPECT_FALSE(SdlRenderBackend::createOffscreen(10, -1));
    EXPECT_FALSE(SdlRenderBackend::createOffscreen(100000, 10));
    tw::setLogToStderr(true);
}
