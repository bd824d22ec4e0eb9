// The desktop host: sets up files and language, opens a window (or a headless surface), launches
// the application and runs its frames.

#include "DemoApp.h"
#include "HostOptions.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backend/curl/CurlTransport.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/mixer/MixerAudioBackend.h"
#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/platform/Backends.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    return ec ? dir : p.lexically_normal().string();
}

bool isDir(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

// The platform's per-user data folder.
std::string defaultDataDir() {
    if (char* pref = SDL_GetPrefPath("Tarnwick", "tarnwick")) {
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarnwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarnwick";
    return "tarnwick-data";
}

// The build's res folder, else a res folder beside the executable.
std::string defaultResDir() {
    std::string built = TW_APP_RES_DIR;
    if (isDir(built)) return built;
    if (char* base = SDL_GetBasePath()) {
        std::string beside = std::string(base) + "res";
        SDL_free(base);
        if (isDir(beside)) return beside;
    }
    return built;
}

int launch(tw::Application& app) {
    if (!app.applicationDidFinishLaunching()) {
        tw::logLine("tarnwick: the application did not start");
        return 1;
    }
    return 0;
}

int runHeadless(const HostOptions& opt) {
    tw::HeadlessHost host(opt.width, opt.height);
    if (!host.ok()) return 1;
    std::unique_ptr<tw::Application> app = tw_demo_create_application();
    int rc = launch(*app);
    if (rc == 0) {
        long frames = opt.frames > 0 ? opt.frames : 1;
        for (long i = 0; i < frames && !tw::Director::getInstance()->isEnding(); ++i) host.step();
        if (!opt.screenshot.empty() && !host.saveScreenshot(opt.screenshot)) rc = 1;
    }
    tw::Director::getInstance()->reset();
    return rc;
}

int runWindow(const HostOptions& opt) {
    tw::SdlWindowHost host;
    tw::WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.fitToDisplay = !opt.sizeGiven;
    if (!host.open(wo)) return 1;
    if (!opt.screenshot.empty()) host.setCaptureFrames(true);
    std::unique_ptr<tw::Application> app = tw_demo_create_application();
    int rc = launch(*app);
    if (rc == 0) {
        host.run(opt.frames);
        if (!opt.screenshot.empty() && !host.saveScreenshot(opt.screenshot)) rc = 1;
    }
    tw::Director::getInstance()->reset();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    SDL_SetMainReady();
    HostOptions opt;
    std::string error;
    if (!parseHostOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    if (opt.help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }

    tw::FileUtils& files = tw::FileUtils::instance();
    std::string res = absoluteDir(opt.resDir.empty() ? defaultResDir() : opt.resDir);
    if (!isDir(res)) tw::logLine("tarnwick: resource folder %s not found", res.c_str());
    files.setResourceRoot(res);
    files.setWritablePath(absoluteDir(opt.dataDir.empty() ? defaultDataDir() : opt.dataDir));
    if (!opt.lang.empty()) tw::device::setLanguageCode(opt.lang);

    // Services: text, HTTP, a message box in a window, and sound (recorded, never played, headless).
    tw::installTtfTextRasterizer();
    tw::installCurlTransport();
    std::unique_ptr<tw::AudioBackend> audio;
    if (opt.headless) {
        audio = std::make_unique<tw::RecordingAudioBackend>();
    } else {
        audio = std::make_unique<tw::MixerAudioBackend>();
        tw::setMessageBoxHandler([](const std::string& text, const std::string& title) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
        });
    }
    tw::backends().audio = audio.get();

    int rc = opt.headless ? runHeadless(opt) : runWindow(opt);
    tw::backends().audio = nullptr;
    audio.reset();
    tw::uninstallTtfTextRasterizer();
    SDL_Quit();
    return rc;
}
