// Bitmap-font labels: the text extent from the .fnt metrics, glyph placement, alignment, bad
// font files, and what lands on screen.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/LabelBMFont.h"

#include <filesystem>
#include <fstream>

using namespace tw;
using uitest::at;
using uitest::near;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

class LabelBMFontTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        BMFontConfiguration::purgeCache();
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
        // The fixture font beside its page picture: each glyph rectangle in its own colour.
        std::filesystem::copy_file(std::string(TW_TEST_DATA_DIR) + "/ui/test.fnt",
                                   writableDir() + "test.fnt");
        Image page = uitest::blank(64, 32);
        uitest::fill(page, 0, 0, 10, 16, kRed);    // '0'
        uitest::fill(page, 10, 0, 6, 16, kGreen);  // '1'
        uitest::fill(page, 16, 0, 14, 20, kBlue);  // 'A'
        uitest::fill(page, 30, 0, 14, 20, kWhite); // 'V'
        uitest::fill(page, 44, 0, 20, 20, kWhite); // '中'
        uitest::savePng(page, writableDir() + "test_0.png");
        font = writableDir() + "test.fnt";
    }
    void TearDown() override {
        setLogSink({});
        setLogToStderr(true);
        BMFontConfiguration::purgeCache();
        HeadlessTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(writableDir() + name, std::ios::binary) << text;
        return writableDir() + name;
    }
    bool logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string font;
    std::vector<std::string> log;
};

struct ExtentCase {
    const char* name;
    std::string text;
    Size size;
};
void PrintTo(const ExtentCase& c, std::ostream* os) {
    *os << c.name;
}

const ExtentCase kExtents[] = {
    {"OneGlyph", "0", {12, 24}},
    {"AdvancesAddUp", "01", {20, 24}},
    {"KerningCountsForItsPair", "AV", {25, 24}},
    {"KerningIsOrdered", "VA", {28, 24}},
    {"SpaceAdvances", "0 1", {26, 24}},
    {"MissingCharactersAreSkipped", "0x1\xff", {20, 24}},
    {"NonAsciiGlyph", "中0", {34, 24}},
    {"WidestLineByLineCount", "0\n0110\n1", {40, 72}},
    {"EmptyText", "", {0, 0}},
};

