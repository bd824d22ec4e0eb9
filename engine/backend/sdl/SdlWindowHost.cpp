/*
 * Opens a single SDL window, chooses its renderer, installs the render backend and image codec,
 * and runs the engine's loop. After open, run alternates pumpEvents with the director's mainLoop
 * until a quit, the director's end or the frame limit. pumpEvents converts mouse and finger
 * positions to design coordinates and passes input to the observer first, then to the touch
 * dispatcher or the director. mouseDown_ and fingers_ together hold at most one touch, and
 * background_ stops frames and nearly all input. The destructor takes down whatever part of the
 * setup open reached.
 */
#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/backend/QuietStderr.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Backends.h"
#include "engine/platform/TouchDispatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The display and GL drivers keep a few allocations for the life of the process (and unload
// before the leak check can name them); they are not ours to free.
#define TW_DRIVER_ALLOCATIONS_ARE_NOT_LEAKS __lsan::ScopedDisabler driverAllocations
#else
#define TW_DRIVER_ALLOCATIONS_ARE_NOT_LEAKS
#endif

namespace tw {
namespace {

// The finger in pumpEvents gets id 1, so the dispatcher can tell the two apart.
constexpr int kMouseTouchId = 0;

// Seconds on SDL's high-resolution counter, whose starting point is arbitrary: only differences
// between two calls mean anything.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

TouchDispatcher* touches() {
    return Director::instance()->getTouchDispatcher();
}

// A GPU driver needs a device node; without one the only OpenGL is Mesa's software one. A page
// has no device nodes: the browser's WebGL is the GPU there, and where it is missing creating
// the renderer fails and the software one takes over.
bool haveGpuDevice() {
#ifdef __EMSCRIPTEN__
    return true;
#endif
    // With an error code a missing folder gives an empty listing instead of an exception, so the
    // loop is simply skipped.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// The OpenGL renderer string of the current context names a software rasterizer.
bool currentGlIsSoftware(std::string& name) {
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time, so the program need not link to OpenGL. It needs a
    // current context, which exists right after SDL has created an OpenGL renderer.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    // Without an answer the name is empty, nothing matches, and the renderer counts as a real GPU.
    // The name is handed back in either case, and createRenderer logs it.
    name = s ? reinterpret_cast<const char*>(s) : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

} // namespace

// Tries in order a driver asked for by name, the software renderer when no GPU device is found,
// and an accelerated renderer, which is given up again if its OpenGL turns out to be software.
// Null comes back when the last attempt fails, and open then reports SDL's error.
SDL_Renderer* SdlWindowHost::createRenderer(bool vsync) {
    // Drawing in software on a software OpenGL costs twice the memory and more time than SDL's own
    // software renderer with the engine's loops; a real GPU is used when there is one.
    auto software = [&](const char* why) {
        logLine("window: software renderer (%s)", why);
        // The window's surface must not be emulated through an OpenGL texture either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // No vsync is asked for here; run paces the frames by its own clock.
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    };
    // The hint also picks up the environment variable of the same name. An empty value counts as
    // not set. A named driver skips the GPU checks below, and index -1 lets SDL pick the driver
    // the hint names.
    if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER); forced && *forced) {
        logLine("window: renderer %s as asked (SDL_RENDER_DRIVER)", forced);
        // Goes through the same helper as the other software cases, so that the framebuffer hint
        // is set here too.
        if (SDL_strcasecmp(forced, "software") == 0) return software("asked for");
        return SDL_CreateRenderer(window_, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    }
    if (!haveGpuDevice()) {
        return software("no GPU device, the only OpenGL would be a software one");
    }
    SDL_Renderer* r =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) {
        logLine("window: no accelerated renderer (%s)", SDL_GetError());
        return software("no accelerated renderer");
    }
    SDL_RendererInfo info;
    const bool haveInfo = SDL_GetRendererInfo(r, &info) == 0;
    std::string gl;
    // Comparing six characters matches "opengl" as well as "opengles2". Other drivers, such as a
    // Direct3D one, are not asked for an OpenGL name, and gl stays empty.
    if (haveInfo && SDL_strncmp(info.name, "opengl", 6) == 0 && currentGlIsSoftware(gl)) {
        // A window can have one renderer at a time, so this one must go before the software one is
        // made.
        SDL_DestroyRenderer(r);
        const std::string why = "the only OpenGL is a software one: " + gl;
        return software(why.c_str());
    }
    logLine("window: GPU renderer %s%s%s", haveInfo ? info.name : "?", gl.empty() ? "" : ", OpenGL ",
            gl.c_str());
    return r;
}

SdlWindowHost::SdlWindowHost() = default;

// The backend goes first because its textures belong to the renderer, then the renderer, then the
// window it draws to, and the video system last. The checks let this run after an open that failed
// halfway.
SdlWindowHost::~SdlWindowHost() {
    TW_DRIVER_ALLOCATIONS_ARE_NOT_LEAKS;
    if (render_) uninstallSdlRenderBackend();
    if (codec_) uninstallSdlImageCodec();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowHost::open(const WindowOptions& options) {
    // A second call opens nothing and tells whether the first one got as far as a working backend.
    if (window_) return render_ != nullptr; // one window per host
    TW_DRIVER_ALLOCATIONS_ARE_NOT_LEAKS;
    // Mouse and fingers are told apart here, so neither may be dressed up as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back button then arrives as the key SDLK_AC_BACK, which pumpEvents treats like
    // Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    bool videoUp = false;
    {
        QuietStderr quiet; // the video drivers' probing (Wayland, KMS) speaks for itself on stderr
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!videoUp) {
        tellLine("window: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Noted at once, so that the destructor shuts video down even if one of the later steps fails.
    videoInit_ = true;
    // Without a display SDL falls back to a driver that draws nowhere; a window nobody sees is no
    // use, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); // also the SDL_VIDEODRIVER variable
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        tellLine("window: there is no display to open a window on; run with --headless, or under xvfb-run");
        return false;
    }

    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Rect usable;
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar; keep the aspect.
        double fit = std::min(1.0, std::min(usable.w / double(w), (usable.h - 40) / double(h)));
        // A 1000x2000 window on a display with 1920x1040 usable allows 1.92 across and (1040 - 40)
        // / 2000 = 0.5 down, so it opens at 500x1000. A factor of 0.1 or less, which a tiny or odd
        // display area gives, is not applied and the size stays as asked.
        if (fit > 0.1 && fit < 1.0) {
            int fw = std::max(1, int(w * fit)), fh = std::max(1, int(h * fit));
            logLine("window: %dx%d does not fit the %dx%d display; opening %dx%d", w, h, usable.w, usable.h,
                    fw, fh);
            w = fw;
            h = fh;
        }
    }
    Uint32 flags = 0;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The renderer may then have more pixels than the window has units, which is why toDesign and
    // updateFrameSize ask for the renderer's output size.
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        tellLine("window: cannot open a %dx%d window: %s", w, h, SDL_GetError());
        return false;
    }
    renderer_ = createRenderer(options.vsync);
    if (!renderer_) {
        tellLine("window: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) logLine("window: %dx%d, renderer %s", w, h, info.name);
    // A first (black) frame, so the drivers set up their buffers here and not in the loop.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);

    // The backend draws through renderer_ but does not own it. render_ is a plain pointer to the
    // installed backend; uninstalling it in the destructor is what destroys it.
    render_ = installSdlRenderBackend(renderer_, true);
    codec_ = installSdlImageCodec();
    // The director learns the real pixel size before the first frame, which may differ from the
    // size asked for.
    updateFrameSize();
    return true;
}

void SdlWindowHost::setCaptureFrames(bool on) {
    if (render_) render_->setCaptureFrames(on);
}

// Works only from a frame that was captured, so setCaptureFrames must be on before that frame
// ends. Without one it logs and returns false.
bool SdlWindowHost::saveScreenshot(const std::string& path) {
    if (!render_ || !codec_) return false;
    Image img;
    if (!render_->readPixels(img)) {
        logLine("window: no frame kept for a screenshot");
        return false;
    }
    return codec_->savePng(img, path.c_str());
}

// Passes on a size only when it has changed, because one resize can bring both window events that
// lead here. If SDL gives no usable size, the director keeps its old one.
void SdlWindowHost::updateFrameSize() {
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    Director* d = Director::instance();
    Size cur = d->getFrameSize();
    if (cur.width != pw || cur.height != ph) d->setFrameSize(pw, ph);
}

void SdlWindowHost::setSize(int width, int height) {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Sizes here are window units, while the director works in pixels, so its size is read back
    // from the renderer afterwards instead of being taken from the arguments.
    if (w != width || h != height) SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
    updateFrameSize();
}

// Goes from window units to output pixels and then to design coordinates. In a window 800 wide
// with 1600 output pixels, x 100 becomes pixel 200 before the director converts it. False leaves
// dx and dy alone, and a window of no size is refused before the division.
bool SdlWindowHost::toDesign(float wx, float wy, float& dx, float& dy) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || ww <= 0 || wh <= 0) return false;
    Point p = Director::instance()->convertToDesign(wx * pw / ww, wy * ph / wh);
    dx = p.x;
    dy = p.y;
    return true;
}

void SdlWindowHost::setInputObserver(std::function<void(const WindowInput&)> observer) {
    observer_ = std::move(observer);
}

// Both callbacks get the same number for the same frame, counted from 1 in each run. An empty
// function turns its callback off.
void SdlWindowHost::setFrameCallbacks(std::function<void(long)> before, std::function<void(long)> after) {
    beforeFrame_ = std::move(before);
    afterFrame_ = std::move(after);
}

// Reads SDL's present mouse state, not the place stored in an event, and gives a default Point
// when it cannot be converted.
Point SdlWindowHost::pointer() const {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float dx = 0, dy = 0;
    if (!toDesign(float(x), float(y), dx, dy)) return {};
    return {dx, dy};
}

bool SdlWindowHost::keyOf(const SDL_Keysym& sym, KeyPress& out) const {
    KeyPress key;
    const SDL_Keycode k = sym.sym;
    // SDL's codes for letters and digits are their lower-case ASCII values and are used unchanged.
    // The keypad codes for 1 to 9 are consecutive, so keypad 3 gives '1' + 2 = '3'. Keypad 0 comes
    // after 9 in SDL's numbering and is not taken. A key outside this list returns false and
    // leaves out alone.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9))
        key.code = static_cast<int>(k);
    else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        key.code = '1' + static_cast<int>(k - SDLK_KP_1);
    else if (k == SDLK_DELETE)
        key.code = KeyPress::kDelete;
    else if (k == SDLK_BACKSPACE)
        key.code = KeyPress::kBackspace;
    else if (k == SDLK_PAGEUP)
        key.code = KeyPress::kPageUp;
    else if (k == SDLK_PAGEDOWN)
        key.code = KeyPress::kPageDown;
    else
        return false;
    // The Command or Windows key counts as Ctrl, so shortcuts work with either. Left and right
    // keys are not told apart.
    if (sym.mod & (KMOD_CTRL | KMOD_GUI)) key.mods |= KeyPress::kCtrl;
    if (sym.mod & KMOD_SHIFT) key.mods |= KeyPress::kShift;
    key.at = pointer();
    out = key;
    return true;
}

// Callers run this just before they hand the same input to the engine, so the observer sees it
// ahead of any effect it has.
void SdlWindowHost::observe(WindowInput::Kind kind, int id, Point design) {
    if (!observer_) return;
    WindowInput in;
    in.kind = kind;
    in.id = id;
    in.design = design;
    observer_(in);
}

// The pointer leads into fingers_ and is good until that vector changes; null means the finger is
// not being followed.
SdlWindowHost::Finger* SdlWindowHost::findFinger(int64_t finger) {
    for (auto& f : fingers_)
        if (f.finger == finger) return &f;
    return nullptr;
}

// Ends the open touch at its last known place, so that the game is not left with a press that has
// no end. Once the records are cleared, a late release from SDL finds nothing down and is ignored.
void SdlWindowHost::cancelTouches() {
    if (mouseDown_) {
        observe(WindowInput::Kind::TouchCancelled, kMouseTouchId, mouseLast_);
        touches()->touchCancelled(kMouseTouchId, mouseLast_);
    }
    mouseDown_ = false;
    for (auto& f : fingers_) {
        observe(WindowInput::Kind::TouchCancelled, f.id, f.last);
        touches()->touchCancelled(f.id, f.last);
    }
    fingers_.clear();
}

void SdlWindowHost::enterBackground() {
    // Minimising and the system's own background event can both arrive for one change; the flag
    // lets the application hear of it once. Touches are cancelled before the application is told.
    if (background_) return;
    background_ = true;
    cancelTouches();
    observe(WindowInput::Kind::Background);
    if (Application* app = Application::instance()) app->applicationDidEnterBackground();
}

void SdlWindowHost::enterForeground() {
    // Several window events lead here, some of them without the window having been away, so
    // nothing happens unless enterBackground came first.
    if (!background_) return;
    background_ = false;
    observe(WindowInput::Kind::Foreground);
    if (Application* app = Application::instance()) app->applicationWillEnterForeground();
}

// Empties SDL's queue before a frame is drawn. Touches follow one rule for mouse and finger: a
// press is taken only when nothing else is down, and moves and releases count only for a press
// that was taken.
void SdlWindowHost::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        float dx = 0, dy = 0;
        switch (e.type) {
        case SDL_QUIT:
            // mayClose can refuse. Closing the last window makes SDL send both a close event and
            // SDL_QUIT; once quit_ is set, the game is not asked a second time.
            quit_ = quit_ || Director::instance()->mayClose();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = quit_ || Director::instance()->mayClose();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                updateFrameSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                enterBackground();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                if (render_) render_->windowExposed();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // The flag is checked because an event of this group must not wake the game while
                // the window is still minimised.
                if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) enterForeground();
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_KEYDOWN:
            // A held Escape repeats, but the repeats fall to the other branch, where keyOf refuses
            // the key, so one press goes back one step. Other keys do repeat. The back key is the
            // one input let through in the background.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                observe(WindowInput::Kind::BackKey);
                Director::instance()->dispatchBackKey();
            } else if (!background_) {
                KeyPress key;
                if (!keyOf(e.key.keysym, key)) break;
                observe(WindowInput::Kind::Key, key.packed(), key.at);
                Director::instance()->dispatchKey(key);
            }
            break;
        case SDL_MOUSEWHEEL: {
            int steps = e.wheel.y;
            // With natural scrolling SDL reports the opposite sign and marks the event as flipped:
            // -1 becomes 1 here, so a step means the same under either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            const Point at = pointer();
            if (background_ || steps == 0) break;
            observe(WindowInput::Kind::Wheel, steps, at);
            Director::instance()->dispatchWheel(at, steps);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are dropped, since the finger events
            // already carry them. A click while a finger is down is dropped as well.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_ ||
                !fingers_.empty())
                break;
            if (background_ || !toDesign(float(e.button.x), float(e.button.y), dx, dy)) break;
            mouseDown_ = true;
            mouseLast_ = {dx, dy};
            observe(WindowInput::Kind::TouchBegan, kMouseTouchId, mouseLast_);
            touches()->touchBegan(kMouseTouchId, mouseLast_);
            break;
        case SDL_MOUSEMOTION:
            // Movement without the button held is not a touch and goes no further.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            if (!toDesign(float(e.motion.x), float(e.motion.y), dx, dy)) break;
            mouseLast_ = {dx, dy};
            observe(WindowInput::Kind::TouchMoved, kMouseTouchId, mouseLast_);
            touches()->touchMoved(kMouseTouchId, mouseLast_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            // If the place cannot be converted, the last one is used. The end is sent either way,
            // or the dispatcher would wait for a touch that has already gone.
            if (toDesign(float(e.button.x), float(e.button.y), dx, dy)) mouseLast_ = {dx, dy};
            observe(WindowInput::Kind::TouchEnded, kMouseTouchId, mouseLast_);
            touches()->touchEnded(kMouseTouchId, mouseLast_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // enterBackground has already cancelled the finger that was down, so its later events
            // can be dropped.
            if (background_) break;
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            // Finger positions are fractions of the window.
            if (!toDesign(e.tfinger.x * ww, e.tfinger.y * wh, dx, dy)) break;
            int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
            Finger* f = findFinger(finger);
            if (e.type == SDL_FINGERDOWN) {
                // The game is played with one finger: one put down while another touch is down
                // is ignored, never a second tap (a palm, a pinch).
                if (f || !fingers_.empty() || mouseDown_) break;
                const int id = 1;
                fingers_.push_back({finger, id, {dx, dy}});
                observe(WindowInput::Kind::TouchBegan, id, {dx, dy});
                touches()->touchBegan(id, {dx, dy});
            } else if (f) {
                f->last = {dx, dy};
                // The id is copied because erasing the entry below leaves f pointing at a removed
                // element.
                int id = f->id;
                if (e.type == SDL_FINGERMOTION) {
                    observe(WindowInput::Kind::TouchMoved, id, {dx, dy});
                    touches()->touchMoved(id, {dx, dy});
                } else {
                    // Taken off the list before the end is passed on, so code reached from there
                    // finds no touch down.
                    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
                    observe(WindowInput::Kind::TouchEnded, id, {dx, dy});
                    touches()->touchEnded(id, {dx, dy});
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

// Returns the number of frames run, 0 if open did not succeed. A maxFrames of 0 or less sets no
// limit.
long SdlWindowHost::run(long maxFrames) {
    if (!render_) return 0;
    Director* director = Director::instance();
    long frames = 0;
    double next = secondsNow();
    while (true) {
        pumpEvents();
        if (quit_ || director->isEnding()) break;
        // Nothing is drawn while in the background or not animating. Waiting with a null event
        // leaves the event queued for pumpEvents, and the 100 ms limit lets the loop notice a
        // change that comes without one. next is moved on so that the pause does not count as
        // lateness.
        if (background_ || !director->isAnimating()) {
            SDL_WaitEventTimeout(nullptr, 100);
            next = secondsNow();
            continue;
        }
        if (beforeFrame_) {
            beforeFrame_(frames + 1);
            // The callback may have ended the game; that frame is then neither drawn nor counted.
            if (quit_ || director->isEnding()) break;
        }
        director->mainLoop();
        ++frames;
        if (afterFrame_) afterFrame_(frames);
        if (maxFrames > 0 && frames >= maxFrames) break;
        // Checked before pacing, so that an ending game leaves without a last wait.
        if (director->isEnding()) break;

        // Frames are paced by the director's interval, whatever the display's refresh rate.
        double interval = std::clamp(director->getAnimationInterval(), 0.001, 1.0);
        // The due time advances from the previous due time and not from now, so small errors do
        // not add up. At an interval of 0.020 a frame due at 1.000 and done at 1.012 waits 8 ms;
        // one done at 1.025 goes on at once, and the next is still due at 1.040.
        next += interval;
        double now = secondsNow();
        if (next > now)
            SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
        else if (now - next > 0.25)
            next = now; // far behind (a stall): do not race to catch up
    }
    return frames;
}

} // namespace tw
