// PNG and JPEG decoding and PNG saving through SDL2_image, and the refusal of damaged pictures.

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tw::Image;

namespace {

// A picture whose every pixel differs, with a few transparent and half-transparent ones.
Image pattern(int w, int h) {
    // One picture serves both the round trip and the failure tests. Each channel comes from the
    // position alone, so two calls with the same size give equal bytes.
    Image img = Image::filled(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // The factors 7 and 11 are odd, so modulo 256 they give a distinct value for each of
            // up to 256 columns and 256 rows. At x = 37, for instance, 259 is stored as 3.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>((x + y) * 3);
            // Column 0 is tested before row 0: pixel (0, 0) gets alpha 0, (1, 0) gets 128 and (1,
            // 1) gets 255. Transparent pixels below the top row keep a colour, such as green 11 at
            // (0, 1), so a codec that drops hidden colour fails the round trip.
            p[3] = static_cast<uint8_t>(x == 0 ? 0 : y == 0 ? 128 : 255);
        }
    return img;
}

// A file that cannot be opened gives an empty vector rather than an error, which is why callers
// assert a minimum size before they use the bytes.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest builds a new fixture for each test, so lines_ starts empty and a test can count the
// log lines of its own codec calls.
class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running at the same time
        // out of each other's files.
        dir_ = fs::temp_directory_path() / ("tw-codec-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The sink holds a pointer to this fixture, so TearDown must put the old one back before
        // the fixture is destroyed.
        oldSink_ = tw::setLogSink([this](const std::string& l) { lines_.push_back(l); });
        tw::setLogToStderr(false);
    }
    void TearDown() override {
        tw::setLogToStderr(true);
        tw::setLogSink(oldSink_);
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing.
        fs::remove_all(dir_, ec);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::vector<uint8_t> savedPng(const Image& img) {
        // EXPECT is used because ASSERT returns without a value and will not compile in a function
        // that returns bytes.
        EXPECT_TRUE(codec_.savePng(img, path("p.png").c_str()));
        return readAll(path("p.png"));
    }

    tw::SdlImageCodec codec_;
    fs::path dir_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> oldSink_;
};

} // namespace

TEST_F(CodecTest, PngRoundTripKeepsEveryByte) {
    for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {256, 3}}) {
        Image img = pattern(w, h);
        std::vector<uint8_t> bytes = savedPng(img);
        ASSERT_GT(bytes.size(), 8u);
        Image back;
        ASSERT_TRUE(codec_.decode(bytes.data(), bytes.size(), back)) << w << "x" << h;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        // Comparing inside EXPECT_TRUE makes a failure print the size instead of pixel bytes.
        EXPECT_TRUE(back.rgba == img.rgba) << w << "x" << h;
    }
    EXPECT_TRUE(lines_.empty());
}

