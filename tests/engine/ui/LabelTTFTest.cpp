// System-font labels through the SDL_ttf rasterizer: sizes, wrapping (Latin and Chinese),
// alignment inside the box, font fall-backs, and a label without any rasterizer.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LabelTTF.h"

using namespace tw;

namespace {

// Columns and rows of a picture that hold any ink (alpha above a faint threshold).
struct Ink {
    // The limits start inverted, so the first inked pixel sets all four through min and max. A
    // picture with no ink keeps maxX at -1, which is what any() tests; minX and minY mean nothing
    // until it returns true.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
};
Ink inkOf(const Image& img) {
    Ink k;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[3] > 40) {
                k.minX = std::min(k.minX, x), k.maxX = std::max(k.maxX, x);
                k.minY = std::min(k.minY, y), k.maxY = std::max(k.maxY, y);
            }
    return k;
}

// Both texts are plain pointers, and the wrapping test tells them apart by address, so its loop
// has to use these same two constants.
const char* kLongText = "Tap two tiles with the same fruit; if a path with at most two turns joins them, "
                        "both are removed with a flash of lightning.";
const char* kLongChinese = "点击两个相同的水果，如果它们之间可以用不超过两个拐角的线连起来，就可以消除它们。";

class LabelTTFTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        // The sink goes in before the rasterizer, so log lines written from its installation
        // onward are collected too. It captures this, which is why TearDown has to clear it before
        // the fixture is destroyed.
        setLogSink([this](const std::string& l) { log.push_back(l); });
        installTtfTextRasterizer();
        ASSERT_NE(backends().text, nullptr);
    }
    void TearDown() override {
        uninstallTtfTextRasterizer();
        setLogSink({});
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    // The cast is unchecked: it holds only while the installed text backend is the one from SetUp.
    // After uninstallTtfTextRasterizer() the pointer is null, so a test that uninstalls must not
    // call this until it installs again.
    TtfTextRasterizer& ttf() { return *static_cast<TtfTextRasterizer*>(backends().text); }
    std::vector<std::string> log;
};

TEST_F(LabelTTFTest, OneLineHasTheTextsExtent) {
    LabelTTF* a = LabelTTF::create("Level", "", 20);
    LabelTTF* b = LabelTTF::create("Level Level", "", 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->getTexture(), nullptr);
    // Copies, not references: they stay the 20-point baseline while a changes size and text below.
    const Size sa = a->getContentSize(), sb = b->getContentSize();
    EXPECT_GT(sa.width, 20.f);
    EXPECT_GT(sa.height, 18.f); // a 20-point line is at least that tall
    EXPECT_LT(sa.height, 40.f);
    // The longer text holds the word twice plus a space, so it must be at least twice as wide; the
    // 1 allows for rounding.
    EXPECT_GT(sb.width, 2 * sa.width - 1.f);
    EXPECT_EQ(sb.height, sa.height);
    a->setFontSize(40); // twice the size: about twice as wide and tall
    EXPECT_NEAR(a->getContentSize().width / sa.width, 2.f, 0.25f);
    EXPECT_NEAR(a->getContentSize().height / sa.height, 2.f, 0.25f);
    a->setString("Le");
    // The label is still at 40 points, hence the doubled baseline. Two of the five letters must
    // take less than 60% of the full word's width.
    EXPECT_LT(a->getContentSize().width, sa.width * 2 * 0.6f);
    a->setString("a\nb\nc"); // explicit lines
    // Three lines at twice the baseline height. The tolerance of 6 leaves 2 points of rounding per
    // line.
    EXPECT_NEAR(a->getContentSize().height, 3 * sa.height * 2, 6.f);
}

