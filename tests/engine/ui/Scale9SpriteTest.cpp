// Nine-slice sprites: corners keep their pixels whatever the size, edges and middle stretch,
// small sizes shrink the corners, and the cap insets choose the cut.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"

using namespace tw;
using uitest::at;
using uitest::near;

namespace {

// A 30 x 30 picture of nine 10 x 10 blocks, block (col, row) from the top left in its own colour;
// the top-left corner block also has a 2-pixel white dot at its own top-left corner.
Color4B block(int col, int row) {
    return {static_cast<uint8_t>(40 + 90 * col), static_cast<uint8_t>(40 + 90 * row), 200, 255};
}

class Scale9SpriteTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        Image img = uitest::blank(30, 30);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) uitest::fill(img, c * 10, r * 10, 10, 10, block(c, r));
        uitest::fill(img, 0, 0, 2, 2, Color4B{255, 255, 255, 255});
        file = uitest::savePng(img, writableDir() + "panel.png");
    }
    void TearDown() override {
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    std::string file;
};

TEST_F(Scale9SpriteTest, CornersStayUnscaledWhileTheMiddleStretches) {
    Scale9Sprite* s = Scale9Sprite::create(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));       // starts at the picture's size
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10)); // default: the middle third
    s->getTexture()->setLinearFilter(false);
    s->setPreferredSize(Size(200, 100));
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(50, 50); // covers x 50..249, y 50..149
    addToScene(s);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    screenshot();

    // Every pixel of each corner is exactly its 10 x 10 block.
    struct Corner {
        int x0, y0, col, row;
    };
    const Corner corners[] = {{50, 140, 0, 0}, {240, 140, 2, 0}, {50, 50, 0, 2}, {240, 50, 2, 2}};
    int wrong = 0;
    for (const Corner& c : corners)
        for (int y = c.y0; y < c.y0 + 10; ++y)
            for (int x = c.x0; x < c.x0 + 10; ++x) {
                Color4B want = block(c.col, c.row);
                if (c.col == 0 && c.row == 0 && x < 52 && y >= 148) want = {255, 255, 255, 255};
                if (!near(at(frame, x, y), want, 0)) ++wrong;
            }
    EXPECT_EQ(wrong, 0);
    // The dot stays 2 x 2: unscaled, not stretched with the edges.
    EXPECT_TRUE(near(at(frame, 51, 148), Color4B{255, 255, 255, 255}, 0));
    EXPECT_TRUE(near(at(frame, 52, 148), block(0, 0), 0));
    EXPECT_TRUE(near(at(frame, 51, 147), block(0, 0), 0));
    // Edges and middle fill the rest, right up to the corners.
    EXPECT_TRUE(near(at(frame, 60, 145), block(1, 0), 0));
    EXPECT_TRUE(near(at(frame, 239, 145), block(1, 0), 0));
    EXPECT_TRUE(near(at(frame, 55, 60), block(0, 1), 0));
    EXPECT_TRUE(near(at(frame, 55, 139), block(0, 1), 0));
    EXPECT_TRUE(near(at(frame, 245, 100), block(2, 1), 0));
    EXPECT_TRUE(near(at(frame, 150, 55), block(1, 2), 0));
    EXPECT_TRUE(near(at(frame, 150, 100), block(1, 1), 0));
    // Nothing outside the box.
    EXPECT_TRUE(near(at(frame, 49, 100), Color4B{0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(frame, 250, 100), Color4B{0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(frame, 150, 150), Color4B{0, 0, 0, 255}, 0));
}

TEST_F(Scale9SpriteTest, SlicesForSizesAndInsets) {
    Scale9Sprite* s = Scale9Sprite::create(file, Rect(5, 8, 20, 4)); // left 5, right 5, top 8, bottom 18
    ASSERT_NE(s, nullptr);
    s->setContentSize(Size(100, 40));
    auto boxes = [&] {
        std::vector<Rect> r;
        for (auto& q : s->sliceQuads().quads()) r.push_back(q.box);
        return r;
    };
    // Rows top to bottom: 8 high at the top, 40 - 8 - 18 = 14 in the middle, 18 at the bottom.
    EXPECT_EQ(boxes(), (std::vector<Rect>{{0, 32, 5, 8},
                                          {5, 32, 90, 8},
                                          {95, 32, 5, 8},
                                          {0, 18, 5, 14},
                                          {5, 18, 90, 14},
                                          {95, 18, 5, 14},
                                          {0, 0, 5, 18},
                                          {5, 0, 90, 18},
                                          {95, 0, 5, 18}}));
    // Narrower than both side caps: they shrink in proportion and the middle column goes.
    s->setContentSize(Size(5, 52));
    for (const Rect& r : boxes()) EXPECT_TRUE(r.size.width == 2.5f) << r.origin.x;
    EXPECT_EQ(boxes().size(), 6u);
    // Zero size draws nothing; insets outside the picture are clipped to it.
    s->setContentSize(Size(0, 0));
    EXPECT_TRUE(s->sliceQuads().empty());
    s->setCapInsets(Rect(-10, 10, 100, 10));
    EXPECT_EQ(s->getCapInsets(), Rect(0, 10, 30, 10));
    s->setContentSize(Size(-5, 10)); // negative sizes count as 0
    EXPECT_EQ(s->getContentSize(), Size(0, 10));
}

TEST_F(Scale9SpriteTest, FromASpriteFrameUsesOnlyItsRectangle) {
    // The panel picture as a frame inside a bigger texture, 40 pixels in.
    Image sheet = uitest::blank(80, 40, Color4B{255, 0, 255, 255});
    Image panel;
    ASSERT_TRUE(TextureCache::instance().loadImage(file, panel));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            for (int k = 0; k < 4; ++k) sheet.pixel(40 + x, 5 + y)[k] = panel.pixel(x, y)[k];
    Texture2D* tex = Texture2D::createWithImage(sheet, false);
    ASSERT_NE(tex, nullptr);
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(tex, Rect(40, 5, 30, 30)),
                                                "panel_frame.png");
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("panel_frame.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    s->setContentSize(Size(90, 60));
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(0, 0);
    addToScene(s);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    int magenta = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) magenta += near(at(frame, x, y), Color4B{255, 0, 255, 255}, 0);
    EXPECT_EQ(magenta, 0); // no pixel of the sheet outside the frame shows
    EXPECT_TRUE(near(at(frame, 85, 5), block(2, 2), 0));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::create(writableDir() + "absent.png"), nullptr);
}

TEST_F(Scale9SpriteTest, TintAndOpacityApplyToEverySlice) {
    Scale9Sprite* s = Scale9Sprite::create(file);
    ASSERT_NE(s, nullptr);
    s->getTexture()->setLinearFilter(false);
    s->setContentSize(Size(60, 60));
    s->setAnchorPoint(Point(0, 0));
    s->setColor(Color3B{0, 255, 255});
    s->setOpacity(0); // invisible
    addToScene(s);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    EXPECT_TRUE(near(at(frame, 30, 30), Color4B{0, 0, 0, 255}, 0));
    s->setOpacity(255);
    step();
    ASSERT_TRUE(host().lastFrame(frame));
    for (auto [x, y] : {std::pair{5, 55}, {30, 30}, {55, 5}})
        EXPECT_EQ(at(frame, x, y).r, 0) << x << "," << y;
    EXPECT_TRUE(near(at(frame, 30, 30), Color4B{0, 130, 200, 255}, 0)) << uitest::str(at(frame, 30, 30));
}

} // namespace
