// The web host: the game in a browser page. The same game library and SDL backends as the
// desktop, driven by the page's animation frames; the data folder lives in IndexedDB and is
// stored after every save; flags come from the page's query (`?lang=zh&level=3`).

#include "BoardApp.h"
#include "DesktopHost.h"
#include "HostOptions.h"
#include "WebPage.h"

#include "engine/backend/fetch/FetchTransport.h"
#include "engine/backend/mixer/MixerAudioBackend.h"
#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "menus/ServiceAddresses.h"
#include "shell/AppDelegate.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kResourceDir = "/res"; // packed into the page's data file
constexpr const char* kDataDir = "/data";    // IndexedDB

// Flags that make sense for a page; the rest belong to the desktop's files and windows.
bool webFlag(const std::string& flag) {
    for (const char* f : {"--lang", "--level", "--clock", "--time-server", "--dev-server"})
        if (flag == f) return true;
    return false;
}

struct WebSession {
    HostOptions opt;
    bool frameClock = false; // ?clock=S: the clock follows the frames, as in a desktop replay
    int64_t clockStart = 0;
    tw::SdlWindowHost window;
    std::unique_ptr<DesktopHost> hostMethods;
    std::unique_ptr<tw::Application> app;
    long frames = 0;
    bool saveLost = false; // another tab owns the save
};

WebSession* g_session = nullptr;

// The page's flags: what the desktop host's parser accepts, limited to those a page can use.
HostOptions pageOptions() {
    std::vector<std::string> given = webpage::queryFlags(webpage::pageQuery()), flags;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i].rfind("--", 0) != 0) continue;
        bool hasValue = i + 1 < given.size() && given[i + 1].rfind("--", 0) != 0;
        if (!webFlag(given[i])) {
            tw::logLine("tarnwick: %s does nothing in a page; ignored", given[i].c_str());
        } else {
            flags.push_back(given[i]);
            if (hasValue) flags.push_back(given[i + 1]);
        }
        if (hasValue) ++i;
    }
    HostOptions opt;
    std::string error;
    if (!parseHostFlags(flags, opt, error)) {
        tw::logLine("tarnwick: %s; the page runs with its defaults", error.c_str());
        opt = HostOptions();
    }
    return opt;
}

// The game's frame follows the canvas's device pixels and the page's safe-area insets.
void fitToCanvas() {
    if (!g_session) return;
    int w = 0, h = 0;
    webpage::canvasPixelSize(w, h);
    float top = 0, right = 0, bottom = 0, left = 0;
    webpage::safeAreaInsets(top, right, bottom, left);
    tw::Director::instance()->setSafeAreaInsets(top, right, bottom, left);
    g_session->window.setSize(w, h);
}

void frame() {
    WebSession& s = *g_session;
    if (s.saveLost) return; // its events too: this tab's game never comes back
    tw::Director* director = tw::Director::instance();
    s.window.pumpEvents();
    if (s.saveLost || s.window.isInBackground() || !director->isAnimating() || director->isEnding()) return;
    if (s.frameClock) tw::clock::setManual(static_cast<double>(s.clockStart) + s.frames / 60.0);
    director->mainLoop();
    ++s.frames;
}

bool launch(WebSession& s) {
    tw::random::seed(static_cast<long>(s.clockStart)); // as the game seeds it at start
    if (s.opt.level > 0) {
        s.app = std::make_unique<BoardApp>(s.opt.level, ServiceAddresses{s.opt.timeServer, s.opt.devServer});
        if (s.app->applicationDidFinishLaunching()) return true;
        tw::logLine("tarnwick: level %d cannot be opened; the game starts as usual", s.opt.level);
        tw::Director::instance()->reset();
        s.app.reset();
    }
    s.app = std::make_unique<AppDelegate>(ServiceAddresses{s.opt.timeServer, s.opt.devServer});
    return s.app->applicationDidFinishLaunching();
}

// Runs once the saved files are back from IndexedDB.
void start() {
    auto* s = new WebSession(); // lives as long as the page
    g_session = s;
    s->opt = pageOptions();
    s->frameClock = s->opt.clockGiven;
    s->clockStart = s->opt.clockGiven ? s->opt.clock : tw::clock::seconds();
    if (s->frameClock) tw::clock::setManual(static_cast<double>(s->clockStart));

    tw::FileUtils& files = tw::FileUtils::instance();
    files.setResourceRoot(kResourceDir);
    files.setWritablePath(kDataDir);
    // Every finished save is copied to IndexedDB at once.
    tw::FileUtils::setAtomicWriteHook([](const std::string&) { webpage::persistStorage(); });
    tw::SettingsStore::instance().reload();
    if (!s->opt.lang.empty()) tw::device::setLanguageCode(s->opt.lang);

    // The window is the canvas at its device pixels: the game fits its screen to them, and the
    // page (not SDL) follows the canvas's size.
    tw::WindowOptions wo;
    webpage::canvasPixelSize(wo.width, wo.height);
    wo.fitToDisplay = false;
    wo.resizable = false;
    wo.highDpi = false;
    // As on the desktop: a GPU through WebGL where there is one, SDL's software renderer where the
    // browser's WebGL is itself drawn in software.
    if (const std::string soft = webpage::softwareWebGl(); !soft.empty()) {
        tw::logLine("tarnwick: the browser's WebGL is a software one (%s)", soft.c_str());
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (!s->window.open(wo)) {
        tw::logLine("tarnwick: the page has no canvas to draw on");
        return;
    }
    fitToCanvas();
    webpage::onCanvasResize(fitToCanvas);
    webpage::setPageLanguage(tw::device::getLanguageCode());
    tw::installTtfTextRasterizer();
    tw::installFetchTransport();
    tw::installMixerAudioBackend();
    s->hostMethods = std::make_unique<DesktopHost>(kDataDir);
    s->hostMethods->setAnalyticsSink(webpage::recordAnalytics);
    // A page cannot close itself: the exit the back key asks for is declined.
    s->hostMethods->setQuitQuestion([](const std::string&) { return false; });
    // A hidden page is the game in the background; shown again, in the foreground.
    webpage::onVisibilityChange([](bool hidden) {
        if (g_session->saveLost) return;
        SDL_Event e{};
        e.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&e);
    });
    if (!launch(*s)) {
        tw::logLine("tarnwick: the application did not start");
        return;
    }
    tw::logLine("tarnwick: the game runs");
    emscripten_set_main_loop(frame, 0, 0);
}

// Another tab took the save over: this one goes to the background for good (its sound stops, the
// game stores what it holds) and draws no more frames.
void saveLost() {
    if (!g_session) return;
    g_session->saveLost = true;
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    g_session->window.pumpEvents();
    tw::logLine("tarnwick: another tab plays now; this one has stopped");
}

} // namespace

int main() {
    // The save is read only once this tab owns it, so it is always the newest one.
    webpage::claimSave([] { webpage::mountStorage(kDataDir, start); }, saveLost);
    return 0;
}