TEST_F(LabelTTFTest, WrappedLabelKeepsItsWidthAndGrowsInHeight) {
    // The Latin text has spaces to break at and the Chinese one has none, so the second pass only
    // reaches three lines if lines can also break between characters.
    for (const char* text : {kLongText, kLongChinese}) {
        LabelTTF* line = LabelTTF::create("A", "", 20);
        const float lineHeight = line->getContentSize().height;
        // A height of 0 leaves the box open downwards: the width stays at 270 and the height
        // follows from the number of lines.
        LabelTTF* l = LabelTTF::create(text, "", 20, Size(270, 0), TextHAlign::Left, TextVAlign::Center);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize().width, 270.f) << text;
        const float h = l->getContentSize().height;
        EXPECT_GE(h, 3 * lineHeight) << text; // well over two lines at this width
        // The height must be a whole number of single-line heights: with lines of 24, for example,
        // 72 or 96 passes and 80 leaves a remainder of 8.
        EXPECT_FLOAT_EQ(std::fmod(h, lineHeight), 0.f) << text;
        // The rendered lines fit the box: no ink beyond the wrap width.
        TextRequest req;
        // The request repeats the label's text, size and box and goes straight to the rasterizer,
        // because inkOf needs the pixels of an Image.
        req.text = text;
        req.fontSize = 20;
        req.dimensions = Size(270, 0);
        Image img;
        ASSERT_TRUE(ttf().render(req, img));
        EXPECT_EQ(img.width, 270);
        EXPECT_LE(inkOf(img).maxX, 269);
        // A wider box needs fewer lines.
        l->setDimensions(Size(540, 0));
        EXPECT_LT(l->getContentSize().height, h) << text;
        // Back to the narrow box, so that the screenshot shows the wrapped form.
        l->setDimensions(Size(270, 0));
        l->setColor(Color3B{128, 103, 50});
        l->setAnchorPoint(Point(0, 0.5f));
        // With the anchor on the left edge, the boxes span x 20 to 290 and 340 to 610, side by
        // side without overlap.
        l->setPosition(text == kLongText ? 20.f : 340.f, 480);
        addToScene(l);
    }
    step();
    screenshot(); // both texts wrapped at 270 points
}

TEST_F(LabelTTFTest, FixedBoxAndAlignmentsPlaceTheInk) {
    LabelTTF* l = LabelTTF::create("Hi", "", 24, Size(200, 100), TextHAlign::Left, TextVAlign::Top);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(200, 100));

    struct Case {
        TextHAlign h;
        TextVAlign v;
        bool left, right, top, bottom; // where the ink must be (by halves of the box)
    };
    // A corner alignment must keep all ink in its own halves, so the opposite flags are false.
    // Centred ink straddles both middle lines, so all four are true.
    const Case cases[] = {
        {TextHAlign::Left, TextVAlign::Top, true, false, true, false},
        {TextHAlign::Right, TextVAlign::Bottom, false, true, false, true},
        {TextHAlign::Center, TextVAlign::Center, true, true, true, true},
    };
    for (const Case& c : cases) {
        TextRequest req;
        req.text = "Hi";
        req.fontSize = 24;
        req.dimensions = Size(200, 100);
        req.hAlign = c.h;
        req.vAlign = c.v;
        Image img;
        ASSERT_TRUE(ttf().render(req, img));
        ASSERT_EQ(img.width, 200);
        ASSERT_EQ(img.height, 100);
        Ink k = inkOf(img);
        ASSERT_TRUE(k.any());
        EXPECT_EQ(k.minX < 100, c.left) << int(c.h);
        EXPECT_EQ(k.maxX >= 100, c.right) << int(c.h);
        EXPECT_EQ(k.minY < 50, c.top) << int(c.v);
        EXPECT_EQ(k.maxY >= 50, c.bottom) << int(c.v);
        // Straddling the middle is a weak check, so the centre of the ink is measured too: ink
        // from column 88 to 112 gives exactly 100.
        if (c.h == TextHAlign::Center) {
            EXPECT_NEAR((k.minX + k.maxX) / 2.0, 100.0, 4.0);
        }
        // White everywhere: the label's colour does the tinting.
        for (std::size_t i = 0; i < img.rgba.size(); i += 4)
            ASSERT_EQ(img.rgba[i] & img.rgba[i + 1] & img.rgba[i + 2], 255);
    }
}

TEST_F(LabelTTFTest, DrawsInItsFillColourInsideItsBox) {
    LabelTTF* l = LabelTTF::create("HHHH", "", 40);
    ASSERT_NE(l, nullptr);
    l->setColor(Color3B{255, 0, 0});
    l->setAnchorPoint(Point(0, 0));
    l->setPosition(100, 300);
    addToScene(l);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    screenshot();
    // The anchor is the box's corner, so the box starts at (100, 300). x1 and y1 are exclusive
    // ends, and the casts drop any fraction of a point.
    const int x1 = 100 + static_cast<int>(l->getContentSize().width),
              y1 = 300 + static_cast<int>(l->getContentSize().height);
    int red = 0, outside = 0, tinted = 0;
    // The scan starts 50 pixels before the box on both axes, so ink that spills over its edges is
    // counted as outside.
    for (int y = 250; y < 400; ++y)
        for (int x = 50; x < 400; ++x) {
            Color4B c = uitest::at(frame, x, y);
            const bool inside = x >= 100 && x < x1 && y >= 300 && y < y1;
            // The conditional selects the counter itself, which is then incremented. Faint edge
            // pixels, with red of 100 or less, count for neither.
            if (c.r > 100) (inside ? red : outside)++;
            if (c.g != 0 || c.b != 0) ++tinted;
        }
    EXPECT_EQ(tinted, 0); // white glyphs under a red fill show no green or blue
    EXPECT_GT(red, 200);  // four bold strokes' worth of pixels
    EXPECT_EQ(outside, 0);
}

