// A window session on SDL's display-less "dummy" video driver: input queued before the run
// reaches the game on frame 1, is recorded with that frame, and replays headless to the same
// picture.

#include "app/HostSession.h"
#include "app/InputScript.h"

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WindowRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tw-win-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl + "/";
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Kept up across the session so that the events queued here survive until its first frame.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        tw::setLogToStderr(false);
    }
    void TearDown() override {
        tw::setLogToStderr(true);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Largest difference of a colour channel between two pictures of the same size (256: unreadable
    // or of different sizes).
    static int largestDifference(const std::string& a, const std::string& b) {
        tw::Image ia, ib;
        if (!decode(a, ia) || !decode(b, ib) || ia.width != ib.width || ia.height != ib.height) return 256;
        int most = 0;
        for (std::size_t i = 0; i < ia.rgba.size(); ++i) {
            if (i % 4 == 3) continue; // a window has no alpha channel of its own
            most = std::max(most, std::abs(int(ia.rgba[i]) - int(ib.rgba[i])));
        }
        return most;
    }
    static bool decode(const std::string& path, tw::Image& out) {
        std::ifstream in(path, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tw::SdlImageCodec codec;
        return !data.empty() && codec.decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), out);
    }
    HostOptions options(const std::string& data) const {
        HostOptions o;
        o.demo = true; // a scene where a touch visibly moves something
        o.width = 320;
        o.height = 480;
        o.sizeGiven = true;
        o.dataDir = dir + data;
        return o;
    }

    std::string dir;
};

} // namespace

TEST_F(WindowRecordingTest, WindowInputIsRecordedWithItsFrameAndReplaysHeadless) {
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100); // design (100, 760): the window is half the design size
    mouse(SDL_MOUSEBUTTONUP, 60, 120);
    escape();
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10); // held while the window is minimised: cancelled
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    HostOptions win = options("win");
    win.frames = 30;
    win.clock = 1700000321;
    win.clockGiven = true;
    win.record = dir + "win.txt";
    win.screenshotsAt.emplace_back(30, dir + "win-30.png");
    ASSERT_EQ(runHostSession(win), kHostOk);

    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::load(win.record, s, error)) << error;
    EXPECT_EQ(s.clock, 1700000321);
    EXPECT_EQ(s.endFrame, 30);
    std::vector<std::string> lines;
    for (const InputEvent& e : s.events) lines.push_back(InputScript::formatEvent(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"1 began 0 100 760", "1 ended 0 120 720", "1 back",
                                               "1 began 0 20 940", "1 cancelled 0 20 940", "1 background",
                                               "1 foreground"}));

    HostOptions replay = options("headless");
    replay.headless = true;
    replay.replay = win.record;
    replay.screenshotsAt.emplace_back(30, dir + "headless-30.png");
    ASSERT_EQ(runHostSession(replay), kHostOk);
    // The window's surface blends without an alpha channel, so colours may differ by a few steps;
    // where the replay put the cursor they would differ by far more.
    EXPECT_LE(largestDifference(dir + "win-30.png", dir + "headless-30.png"), 4);

    HostOptions still = options("still");
    still.headless = true;
    still.clock = 1700000321;
    still.clockGiven = true;
    still.screenshotsAt.emplace_back(30, dir + "still-30.png");
    ASSERT_EQ(runHostSession(still), kHostOk);
    EXPECT_GT(largestDifference(dir + "win-30.png", dir + "still-30.png"), 64);
}
