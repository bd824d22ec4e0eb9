#pragma once
// The desktop window: an SDL window and renderer, the frame loop, and the translation of SDL
// input and window events into touches, the back key and the application's background calls.

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/base/Geometry.h"
#include "engine/platform/KeyPress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Keysym;

namespace tw {

struct WindowOptions {
    int width = 640; // window size in screen points
    int height = 960;
    /// Shrinks the window (keeping its aspect) when the display is too small for it.
    bool fitToDisplay = true;
    bool vsync = true;
    /// The user may resize the window (a desktop window). A page's canvas is sized by the page,
    /// which calls setSize.
    bool resizable = true;
    /// Width and height are in screen points and the drawing is at the display's density. Off,
    /// they are the drawing's own pixels (a page passes its canvas's device pixels).
    bool highDpi = true;
    std::string title = "Tarnwick";
};

/// One input the window hands to the engine, as an observer sees it.
struct WindowInput {
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        Background,
        Foreground,
        Key,
        Wheel
    };
    Kind kind = Kind::BackKey;
    int id = 0;   // touch id: 0 the mouse, 1 a finger; a key: KeyPress::packed(); the wheel: its notches
    Point design; // design point, y up (touches; the pointer for a key and the wheel)
};

class SdlWindowHost {
public:
    SdlWindowHost();
    /// Uninstalls the backends it installed, then closes the renderer and the window.
    ~SdlWindowHost();
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    /// Opens the window and renderer, installs the render and image backends and sets the
    /// director's frame size. False (with a log line) when there is no display or no renderer.
    bool open(const WindowOptions& options);
    /// Runs frames at the director's animation interval until the window is closed, the director
    /// is ending, or `maxFrames` frames have run (0: no limit). Returns the number of frames run.
    /// While in the background or with the animation stopped it only waits for events.
    long run(long maxFrames = 0);
    /// Handles every pending SDL event (run does this before each frame).
    void pumpEvents();
    /// Gives the window a new size (in the units of WindowOptions) and the director the new frame.
    void setSize(int width, int height);

    /// The window was closed (or SDL was asked to quit).
    bool quitRequested() const { return quit_; }
    /// Between a minimise (or a mobile background event) and the matching restore.
    bool isInBackground() const { return background_; }
    /// Keeps a copy of each frame so that saveScreenshot works after presenting.
    void setCaptureFrames(bool on);
    /// PNG of the last frame drawn while capturing; false when none was kept or writing fails.
    bool saveScreenshot(const std::string& path);

    /// Called with every touch phase, back key and background change just before the window hands
    /// it to the engine (recording). An empty function removes the observer.
    void setInputObserver(std::function<void(const WindowInput&)> observer);
    /// run() calls `before` with a frame's number (1 for its first frame) after handling the
    /// pending events and before running the frame, `after` once the frame has run. A frame that
    /// `before` ends (Director::end) does not run. Empty functions remove them.
    void setFrameCallbacks(std::function<void(long)> before, std::function<void(long)> after);

    SdlRenderBackend* renderBackend() const { return render_; }
    SdlImageCodec* imageCodec() const { return codec_; }
    SDL_Window* window() const { return window_; }

private:
    void updateFrameSize();
    void enterBackground();
    void enterForeground();
    void cancelTouches();
    // Window points to the director's design coordinates.
    bool toDesign(float wx, float wy, float& dx, float& dy) const;
    struct Finger {
        int64_t finger; // SDL's finger id
        int id;         // touch id: 1 and up (the mouse has 0)
        Point last;     // last position in design points
    };
    Finger* findFinger(int64_t finger);
    void observe(WindowInput::Kind kind, int id = 0, Point design = {});
    /// The mouse pointer in design points (a key and the wheel carry it).
    Point pointer() const;
    /// The key the engine hands on for `sym`; false for keys it does not.
    bool keyOf(const SDL_Keysym& sym, KeyPress& out) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    /// The GPU renderer, or SDL's software one where there is no GPU (logged with the reason).
    SDL_Renderer* createRenderer(bool vsync);
    SdlRenderBackend* render_ = nullptr; // installed by open, uninstalled by the destructor
    SdlImageCodec* codec_ = nullptr;
    bool videoInit_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    Point mouseLast_;
    std::vector<Finger> fingers_;
    std::function<void(const WindowInput&)> observer_;
    std::function<void(long)> beforeFrame_;
    std::function<void(long)> afterFrame_;
};

} // namespace tw