class LabelBMFontExtent : public LabelBMFontTest, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(LabelBMFontExtent, ContentSizeIsTheTextExtent) {
    LabelBMFont* l = LabelBMFont::create(GetParam().text, font);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), GetParam().size);
    // The same through setString on a label that showed something else first.
    LabelBMFont* m = LabelBMFont::create("1111", font);
    m->setString(GetParam().text);
    EXPECT_EQ(m->getContentSize(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Texts, LabelBMFontExtent, ::testing::ValuesIn(kExtents),
                         [](const ::testing::TestParamInfo<ExtentCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(LabelBMFontTest, GlyphsSitOnTheirLinesWithOffsetsAndAlignment) {
    LabelBMFont* l = LabelBMFont::create("01\n0", font);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->glyphQuads().size(), 3u);
    // Line 0 top at 48: '0' at pen 0 + xoffset 1, its top 4 below the line top, 16 high.
    EXPECT_EQ(l->glyphQuads().quads()[0].box, Rect(1, 28, 10, 16));
    EXPECT_EQ(l->glyphQuads().quads()[1].box, Rect(14, 28, 6, 16));
    EXPECT_EQ(l->glyphQuads().quads()[2].box, Rect(1, 4, 10, 16));
    l->setAlignment(TextHAlign::Center); // the short line moves by half the difference (20 - 12)
    EXPECT_EQ(l->glyphQuads().quads()[2].box, Rect(5, 4, 10, 16));
    l->setAlignment(TextHAlign::Right);
    EXPECT_EQ(l->glyphQuads().quads()[2].box, Rect(9, 4, 10, 16));
    EXPECT_EQ(l->glyphQuads().quads()[0].box, Rect(1, 28, 10, 16)); // the widest line stays
    EXPECT_EQ(l->getContentSize(), Size(20, 48));
    EXPECT_FLOAT_EQ(l->getLineHeight(), 24.f);
}

TEST_F(LabelBMFontTest, BadFontFilesGiveNoLabelAndALogLine) {
    struct Bad {
        const char* file;
        std::string text; // empty: the file is not written
        const char* why;
    };
    const Bad bad[] = {
        {"missing.fnt", "", "not found"},
        {"nocommon.fnt", "info face=\"x\"\npage id=0 file=\"test_0.png\"\n", "common"},
        {"noheight.fnt", "common lineHeight=0 base=0\npage id=0 file=\"test_0.png\"\n", "lineHeight"},
        {"nopage.fnt", "common lineHeight=20 base=16\nchar id=48 x=0 y=0 width=4 height=4\n", "page"},
        {"nopicture.fnt", "common lineHeight=20 base=16\npage id=0 file=\"absent.png\"\n", "absent.png"},
        {"binary.fnt", std::string("BMF\x03\x01\x02", 6), "binary"},
        {"xml.fnt", "<?xml version=\"1.0\"?><font></font>", "XML"},
    };
    for (const Bad& b : bad) {
        log.clear();
        std::string path = b.text.empty() ? writableDir() + b.file : write(b.file, b.text);
        EXPECT_EQ(LabelBMFont::create("0", path), nullptr) << b.file;
        EXPECT_TRUE(logged(b.why)) << b.file;
    }
}

TEST_F(LabelBMFontTest, ToleratesOddLinesAndGlyphsOnUnknownPages) {
    // CRLF line ends, a byte-order mark, junk words, a glyph on page 3 that the file never names
    // and one with a negative size: the usable glyphs remain.
    std::string text = "\xEF\xBB\xBFinfo face=\"a b\" junk\r\n"
                       "common lineHeight=10 base=8 scaleW=64 scaleH=32 pages=1\r\n"
                       "page id=0 file=\"test_0.png\"\r\n"
                       "char id=48 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\r\n"
                       "char id=49 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=9 page=3\r\n"
                       "char id=50 x=0 y=0 width=-4 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\r\n"
                       "garbage line without tags = = =\r\n";
    LabelBMFont* l = LabelBMFont::create("0120", write("odd.fnt", text));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(18, 10));
}

// Glyph rectangles and metrics far outside any page once reached the renderer as pixel numbers
// that do not fit an int. Such glyphs are dropped; the sound ones still draw.
TEST_F(LabelBMFontTest, GlyphsFarOutsideTheirPageAreDroppedNotDrawn) {
    std::string text = "common lineHeight=10 base=8\n"
                       "page id=0 file=\"test_0.png\"\n"
                       "char id=48 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=9 page=0\n"
                       "char id=49 x=2000000000 y=2000000000 width=2000000000 height=9 xadvance=9 page=0\n"
                       "char id=50 x=0 y=0 width=10 height=16 xoffset=-2100000000 yoffset=2100000000 "
                       "xadvance=9 page=0\n"
                       "char id=51 x=0 y=0 width=10 height=16 xadvance=2100000000 page=0\n"
                       "kerning first=48 second=48 amount=-2100000000\n";
    auto cfg = BMFontConfiguration::parse(text, writableDir());
    ASSERT_NE(cfg, nullptr);
    EXPECT_NE(cfg->glyph(U'0'), nullptr);
    for (char32_t c : {U'1', U'2', U'3'}) EXPECT_EQ(cfg->glyph(c), nullptr) << static_cast<int>(c);
    EXPECT_EQ(cfg->kerning(U'0', U'0'), 0.f);
    LabelBMFont* l = LabelBMFont::create("0123", write("far.fnt", text));
    ASSERT_NE(l, nullptr);
    l->setPosition(100, 200);
    addToScene(l);
    step();
    EXPECT_EQ(l->getContentSize(), Size(9, 10));
}

TEST_F(LabelBMFontTest, DrawsItsGlyphsTintedAndFaded) {
    LabelBMFont* l = LabelBMFont::create("01", font);
    ASSERT_NE(l, nullptr);
    l->setAnchorPoint(Point(0, 0));
    l->setPosition(100, 200);
    addToScene(l);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    screenshot();
    // '0' covers x 101..110, y 204..219; '1' covers x 114..119.
    EXPECT_TRUE(near(at(frame, 105, 210), kRed)) << uitest::str(at(frame, 105, 210));
    EXPECT_TRUE(near(at(frame, 116, 210), kGreen)) << uitest::str(at(frame, 116, 210));
    EXPECT_TRUE(near(at(frame, 112, 210), Color4B{0, 0, 0, 255})); // the gap between them
    EXPECT_TRUE(near(at(frame, 105, 202), Color4B{0, 0, 0, 255})); // below the glyph's yoffset box

    l->setColor(Color3B{255, 255, 0}); // red stays red, green stays green under yellow
    l->setOpacity(128);
    step();
    ASSERT_TRUE(host().lastFrame(frame));
    EXPECT_TRUE(near(at(frame, 105, 210), Color4B{128, 0, 0, 255}, 3)) << uitest::str(at(frame, 105, 210));
    l->setColor(Color3B{0, 0, 255}); // blue tint removes red entirely
    l->setOpacity(255);
    step();
    ASSERT_TRUE(host().lastFrame(frame));
    EXPECT_TRUE(near(at(frame, 105, 210), Color4B{0, 0, 0, 255})) << uitest::str(at(frame, 105, 210));
}

TEST_F(LabelBMFontTest, FontFileIsParsedOncePerPath) {
    ASSERT_NE(LabelBMFont::create("0", font), nullptr);
    std::filesystem::remove(font); // a second label needs the cached configuration only
    LabelBMFont* again = LabelBMFont::create("01", font);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), Size(20, 24));
}

} // namespace
