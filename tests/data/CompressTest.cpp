// The compressed form of game.json: header, inflate, and the failures that must end in null.

#include "DataTestEnv.h"
#include "data/Uncompress.h"

using namespace datatest;

namespace {
// Writes the new size over the first four bytes, low byte first, and leaves the compressed stream
// behind them as it was. Size 299 (0x12B) becomes 2B 01 00 00. The parameter is a copy, so the
// caller's buffer stays usable for the next case; it must hold at least four bytes.
std::vector<uint8_t> withStatedSize(std::vector<uint8_t> file, uint32_t size) {
    for (int i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(size >> (8 * i));
    return file;
}
} // namespace

TEST(Uncompress, RoundTripGivesExactlyTheStatedSize) {
    const std::string text = "{\"link\":{\"info\":{\"contentID\":[1,2,3]}}}";
    auto packed = Uncompress::compressData(text);
    ASSERT_GE(packed.size(), 4u);
    // The header is put together low byte first. This text has 39 characters, so the first byte is
    // 39 and the other three are 0.
    EXPECT_EQ(packed[0] | (packed[1] << 8) | (packed[2] << 16) | (packed[3] << 24),
              static_cast<int>(text.size()));
    std::vector<uint8_t> out;
    ASSERT_TRUE(Uncompress::uncompressData(packed, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

TEST(Uncompress, BadInputGivesNothing) {
    const std::string text(300, 'x');
    const auto good = Uncompress::compressData(text);
    auto corrupt = good;
    // Both flips land beyond the four header bytes, so the stated size stays 300 and the failure
    // has to come from the stream itself.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    corrupt[5] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"shorter than the header", {0x05, 0x00, 0x00}},
        {"header only", {0x05, 0x00, 0x00, 0x00}},
        {"stated size smaller than the text", withStatedSize(good, 299)},
        {"stated size zero", withStatedSize(good, 0)},
        {"stated size over the cap", withStatedSize(good, 0xFFFFFFFFu)},
        {"corrupt stream", corrupt},
        {"truncated stream", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
    };
    for (const Case& c : cases) {
        // Starts with three bytes in it, so the check for empty shows that a failed call clears
        // old content.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(Uncompress::uncompressData(c.file, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

// The seven characters of the text are followed by 25 zero bytes, making up the 32 stated.
TEST(Uncompress, LargerStatedSizeLeavesZeroBytesAfterTheText) {
    const std::string text = "{\"a\":1}";
    std::vector<uint8_t> out;
    ASSERT_TRUE(Uncompress::uncompressData(withStatedSize(Uncompress::compressData(text), 32), out));
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + text.size()), text);
    for (std::size_t i = text.size(); i < out.size(); ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(Uncompress, OwningFormFreesInputAndReportsSize) {
    const std::string text = "hello";
    auto packed = Uncompress::compressData(text);
    std::unique_ptr<uint8_t[]> in(new uint8_t[packed.size()]);
    std::copy(packed.begin(), packed.end(), in.get());
    // Starts at a wrong value so that a call which never sets the size is noticed.
    std::size_t size = 99;
    auto out = Uncompress::uncompressData(std::move(in), packed.size(), size);
    ASSERT_TRUE(out);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(std::string(out.get(), out.get() + size), text);

    // A length of 0 must give null and also reset the size, which still holds 5 from the call
    // before.
    std::unique_ptr<uint8_t[]> none(new uint8_t[1]);
    EXPECT_FALSE(Uncompress::uncompressData(std::move(none), 0, size));
    EXPECT_EQ(size, 0u);
}

TEST_F(DataTest, ReadJsonCompressDataNullCases) {
    const std::string doc = "{\"link\":{\"content\":{}}}";
    auto good = Uncompress::compressData(doc);
    putRawResource("ok.json", good);
    // One byte less than the 23 of the document, so the text no longer fits its stated size.
    putRawResource("small.json", withStatedSize(good, static_cast<uint32_t>(doc.size() - 1)));
    putRawResource("empty.json", {});
    putRawResource("notjson.json", Uncompress::compressData("this is not json"));

    EXPECT_TRUE(Data::readJsonCompressData("", "ok.json").isObject());
    // absent.json is never written, and notjson.json inflates well but fails in the parser; the
    // caller sees null for both.
    for (const char* name : {"small.json", "empty.json", "absent.json", "notjson.json"})
        EXPECT_TRUE(Data::readJsonCompressData("", name).isNull()) << name;
}

TEST_F(DataTest, ReadJsonCompressDataStopsAtTheFirstZeroByte) {
    std::string text = "{\"a\":1}";
    // Appended on its own, because a C string literal added with += would end at its first zero
    // byte.
    text.push_back('\0');
    text += "garbage that does not parse {{{";
    putRawResource("z.json", Uncompress::compressData(text));
    Json::Value v = Data::readJsonCompressData("", "z.json");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v["a"].asInt(), 1);
}
