// The smallest host of the Tarnwick library: what a phone app's native side does, on the engine's
// SDL backends. It sets the folders, installs the backends, answers the game's host methods with
// stubs, starts the game, then delivers frames with their clock, touches, the back key and the
// background changes.
//
//   minimal_host [--window] [--frames N] [--screenshot FILE] [--res DIR] [--data-dir DIR]
//
// Headless (the default) it plays a fixed script standing in for the phone's callbacks and saves
// the title screen; with --window the SDL window delivers the player's input the same way.

#include "engine/backend/curl/CurlTransport.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "host/HostTable.h"
#include "shell/AppDelegate.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 640, kHeight = 960;

// Every host method the game may call, answered by a stub that prints the call. A real app
// forwards them to its analytics, ad, store and share services.
void registerHostMethods() {
    for (const HostMethodKey& k : HostTable::all()) {
        std::string name = k.name;
        tw::HostRuntime::instance().registerStaticMethod(
            k.classPath, k.name, k.signature, [name](const std::vector<tw::HostValue>& args) {
                std::printf("host method %s (%zu arguments)\n", name.c_str(), args.size());
                // The back key on the first screen: the app would ask, then close itself.
                if (name == HostTable::kExitGame.name) tw::Director::instance()->end();
                // No rewarded video here: any status but 0 ("playing") ends the wait for one.
                return name == HostTable::kGetVideoADPlayStatus.name ? -1 : 0;
            });
    }
}

// The phone's callbacks, as the app's native side turns them into library calls.
void frame(double seconds) { // the display's frame callback, with the clock it gives
    tw::clock::setManual(seconds);
    tw::Director::instance()->mainLoop();
}
void touch(char phase, int id, float px, float py) { // window pixels, origin top left
    tw::Director* d = tw::Director::instance();
    const tw::Point p = d->convertToDesign(px, py);
    tw::TouchDispatcher* t = d->getTouchDispatcher();
    if (phase == 'b') t->touchBegan(id, p);
    if (phase == 'm') t->touchMoved(id, p);
    if (phase == 'e') t->touchEnded(id, p);
    if (phase == 'c') t->touchCancelled(id, p);
}
void background(bool in) { // the activity's onPause / onResume
    tw::Application* app = tw::Application::instance();
    if (in)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

// Headless: frames into memory on SDL's software renderer, a scripted minute of a phone's life.
int runHeadless(long frames, const std::string& screenshot) {
    tw::SdlRenderBackend* render = tw::installSdlRenderBackend(kWidth, kHeight);
    tw::SdlImageCodec* codec = tw::installSdlImageCodec();
    tw::installRecordingAudioBackend(); // no sound device: the sounds are recorded, never played
    if (!render || !codec) return 1;
    tw::Director::instance()->setFrameSize(kWidth, kHeight);
    AppDelegate game;
    if (!game.applicationDidFinishLaunching()) return 1;
    const double start = 1700000000.0;
    bool shot = screenshot.empty();
    for (long k = 1; k <= frames + 1 && !tw::Director::instance()->isEnding(); ++k) {
        if (k == 100) { // the home button, and back half a second later: no frames meanwhile
            background(true);
            k += 30;
            background(false);
        }
        if (k == 150) touch('b', 1, 320, 700); // a finger the system takes away again
        if (k == 152) touch('c', 1, 320, 700);
        if (k == frames + 1) tw::Director::instance()->dispatchBackKey(); // after the screenshot
        frame(start + static_cast<double>(k) / 60.0);
        if (k == frames && !screenshot.empty()) {
            tw::Image img;
            shot = render->readPixels(img) && codec->savePng(img, screenshot.c_str());
        }
    }
    tw::Director::instance()->reset(); // the scene goes while its backends are still there
    tw::SpriteFrameCache::instance().removeSpriteFrames();
    tw::TextureCache::instance().removeAllTextures();
    tw::uninstallRecordingAudioBackend();
    tw::uninstallSdlImageCodec();
    tw::uninstallSdlRenderBackend();
    return shot ? 0 : 1;
}

// A window: the SDL window host turns the mouse, Escape and minimising into the same calls.
int runWindow(long frames) {
    tw::SdlWindowHost host;
    if (!host.open(tw::WindowOptions{})) return 1;
    AppDelegate game;
    if (!game.applicationDidFinishLaunching()) return 1;
    host.run(frames);
    tw::Director::instance()->reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool window = false;
    long frames = 300;
    std::string screenshot, res = TW_EXAMPLE_RES_DIR, data = "minimal-host-data";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--window")
            window = true;
        else if (a == "--frames" && more)
            frames = std::stol(argv[++i]);
        else if (a == "--screenshot" && more)
            screenshot = argv[++i];
        else if (a == "--res" && more)
            res = argv[++i];
        else if (a == "--data-dir" && more)
            data = argv[++i];
        else
            return std::fprintf(stderr, "minimal_host: unknown argument %s\n", a.c_str()), 2;
    }
    tw::sdlplatform::start();
    // Start-up order: folders, settings, services, host methods, then the game.
    std::filesystem::create_directories(data);
    tw::FileUtils::instance().setResourceRoot(res);
    tw::FileUtils::instance().setWritablePath(std::filesystem::absolute(data).string());
    tw::SettingsStore::instance().reload();
    tw::installTtfTextRasterizer();
    tw::installCurlTransport();
    registerHostMethods();
    const int rc = window ? runWindow(frames) : runHeadless(frames, screenshot);
    tw::HostRuntime::instance().unregisterAll();
    tw::uninstallCurlTransport();
    tw::uninstallTtfTextRasterizer();
    tw::sdlplatform::quit();
    return rc;
}