TEST_F(LabelTTFTest, UnknownFontNameFallsBackToTheDefaultFont) {
    LabelTTF* named = LabelTTF::create("Play", "NoSuchFontAnywhere", 20);
    LabelTTF* plain = LabelTTF::create("Play", "", 20);
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named->getTexture(), nullptr);
    // Equal extents for the same text and size are the sign that both labels ended up with the
    // same font.
    EXPECT_EQ(named->getContentSize(), plain->getContentSize());
    int lines = 0;
    for (auto& l : log) lines += l.find("NoSuchFontAnywhere") != std::string::npos;
    LabelTTF::create("Again", "NoSuchFontAnywhere", 20);
    EXPECT_EQ(lines, 1); // reported once, not on every label
    EXPECT_FALSE(ttf().resolveFont("").empty());
    // A font file by absolute path is taken as it is.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The path exists only on some machines; elsewhere this part is skipped and the test still
    // passes.
    if (FileUtils::instance().isFileExist(dejavu)) {
        EXPECT_EQ(ttf().resolveFont(dejavu), dejavu);
        EXPECT_NE(LabelTTF::create("Play", dejavu, 20)->getTexture(), nullptr);
    }
}

TEST_F(LabelTTFTest, HostileSizesAreCapped) {
    LabelTTF* l = LabelTTF::create("x", "", 20, Size(1e9f, 0), TextHAlign::Right);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->getTexture(), nullptr);
    // The requested width is far over the limit, so the picture must be exactly as wide as the
    // cap. The height below only has to stay within it.
    EXPECT_EQ(l->getTexture()->getPixelsWide(), TtfTextRasterizer::kMaxPictureSide);
    l->setFontSize(1e6f);
    EXPECT_LE(l->getTexture()->getPixelsHigh(), TtfTextRasterizer::kMaxPictureSide);
    l->setFontSize(-5); // ignored
    // The label keeps the huge size it was given: the cap applies to the picture, not to the
    // stored font size.
    EXPECT_EQ(l->getFontSize(), 1e6f);
}

TEST_F(LabelTTFTest, WithoutARasterizerNothingIsMeasuredOrDrawn) {
    // This has to come before the labels are created, since creating one already measures its
    // text.
    uninstallTtfTextRasterizer();
    ASSERT_EQ(backends().text, nullptr);
    LabelTTF* plain = LabelTTF::create("Hello", "", 20);
    LabelTTF* boxed =
        LabelTTF::create("Hello", "", 20, Size(120, 40), TextHAlign::Center, TextVAlign::Center);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    // A fixed box gives the size without measuring, so it survives; the label without one falls to
    // zero.
    EXPECT_EQ(boxed->getContentSize(), Size(120, 40));
    EXPECT_EQ(plain->getTexture(), nullptr);
    addToScene(plain);
    addToScene(boxed);
    plain->setString("changed");
    step();                     // draws nothing, crashes nothing
    installTtfTextRasterizer(); // the fixture's TearDown uninstalls it again
}

TEST_F(LabelTTFTest, OpenFontsAreCachedPerSize) {
    LabelTTF::create("a", "", 20);
    // Taken after the first label, so the 20-point font is already counted. Other text or a wrap
    // box at that size must not add to it.
    const std::size_t n = ttf().openFontCount();
    LabelTTF::create("b", "", 20);
    LabelTTF::create("c", "", 20, Size(100, 0), TextHAlign::Left);
    EXPECT_EQ(ttf().openFontCount(), n);
    LabelTTF::create("d", "", 21);
    // One new size adds exactly one font, which requires n to be below kMaxOpenFonts at this
    // point.
    EXPECT_EQ(ttf().openFontCount(), n + 1);
    // Runs 59 different sizes through the cache; the number of open fonts must stay within the
    // limit however many sizes were asked for.
    for (int s = 1; s < 60; ++s) LabelTTF::create("e", "", static_cast<float>(s));
    EXPECT_LE(ttf().openFontCount(), TtfTextRasterizer::kMaxOpenFonts);
}

} // namespace
