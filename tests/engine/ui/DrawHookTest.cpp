// The draw hook: thick lines from a layer's draw override land on the expected pixels.

#include "support/HeadlessFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/ui/DrawHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tw;

namespace {

struct Line {
    Point from, to;
};

// A layer that draws its lines in the given colour and width every frame.
struct LinesLayer : Layer {
    std::vector<Line> lines;
    Color4B color{255, 255, 255, 255};
    float width = 1;
    void draw(Renderer& r, const AffineTransform& world) override {
        DrawHook pen(r, world);
        pen.drawColor4B(color.r, color.g, color.b, color.a);
        pen.lineWidth(width);
        for (const Line& l : lines) pen.drawLine(l.from, l.to);
    }
};

class DrawHookTest : public HeadlessTest {
protected:
    LinesLayer* layer(std::vector<Line> lines, float width, Color4B color = Color4B{255, 255, 255, 255}) {
        auto* l = createWith<LinesLayer>();
        l->lines = std::move(lines);
        l->width = width;
        l->color = color;
        addToScene(l);
        return l;
    }
    // Red channel of the pixel that holds the design point (the clear colour is black).
    int red(Point design) {
        Image img;
        EXPECT_TRUE(host().lastFrame(img));
        if (img.empty()) return -1;
        int x = static_cast<int>(design.x), y = img.height - 1 - static_cast<int>(design.y);
        return img.pixel(x, y)[0];
    }
};

TEST_F(DrawHookTest, AWidthSixLineCoversThreePointsOnEachSide) {
    layer({{Point(100, 200), Point(300, 200)}, {Point(400, 100), Point(400, 300)}}, 6);
    step();
    screenshot();
    // Horizontal line: rows from y 197 to 203, columns from 100 to 300, butt ends.
    for (float x : {101.f, 200.f, 299.f}) {
        for (float y : {197.5f, 200.5f, 202.5f}) EXPECT_EQ(red(Point(x, y)), 255) << x << "," << y;
        for (float y : {195.5f, 204.5f}) EXPECT_EQ(red(Point(x, y)), 0) << x << "," << y;
    }
    EXPECT_EQ(red(Point(98, 200)), 0);
    EXPECT_EQ(red(Point(302, 200)), 0);
    // Vertical line: columns from 397 to 403.
    EXPECT_EQ(red(Point(397.5f, 200)), 255);
    EXPECT_EQ(red(Point(402.5f, 200)), 255);
    EXPECT_EQ(red(Point(395.5f, 200)), 0);
    EXPECT_EQ(red(Point(404.5f, 200)), 0);
}

TEST_F(DrawHookTest, EndPointsFollowTheNodeButTheWidthStaysInDesignPoints) {
    LinesLayer* l = layer({{Point(0, 0), Point(200, 200)}}, 6, Color4B{255, 255, 255, 200});
    l->setPosition(100, 300);
    l->setScale(0.5f); // the segment runs from (100, 300) to (200, 400)
    step();
    screenshot();
    // On the diagonal, a colour blended at 200/255 over black.
    EXPECT_NEAR(red(Point(150, 350)), 200, 2);
    EXPECT_NEAR(red(Point(190, 390)), 200, 2);
    // Two points off the diagonal (perpendicular) is still inside a width of 6; five is outside.
    const float k = std::sqrt(0.5f);
    EXPECT_NEAR(red(Point(150 + 2 * k, 350 - 2 * k)), 200, 2);
    EXPECT_EQ(red(Point(150 + 5 * k, 350 - 5 * k)), 0);
    // Nothing beyond the transformed end point.
    EXPECT_EQ(red(Point(210, 410)), 0);
    EXPECT_EQ(red(Point(300, 500)), 0);
}

TEST_F(DrawHookTest, ZeroLengthAndZeroWidthLinesDrawNothing) {
    layer({{Point(300, 300), Point(300, 300)}}, 6);
    layer({{Point(100, 500), Point(400, 500)}}, 0);
    step();
    EXPECT_EQ(red(Point(300, 300)), 0);
    EXPECT_EQ(red(Point(250, 500)), 0);
}

} // namespace
