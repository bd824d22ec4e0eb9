/*
 * Saves the host's last frame into the gallery before any comparison, so there is a picture to
 * look at when the golden is absent or differs. The same frame then either replaces the golden or
 * is compared with it channel by channel. The fatal asserts leave only shot(), so the calling test
 * goes on after one.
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
    return env && *env ? fs::path(env) : fs::path(TW_BUILD_DIR) / "gallery";
}

void shot(tw::HeadlessHost& host, const std::string& file, const fs::path& goldenDir) {
    std::error_code ec;
    fs::create_directories(galleryDir(), ec);
    ASSERT_TRUE(host.saveScreenshot((galleryDir() / file).string())) << file;
    if (goldenDir.empty()) return;
    const fs::path ref = goldenDir / file;
    tw::Image frame;
    ASSERT_TRUE(host.lastFrame(frame));
    if (const char* up = std::getenv("TW_UPDATE_GOLDENS"); up && std::string(up) == "1") {
        fs::create_directories(ref.parent_path(), ec);
        ASSERT_TRUE(tw::backends().images->savePng(frame, ref.string().c_str()));
        return;
    }
    std::vector<uint8_t> bytes = tw::FileUtils::instance().getData(ref.string(), tw::ReadMode::Raw);
    ASSERT_FALSE(bytes.empty()) << "no golden " << ref << " (TW_UPDATE_GOLDENS=1 writes it)";
    tw::Image want;
    ASSERT_TRUE(tw::backends().images->decode(bytes.data(), bytes.size(), want));
    ASSERT_EQ(want.width, frame.width);
    ASSERT_EQ(want.height, frame.height);
    // The loop reads both buffers with one index, which is why the sizes are checked first. A
    // 640x960 RGBA frame has 2,457,600 channel values, so up to 24,575 may be off by more than 32.
    std::size_t off = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i)
        if (std::abs(int(want.rgba[i]) - int(frame.rgba[i])) > 32) ++off;
    EXPECT_LT(off, want.rgba.size() / 100)
        << file << ": " << off << " channels differ; compare " << (galleryDir() / file) << " with " << ref;
}

} // namespace goldenshot
