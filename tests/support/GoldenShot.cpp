/*
 * Saves headless frames as pictures and checks them against stored goldens. shot() writes the
 * full-size frame into the gallery first, then passes the same frame to expectGolden(), which
 * shrinks it and either rewrites the golden or counts the channel values that stray too far.
 * Failures are gtest assertions, so a fatal one leaves only the function it is in and the caller
 * runs on.
 */
#include "support/GoldenShot.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace goldenshot {

fs::path galleryDir() {
    const char* env = std::getenv("TW_GALLERY_DIR");
    // An empty variable counts as unset; otherwise pictures would land in the working directory.
    return env && *env ? fs::path(env) : fs::path(TW_BUILD_DIR) / "gallery";
}

void shot(tw::HeadlessHost& host, const std::string& file, const fs::path& goldenDir, int shrink) {
    std::error_code ec;
    fs::create_directories(galleryDir(), ec);
    ASSERT_TRUE(host.saveScreenshot((galleryDir() / file).string())) << file;
    if (goldenDir.empty()) return;
    tw::Image frame;
    ASSERT_TRUE(host.lastFrame(frame));
    expectGolden(frame, goldenDir / file, shrink, (galleryDir() / file).string());
}

namespace {
// Each pixel of the result is the mean of a `shrink` x `shrink` block of `img`.
tw::Image reduced(const tw::Image& img, int shrink) {
    if (shrink <= 1) return img;
    // Integer division drops what does not fill a block: at shrink 2, a width of 641 gives 320 and
    // the last column is ignored.
    tw::Image out = tw::Image::filled(img.width / shrink, img.height / shrink);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) sum += img.pixel(x * shrink + dx, y * shrink + dy)[c];
                out.pixel(x, y)[c] = static_cast<uint8_t>(sum / (shrink * shrink));
            }
    return out;
}
} // namespace

void expectGolden(const tw::Image& full, const fs::path& golden, int shrink, const std::string& shown,
                  Tolerance tolerance) {
    const tw::Image frame = reduced(full, shrink);
    // Only the exact value "1" rewrites, and it returns before any comparison.
    if (const char* up = std::getenv("TW_UPDATE_GOLDENS"); up && std::string(up) == "1") {
        std::error_code ec;
        fs::create_directories(golden.parent_path(), ec);
        ASSERT_TRUE(tw::backends().images->savePng(frame, golden.string().c_str()));
        return;
    }
    std::vector<uint8_t> bytes = tw::FileUtils::instance().getData(golden.string(), tw::ReadMode::Raw);
    ASSERT_FALSE(bytes.empty()) << "no golden " << golden << " (TW_UPDATE_GOLDENS=1 writes it)";
    tw::Image want;
    ASSERT_TRUE(tw::backends().images->decode(bytes.data(), bytes.size(), want));
    // Sizes must match first, because the loop below indexes both buffers by the golden's length.
    ASSERT_EQ(want.width, frame.width);
    ASSERT_EQ(want.height, frame.height);
    std::size_t off = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i)
        if (std::abs(int(want.rgba[i]) - int(frame.rgba[i])) > tolerance.channel) ++off;
    // With the default tolerance a difference of 32 passes and 33 is off. A 320x480 golden has
    // 614400 values, so 6143 may be off and 6144 fail.
    EXPECT_LT(off, static_cast<std::size_t>(static_cast<double>(want.rgba.size()) * tolerance.share))
        << golden.filename() << ": " << off << " channels differ; compare " << shown << " with " << golden;
}

} // namespace goldenshot
