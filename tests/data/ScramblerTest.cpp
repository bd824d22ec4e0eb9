// The byte scrambler: the shipped table pair, the position offset, and the loader's normal mode.

#include "DataTestEnv.h"
#include "data/CEncrpyArrayMgr.h"
#include "data/CEncrpyDecrpyMgr.h"

#include <array>
#include <cstdio>
#include <set>

using namespace datatest;

// The set shows that no value occurs twice in E, and the two lookups show that each table undoes
// the other in both directions.
TEST(Scrambler, DecodeTableInvertsTheEncodePermutation) {
    const uint8_t* e = CEncrpyDecrpyMgr::encodeTable();
    const uint8_t* d = CEncrpyDecrpyMgr::decodeTable();
    std::set<int> seen(e, e + 256);
    EXPECT_EQ(seen.size(), 256u) << "E is not a permutation";
    for (int x = 0; x < 256; ++x) {
        EXPECT_EQ(d[e[x]], x) << "x=" << x;
        EXPECT_EQ(e[d[x]], x) << "x=" << x;
    }
}

// Both tables are built again from the seed into local arrays, so the shipped bytes and the
// generator's output cannot drift apart unnoticed.
TEST(Scrambler, ShippedTablesAreTheOnesOfTheTableSeed) {
    uint8_t a[256], b[256];
    CEncrpyArrayMgr::makeTables(CEncrpyDecrpyMgr::kTableSeed, a, b);
    EXPECT_TRUE(std::equal(a, a + 256, CEncrpyDecrpyMgr::encodeTable()));
    EXPECT_TRUE(std::equal(b, b + 256, CEncrpyDecrpyMgr::decodeTable()));
}

TEST(Scrambler, RoundTripKeepsEveryLength) {
    // Empty and tiny buffers, then lengths on both sides of 255 and 510, where the position offset
    // starts over.
    for (std::size_t len : {0u, 1u, 2u, 254u, 255u, 256u, 257u, 510u, 511u, 4096u}) {
        std::vector<uint8_t> data(len);
        for (std::size_t i = 0; i < len; ++i) data[i] = static_cast<uint8_t>((i * 131 + 7) ^ (i >> 3));
        auto copy = data;
        CEncrpyDecrpyMgr::EncrpyData(copy.data(), copy.size());
        // A byte can scramble to itself, so a very short buffer may come out unchanged by chance;
        // only longer ones must differ.
        if (len > 16) {
            EXPECT_NE(copy, data) << "len=" << len;
        }
        CEncrpyDecrpyMgr::DecrpyData(copy.data(), copy.size());
        EXPECT_EQ(copy, data) << "len=" << len;
    }
}

// The offset at index i is i % 255 + 1: indexes 0, 255 and 510 get 1, while 1 and 256 get 2. The
// table is a permutation, so equal bytes come out equal exactly when their offsets match, whatever
// the value.
TEST(Scrambler, OffsetRepeatsEvery255BytesNot256) {
    struct Case {
        std::size_t second;
        bool sameOutput;
    };
    for (Case c : {Case{255, true}, Case{256, false}, Case{510, true}, Case{1, false}}) {
        for (int value : {0, 0x41, 0xFF}) {
            std::vector<uint8_t> buf(c.second + 1, 0x00);
            buf[0] = buf[c.second] = static_cast<uint8_t>(value);
            CEncrpyDecrpyMgr::EncrpyData(buf.data(), buf.size());
            EXPECT_EQ(buf[0] == buf[c.second], c.sameOutput) << "index " << c.second << " value " << value;
        }
    }
}

TEST(Scrambler, ScrambleStepMatchesItsFormula) {
    std::vector<uint8_t> buf = {0x00, 0x10, 0xFE, 0xFF};
    auto out = buf;
    CEncrpyDecrpyMgr::EncrpyData(out.data(), out.size());
    const uint8_t* e = CEncrpyDecrpyMgr::encodeTable();
    // The sum wraps to a byte before the lookup: 0xFE at index 2 gives 0xFE + 3 = 0x101, so
    // E[0x01] is expected.
    for (std::size_t i = 0; i < buf.size(); ++i)
        EXPECT_EQ(out[i], e[static_cast<uint8_t>(buf[i] + i % 255 + 1)]) << "i=" << i;
}

TEST_F(DataTest, LoaderNormalModeUndoesTheScrambleRawModeDoesNot) {
    const std::string text = "picture bytes \x01\x02 and more";
    putRawResource("pic.png", scrambled(text));
    auto normal = tw::FileUtils::instance().getData("pic.png", tw::ReadMode::Normal);
    auto raw = tw::FileUtils::instance().getData("pic.png", tw::ReadMode::Raw);
    EXPECT_EQ(std::string(normal.begin(), normal.end()), text);
    EXPECT_EQ(raw, scrambled(text));
}

TEST_F(DataTest, GenerateArrayLogsAPermutationAndItsInverse) {
    CEncrpyArrayMgr::GenerateArray();
    auto parse = [&](const std::string& head) {
        std::vector<int> values;
        for (std::size_t i = 0; i < logs_.size(); ++i) {
            if (logs_[i] != head) continue;
            for (std::size_t row = 1; row <= 16 && i + row < logs_.size(); ++row) {
                const char* p = logs_[i + row].c_str();
                unsigned v;
                int n;
                int inRow = 0;
                // sscanf does not count %n in its result, so 1 means one number was read; n then
                // holds the characters consumed and moves p to the next number.
                while (std::sscanf(p, " 0x%x,%n", &v, &n) == 1) {
                    values.push_back(static_cast<int>(v));
                    p += n;
                    ++inRow;
                }
                EXPECT_EQ(inRow, 16) << logs_[i + row];
            }
        }
        return values;
    };
    auto a = parse("a[256] = {");
    auto b = parse("b[256] = {");
    // A short table, or a head logged twice, stops the test here, before the loop indexes the
    // vectors by k.
    ASSERT_EQ(a.size(), 256u);
    ASSERT_EQ(b.size(), 256u);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(b[a[k]], k);
}
