// Line breaking of label text: word boundaries, CJK characters with their punctuation, explicit
// breaks, over-long words. Every character measures 10 units, so widths read as character counts.

#include "engine/ui/TextLineBreaker.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tw::TextLineBreaker;

namespace {

float tenPerChar(std::string_view s) {
    return 10.f * static_cast<float>(tw::splitUtf8(s).size());
}

struct BreakCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, GivesTheExpectedLines) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(TextLineBreaker::breakLines(c.text, c.width, tenPerChar), c.lines);
}

const BreakCase kCases[] = {
    {"FitsOnOneLine", "hello world", 200, {"hello world"}},
    {"BreaksBetweenWords", "hello world", 60, {"hello", "world"}},
    {"SpacesAtABreakAreDropped", "aa   bb", 30, {"aa", "bb"}},
    {"LeadingIndentationStays", "  aa", 100, {"  aa"}},
    {"NoWidthBreaksOnlyAtNewlines", "one two\nthree", 0, {"one two", "three"}},
    {"CrLfIsOneBreak", "a\r\nb", 0, {"a", "b"}},
    {"EmptyTextIsOneEmptyLine", "", 50, {""}},
    {"TrailingNewlineGivesAnEmptyLine", "a\n", 50, {"a", ""}},
    {"NewlinesInsideWrappedText", "aa bb\ncc dd", 30, {"aa", "bb", "cc", "dd"}},
    {"CjkBreaksBetweenCharacters", "中文字符测试", 30, {"中文字", "符测试"}},
    // the comma may not begin a line: it stays with the character before it
    {"ClosingPunctuationStaysBehind", "我们去，好吗", 30, {"我们", "去，好", "吗"}},
    // the opening bracket may not end a line: it goes with the character after it
    {"OpeningPunctuationMovesOn", "我说「好」", 30, {"我说", "「好」"}},
    {"MixedLatinAndCjk", "Tap 两个 fruit", 60, {"Tap 两个", "fruit"}},
    {"OverlongWordIsSplit", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
    {"OverlongWordAfterAShortOne", "ab cdefgh", 40, {"ab", "cdef", "gh"}},
    {"CharacterWiderThanTheLineStaysWhole", "W", 5, {"W"}},
    {"MalformedBytesAreKeptAsCharacters", "\xff\xfe", 10, {"\xff", "\xfe"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineBreaking, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BreakCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(LineBreaking, NoLineIsWiderThanTheWidthOnLongMixedText) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "word 中文，mixed text（括号）and more ";
    for (float width : {30.f, 70.f, 130.f}) {
        std::string joined;
        for (const std::string& line : TextLineBreaker::breakLines(text, width, tenPerChar)) {
            EXPECT_LE(tenPerChar(line), width) << line;
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        // Nothing but the wrapped spaces goes missing.
        std::string noSpaces;
        for (char ch : text)
            if (ch != ' ') noSpaces += ch;
        std::string joinedNoSpaces;
        for (char ch : joined)
            if (ch != ' ') joinedNoSpaces += ch;
        EXPECT_EQ(joinedNoSpaces, noSpaces) << width;
    }
}

TEST(Utf8, SplitsCodePointsAndFlagsMalformedBytes) {
    auto cs = tw::splitUtf8("a\xC3\xA9中\xF0\x9F\x8D\x8E\xE4\xB8"); // a, é, 中, 🍎, truncated sequence
    ASSERT_EQ(cs.size(), 6u);
    EXPECT_EQ(cs[0].cp, U'a');
    EXPECT_EQ(cs[1].cp, U'é');
    EXPECT_EQ(cs[2].cp, U'中');
    EXPECT_EQ(cs[3].cp, U'\U0001F34E');
    EXPECT_EQ(cs[4].cp, 0xFFFDu);
    EXPECT_EQ(cs[5].cp, 0xFFFDu);
    EXPECT_EQ(cs[3].begin, 6u);
    EXPECT_EQ(cs[3].end, 10u);
    // Overlong encodings and surrogates are malformed.
    EXPECT_EQ(tw::splitUtf8("\xC0\xAF").front().cp, 0xFFFDu);
    EXPECT_EQ(tw::splitUtf8("\xED\xA0\x80").front().cp, 0xFFFDu);
}

} // namespace