TEST_F(CodecTest, JpegDecodesToOpaqueRgbaOfTheRightColours) {
    // Flat blocks survive JPEG well enough to compare within a tolerance.
    Image img;
    // The colour edge at x = 16 lies on a border of JPEG's 8-pixel blocks, also when colour is
    // stored at half resolution, so the halves do not bleed into each other.
    img.width = 32;
    img.height = 16;
    img.rgba.resize(32 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 16 ? 220 : 20, p[1] = x < 16 ? 40 : 200, p[2] = 60, p[3] = 255;
        }
    ASSERT_TRUE(codec_.saveJpeg(img, path("p.jpg").c_str(), 95));
    std::vector<uint8_t> bytes = readAll(path("p.jpg"));
    int w = 0, h = 0;
    ASSERT_TRUE(tw::SdlImageCodec::peekSize(bytes.data(), bytes.size(), w, h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    Image back;
    ASSERT_TRUE(codec_.decode(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.width, 32);
    ASSERT_EQ(back.height, 16);
    // Both samples lie well inside their half. Swapping red and blue would turn 220 into 60 on the
    // left, far outside the tolerance of 12.
    for (auto [x, y] : {std::pair{4, 8}, {27, 8}}) {
        const uint8_t* got = back.pixel(x, y);
        const uint8_t* want = img.pixel(x, y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 12) << "x=" << x << " channel " << k;
        // JPEG stores no alpha, so the decoder has to fill in 255.
        EXPECT_EQ(got[3], 255);
    }
}

// Twenty thousand empty scans in a JPEG kept the decoder busy for 83 s: the scans are counted first.
TEST_F(CodecTest, AJpegOfTooManyScansIsRefusedBeforeDecoding) {
    Image img = pattern(16, 16);
    ASSERT_TRUE(codec_.saveJpeg(img, path("s.jpg").c_str(), 90));
    const std::vector<uint8_t> jpeg = readAll(path("s.jpg"));
    ASSERT_GT(jpeg.size(), 4u);
    // Empty scans of one component before the end-of-image marker.
    const uint8_t emptyScan[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
    std::vector<uint8_t> many(jpeg.begin(), jpeg.end() - 2);
    // One more than the limit, so the added scans exceed it without counting the picture's own.
    for (int i = 0; i < tw::SdlImageCodec::kMaxJpegScans + 1; ++i)
        many.insert(many.end(), std::begin(emptyScan), std::end(emptyScan));
    many.insert(many.end(), {0xFF, 0xD9});
    Image out;
    lines_.clear();
    EXPECT_FALSE(codec_.decode(many.data(), many.size(), out));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("more than 300 scans"), std::string::npos) << lines_[0];
    EXPECT_TRUE(codec_.decode(jpeg.data(), jpeg.size(), out)) << "one scan is a picture";
}

TEST_F(CodecTest, DamagedPicturesAreRefusedWithALogLine) {
    const std::vector<uint8_t> png = savedPng(pattern(40, 30));
    // Guarantees that the fixed offsets up to 23 and the one 20 bytes before the end exist.
    ASSERT_GT(png.size(), 100u);

    // The vector is taken by value, so png stays intact for the next case. Setting byte 18 to 0x77
    // turns the width from 40 into 30504.
    auto withByte = [](std::vector<uint8_t> b, std::size_t at, uint8_t value) {
        b[at] = value;
        return b;
    };
    auto bigHeader = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b = png;
        // PNG keeps the width in bytes 16 to 19 and the height in 20 to 23, highest byte first:
        // 100000 becomes 00 01 86 A0.
        for (int k = 0; k < 4; ++k) b[16 + k] = static_cast<uint8_t>(w >> (24 - 8 * k));
        for (int k = 0; k < 4; ++k) b[20 + k] = static_cast<uint8_t>(h >> (24 - 8 * k));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png cut in half", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"png image data damaged",
         withByte(png, png.size() - 20, static_cast<uint8_t>(png[png.size() - 20] ^ 0x5A))},
        {"png header damaged", withByte(png, 18, 0x77)},
        {"png claims 100000x100000", bigHeader(100000, 100000)},
        {"png claims zero width", bigHeader(0, 30)},
        {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"jpeg garbage segment", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F', 0, 1, 1, 0, 0,
                                  1,    0,    1,    0,    0,    0xFF, 0xDA, 0x00, 0x08, 1,   2, 3, 4, 5, 6}},
        {"bmp", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  0x28,
                 0,   0,   0,    1, 0, 0, 0, 1, 0, 0, 0,    1, 0, 24, 0}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a line logged by an earlier one cannot satisfy the check
        // below.
        lines_.clear();
        Image out;
        out.width = 3; // must stay as it was on failure
        EXPECT_FALSE(codec_.decode(c.bytes.data(), c.bytes.size(), out)) << c.name;
        EXPECT_EQ(out.width, 3) << c.name;
        EXPECT_FALSE(lines_.empty()) << c.name << ": no log line";
    }
    lines_.clear();
    Image out;
    EXPECT_FALSE(codec_.decode(nullptr, 10, out));
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(CodecTest, SavingFailsCleanly) {
    Image bad;
    bad.width = 2;
    bad.height = 2;
    // A 2 x 2 picture needs 16 bytes, so the size and the data disagree.
    bad.rgba.resize(3);
    EXPECT_FALSE(codec_.savePng(bad, path("bad.png").c_str()));
    EXPECT_FALSE(codec_.savePng(Image{}, path("empty.png").c_str()));
    EXPECT_FALSE(codec_.savePng(pattern(4, 4), path("no/such/dir/x.png").c_str()));
    EXPECT_FALSE(codec_.savePng(pattern(4, 4), nullptr));
    // One line for each of the four refusals: short data, an empty picture, a missing folder and a
    // null path.
    EXPECT_EQ(lines_.size(), 4u);
    EXPECT_FALSE(fs::exists(path("bad.png")));
}
