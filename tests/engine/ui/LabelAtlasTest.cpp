// Character-map labels: cells of a fixed size per byte, the glyph each byte picks from the
// picture, and what lands on screen.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/LabelAtlas.h"

using namespace tw;
using uitest::at;
using uitest::near;

namespace {

// A 4 x 3 map of 8 x 10 glyphs starting at '0': glyph i is filled with red = 20 * (i + 1).
constexpr int kW = 8, kH = 10, kCols = 4, kRows = 3;

Color4B glyphColor(int index) {
    return {static_cast<uint8_t>(20 * (index + 1)), 0, 100, 255};
}

class LabelAtlasTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        Image map = uitest::blank(kW * kCols, kH * kRows);
        for (int i = 0; i < kCols * kRows; ++i)
            uitest::fill(map, (i % kCols) * kW, (i / kCols) * kH, kW, kH, glyphColor(i));
        file = uitest::savePng(map, writableDir() + "digits.png");
    }
    void TearDown() override {
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    std::string file;
};

TEST_F(LabelAtlasTest, ContentSizeIsOneCellPerCharacter) {
    LabelAtlas* l = LabelAtlas::create("123", file, kW, kH, '0');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(24, 10));
    const std::pair<std::string, Size> cases[] = {
        {"12:45", {40, 10}}, {"", {0, 10}}, {"7", {8, 10}}, {" 1", {16, 10}}, {"<", {8, 10}}};
    for (const auto& [text, size] : cases) {
        l->setString(text);
        EXPECT_EQ(l->getString(), text);
        EXPECT_EQ(l->getContentSize(), size) << text;
    }
}

TEST_F(LabelAtlasTest, CharSpacingMovesTheCellsAndTheSize) {
    // Cells 8 wide, 3 closer together: "123" is 8 + 5 + 5 wide, its glyphs at 0, 5 and 10.
    LabelAtlas* l = LabelAtlas::create("123", file, kW, kH, '0');
    ASSERT_NE(l, nullptr);
    l->setCharSpacing(-3);
    EXPECT_EQ(l->getContentSize(), Size(18, 10));
    const auto& q = l->glyphQuads().quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].box, Rect(10, 0, 8, 10));
    l->setString("7");
    EXPECT_EQ(l->getContentSize(), Size(8, 10)) << "one glyph has no spacing";
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 10));
}

TEST_F(LabelAtlasTest, EachCharacterPicksItsCellOfThePicture) {
    // '5' is glyph 5 (column 1, row 1); ':' follows '9' as glyph 10; ' ' comes before the map and
    // '<' (glyph 12) after its last cell: both leave their cell empty.
    LabelAtlas* l = LabelAtlas::create("5: <", file, kW, kH, '0');
    ASSERT_NE(l, nullptr);
    const auto& q = l->glyphQuads().quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].box, Rect(0, 0, 8, 10));
    EXPECT_FLOAT_EQ(q[0].u0, 8.f / 32);
    EXPECT_FLOAT_EQ(q[0].v0, 10.f / 30);
    EXPECT_FLOAT_EQ(q[0].u1, 16.f / 32);
    EXPECT_FLOAT_EQ(q[0].v1, 20.f / 30);
    EXPECT_EQ(q[1].box, Rect(8, 0, 8, 10));
    EXPECT_FLOAT_EQ(q[1].u0, 16.f / 32);
    EXPECT_FLOAT_EQ(q[1].v0, 20.f / 30);
}

TEST_F(LabelAtlasTest, DrawsTheDigitsInOrder) {
    LabelAtlas* l = LabelAtlas::create("2907", file, kW, kH, '0');
    ASSERT_NE(l, nullptr);
    l->getTexture()->setLinearFilter(false);
    l->setAnchorPoint(Point(0.5f, 0.5f));
    l->setPosition(320, 480); // box x 304..335, y 475..484
    l->setScale(2);           // twice as big about the anchor: x 288..351, y 470..489
    addToScene(l);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    screenshot();
    const int digits[] = {2, 9, 0, 7};
    for (int i = 0; i < 4; ++i) {
        Color4B c = at(frame, 288 + 16 * i + 8, 480);
        EXPECT_TRUE(near(c, glyphColor(digits[i]))) << i << " " << uitest::str(c);
    }
    EXPECT_TRUE(near(at(frame, 286, 480), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(near(at(frame, 353, 480), Color4B{0, 0, 0, 255}));
    EXPECT_TRUE(near(at(frame, 300, 491), Color4B{0, 0, 0, 255}));
}

TEST_F(LabelAtlasTest, BadPictureOrGlyphSizeGivesNoLabel) {
    EXPECT_EQ(LabelAtlas::create("1", writableDir() + "absent.png", kW, kH, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", file, 0, kH, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", file, kW, -3, '0'), nullptr);
    // Glyphs larger than the picture: a label that draws nothing, but keeps its cells.
    LabelAtlas* huge = LabelAtlas::create("11", file, 100, 100, '0');
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getContentSize(), Size(200, 100));
    EXPECT_TRUE(huge->glyphQuads().empty());
}

} // namespace
