#pragma once
// Runs the engine with no display and no sound device: frames are drawn by SDL's software
// renderer into memory, the clock is manual and advanced one frame interval per step, and
// touches and the back key are injected by the caller (tests, CI, screenshots).
//
// One host at a time: it installs its backends process-wide on construction and removes them,
// resets the director and goes back to the system clock on destruction.

#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlRenderBackend.h"
#include "engine/base/Geometry.h"
#include "engine/platform/KeyPress.h"
#include "engine/render/Image.h"

#include <chrono>
#include <memory>
#include <string>

namespace tw {

class HeadlessHost {
public:
    /// The manual clock starts here unless told otherwise (2023-11-14 22:13:20 UTC).
    static constexpr double kDefaultStartTime = 1700000000.0;

    /// A drawing surface of width x height pixels; sets the director's frame size to it.
    explicit HeadlessHost(int width = 640, int height = 960);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    /// False when the surface or renderer could not be made (then nothing is drawn).
    bool ok() const { return render_ != nullptr; }

    /// Sets the manual clock to `seconds` (since the epoch).
    void setTime(double seconds);
    double time() const;
    /// Runs `frames` frames: each advances the clock by the director's animation interval
    /// (1/60 s unless changed) and then runs Director::mainLoop once.
    void step(int frames = 1);
    /// Steps whole frames covering at least `seconds`.
    void stepSeconds(double seconds);
    /// Waits, while pictures are still preloading on the worker, until one animation interval of
    /// real time has passed since the last paced frame: a window shows the logo and the map for
    /// their real seconds, which hide the decoding; back-to-back headless frames would not.
    void paceWhilePreloading();

    /// Injected touches in design points (y up), touch id `id` (the mouse's 0 by default).
    void touchBegan(Point design, int id = 0);
    void touchMoved(Point design, int id = 0);
    void touchEnded(Point design, int id = 0);
    void touchCancelled(Point design, int id = 0);
    /// Touch down at `design`, `holdFrames` frames stepped, touch up at the same place. With the
    /// default of 1 the end arrives on the next frame, as with a real finger; 0 sends both at once.
    /// Nothing is stepped after the end: the caller steps to see what the tap caused.
    void tap(Point design, int holdFrames = 1);
    /// A tap at a window pixel (origin top left), mapped to design points by the director as the
    /// window maps the mouse.
    void tapAtPixel(Point pixel, int holdFrames = 1);
    /// Down at `from`, moves in `frames` even steps (one frame each) to `to`, up at `to`.
    void drag(Point from, Point to, int frames = 4);
    /// Presses the back key.
    void backKey();
    /// Presses another key (its pointer point in `key.at`), or turns the mouse wheel at `at`.
    void key(const KeyPress& key);
    void wheel(Point at, int steps);

    /// The last finished frame; false before the first frame.
    bool lastFrame(Image& out);
    /// PNG of the last finished frame; false before the first frame or when writing fails.
    bool saveScreenshot(const std::string& path);

    SdlRenderBackend* renderBackend() const { return render_; }
    SdlImageCodec* imageCodec() const { return codec_; }
    /// The recording audio backend this host installed (null when another one was installed first).
    RecordingAudioBackend* audio() const { return audio_; }

private:
    void rebase(double seconds);

    // Installed on construction, uninstalled on destruction.
    SdlRenderBackend* render_;
    SdlImageCodec* codec_;
    RecordingAudioBackend* audio_ = nullptr;
    // The clock is base + frames * interval, computed afresh each frame: adding 1/60 to a time
    // near 1.7e9 sixty times falls short of the next whole second.
    double base_ = kDefaultStartTime;
    double interval_ = 0;
    long framesSinceBase_ = 0;
    double lastSet_ = kDefaultStartTime;
    std::chrono::steady_clock::time_point lastPaced_{};
};

} // namespace tw
