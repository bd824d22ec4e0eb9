// The minimal host example as an app developer starts it: headless it shows the title screen (its
// golden), answers the game's host methods with its stubs, and the back key on the title ends it.

#include "support/GoldenShot.h"

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(MinimalHostTest, ShowsTheTitleAndLeavesOnTheBackKey) {
    const fs::path dir = fs::path(TW_BUILD_DIR) / "minimal-host-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "title.png", out = dir / "out.txt";
    const std::string cmd = std::string(TW_EMULATOR) + " " + TW_MINIMAL_HOST + " --frames 300 --screenshot " +
                            shot.string() + " --data-dir " + (dir / "data").string() + " > " + out.string() +
                            " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    EXPECT_NE(text.str().find("host method GoogleExitGame"), std::string::npos) << text.str();
    EXPECT_TRUE(fs::exists(dir / "data")); // the game's settings went to the writable folder

    tw::SdlImageCodec* codec = tw::installSdlImageCodec();
    std::vector<uint8_t> bytes = tw::FileUtils::instance().getData(shot.string(), tw::ReadMode::Raw);
    tw::Image frame;
    ASSERT_TRUE(tw::backends().images->decode(bytes.data(), bytes.size(), frame));
    goldenshot::expectGolden(frame, fs::path(TW_TEST_DATA_DIR) / "screens" / "minimal_host_title.png", 2,
                             shot.string());
    if (codec) tw::uninstallSdlImageCodec();
}
