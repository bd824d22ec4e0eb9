// Text helpers: number formatting and parsing, and the bracketed point texts.

#include "data/StrExt.h"
#include "data/PointStrExt.h"

#include <gtest/gtest.h>

// Exactly two parts inside round brackets are needed. Fractions are cut, so 3.7 reads as 3, and a
// part without a number, empty or letters, counts as 0, yet a number too large for int makes the
// whole text fail.
TEST(PointStrExt, CellFromText) {
    struct Case {
        const char* text;
        bool ok;
        int col, row;
    } cases[] = {
        {"(3,4)", true, 3, 4},
        {"(3.7,4)", true, 3, 4},
        {"(3,4,5)", false, 0, 0},
        {"()", false, 0, 0},
        {"", false, 0, 0},
        {"(", false, 0, 0},
        {"(,)", true, 0, 0},
        {"(-2,10)", true, -2, 10},
        {"( 8 , 1)", true, 8, 1},
        {"[5;6]", false, 0, 0},
        {"x5,6y", false, 0, 0},
        {"(a,b)", true, 0, 0},
        {"(99999999999,1)", false, 0, 0},
    };
    for (const Case& c : cases) {
        int col = 0, row = 0;
        EXPECT_EQ(PointStrExt::stringToCell(c.text, col, row), c.ok) << c.text;
        // After a refused text the outputs are not compared; the zeros in those rows are only
        // fillers.
        if (c.ok) {
            EXPECT_EQ(col, c.col) << c.text;
            EXPECT_EQ(row, c.row) << c.text;
        }
    }
}

// No failure flag exists here: a text without exactly two parts gives (0,0), the same as a real
// origin.
TEST(PointStrExt, FloatPointFromText) {
    struct Case {
        const char* text;
        float x, y;
    } cases[] = {
        {"(32.000000,891.500000)", 32.f, 891.5f},
        {"(-1.25,0.5)", -1.25f, 0.5f},
        {"(1,2,3)", 0, 0},
        {"(7)", 0, 0},
    };
    for (const Case& c : cases) {
        tw::Point p = PointStrExt::stringToPosition(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
}

TEST(PointStrExt, PointsToText) {
    EXPECT_EQ(PointStrExt::positionToString({32.f, 891.5f}), "(32.000000,891.500000)");
    // Round trip of a pixel point through its text.
    tw::Point p(123.25f, -4.5f);
    // Both coordinates are exact in binary and fit the six decimals written, so the text loses
    // nothing.
    EXPECT_EQ(PointStrExt::stringToPosition(PointStrExt::positionToString(p)), p);
}

TEST(StrExt, IntToStringAndFormat) {
    EXPECT_EQ(StrExt::intToString(-5), "-5");
    EXPECT_EQ(StrExt::intToString(0), "0");
    EXPECT_EQ(StrExt::intToString(2147483647), "2147483647");
    EXPECT_EQ(StrExt::stringWithFormat("%s%d%s", "Time: ", 120, "s"), "Time: 120s");
    // Longer than the usual buffer: formatted in full, not cut.
    std::string big(20000, 'q');
    EXPECT_EQ(StrExt::stringWithFormat("<%s>", big.c_str()), "<" + big + ">");
}

// Leading spaces are skipped and reading stops at the first character that does not fit the type:
// 3.7 gives 3 as int, -2.5e1 gives -25 as float. Text with no number gives 0 instead of an error.
TEST(StrExt, StringToNumReadsLikeATextStream) {
    struct IntCase {
        const char* text;
        int value;
    } ints[] = {{"42", 42}, {"  42abc", 42}, {"-7", -7}, {"3.7", 3}, {"abc", 0}, {"", 0}, {"+5", 5}};
    for (const IntCase& c : ints) EXPECT_EQ(StrExt::stringToNum<int>(c.text), c.value) << c.text;
    struct FloatCase {
        const char* text;
        float value;
    } floats[] = {{"891.5", 891.5f}, {"-2.5e1", -25.f}, {" 1.5x", 1.5f}, {"x", 0.f}, {"4", 4.f}};
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(StrExt::stringToNum<float>(c.text), c.value) << c.text;
}
