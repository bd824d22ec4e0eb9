/*
 * Runs the game without a window, on a clock that moves only when told to. The constructor
 * installs the backends and sets a fixed start time; step then advances the manual clock by one
 * interval and runs the director's main loop once per frame. Touches, keys and wheel turns go
 * straight to the director or its touch dispatcher, and the last frame can be read back or saved.
 * The destructor resets the scene and caches before it removes the backends.
 */
#include "engine/backend/headless/HeadlessHost.h"

#include "engine/backend/ttf/TtfTextRasterizer.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tw {
namespace {

TouchDispatcher* touches() {
    return Director::instance()->getTouchDispatcher();
}

} // namespace

HeadlessHost::HeadlessHost(int width, int height)
    : render_(installSdlRenderBackend(width, height)), codec_(installSdlImageCodec()) {
    if (!render_) tellLine("headless: no %dx%d drawing surface; frames will not be drawn", width, height);
    // Text is drawn as in a window; sound is recorded, never played.
    installTtfTextRasterizer();
    // A backend that is already installed is left in place. audio_ then keeps its initial value,
    // and the destructor uses it to decide whether there is a recorder to remove.
    if (!backends().audio) audio_ = installRecordingAudioBackend();
    rebase(kDefaultStartTime);
    // Without a drawing surface the director keeps the frame size it had.
    if (render_) Director::instance()->setFrameSize(width, height);
}

HeadlessHost::~HeadlessHost() {
    // The scene goes first, while the backends it may still call are installed.
    Director::instance()->reset();
    // Cached pictures belong to this host's backend; the next host starts with empty caches.
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    uninstallSdlRenderBackend();
    uninstallSdlImageCodec();
    if (audio_) uninstallRecordingAudioBackend();
    uninstallTtfTextRasterizer();
    // The clock is shared by the process, so it must not stay on manual time after the host is
    // gone.
    clock::useSystem();
}

void HeadlessHost::setTime(double seconds) {
    rebase(seconds);
}

// Makes the given time the new zero point for counting frames. The interval is remembered so that
// step can notice a change.
void HeadlessHost::rebase(double seconds) {
    base_ = seconds;
    framesSinceBase_ = 0;
    interval_ = Director::instance()->getAnimationInterval();
    lastSet_ = seconds;
    clock::setManual(seconds);
}

double HeadlessHost::time() const {
    return clock::now();
}

void HeadlessHost::step(int frames) {
    Director* d = Director::instance();
    for (int i = 0; i < frames; ++i) {
        // Someone else set the clock, or the interval changed: count from here.
        double interval = d->getAnimationInterval();
        // Exact comparison works here because lastSet_ is the very value handed to the clock.
        // Rebasing on the current time keeps the time already passed when the interval changes.
        if (!clock::isManual() || clock::now() != lastSet_ || interval != interval_) rebase(clock::now());
        ++framesSinceBase_;
        // An interval of 1/N s counts whole seconds exactly every N frames.
        double perSecond = 1.0 / interval_;
        // Time is computed from the frame count, not summed, so rounding errors do not pile up. At
        // 1/60 s, frame 90 is 90 / 60 = 1.5 s after the base. Other intervals are multiplied out.
        double elapsed = std::fabs(perSecond - std::round(perSecond)) < 1e-9
                             ? static_cast<double>(framesSinceBase_) / std::round(perSecond)
                             : static_cast<double>(framesSinceBase_) * interval_;
        lastSet_ = base_ + elapsed;
        clock::setManual(lastSet_);
        // Runs after the clock is set, so the frame sees its own time.
        d->mainLoop();
    }
}

void HeadlessHost::stepSeconds(double seconds) {
    double interval = Director::instance()->getAnimationInterval();
    // Also keeps the division below from meeting a zero interval.
    if (seconds <= 0 || interval <= 0) return;
    // A hair below a whole frame counts as that frame (0.5 s at 1/60 is 30 frames, not 31).
    step(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

// Loading goes on in real time while the manual clock can race ahead, so frames are slowed to
// their real interval as long as preloads are pending.
void HeadlessHost::paceWhilePreloading() {
    if (TextureCache::instance().pendingPreloads() == 0) return;
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Director::instance()->getAnimationInterval()));
    // If that moment has already passed, this returns at once, so a slow frame is not delayed
    // further.
    std::this_thread::sleep_until(lastPaced_ + interval);
    lastPaced_ = std::chrono::steady_clock::now();
}

void HeadlessHost::touchBegan(Point design, int id) {
    touches()->touchBegan(id, design);
}
void HeadlessHost::touchMoved(Point design, int id) {
    touches()->touchMoved(id, design);
}
void HeadlessHost::touchEnded(Point design, int id) {
    touches()->touchEnded(id, design);
}
void HeadlessHost::touchCancelled(Point design, int id) {
    touches()->touchCancelled(id, design);
}

void HeadlessHost::tap(Point design, int holdFrames) {
    touchBegan(design);
    // With no frames to hold, the touch begins and ends without a frame between.
    if (holdFrames > 0) step(holdFrames);
    touchEnded(design);
}

void HeadlessHost::tapAtPixel(Point pixel, int holdFrames) {
    tap(Director::instance()->convertToDesign(pixel.x, pixel.y), holdFrames);
}

void HeadlessHost::drag(Point from, Point to, int frames) {
    // At least one frame, which also keeps the division below from using 0.
    frames = std::max(1, frames);
    touchBegan(from);
    for (int i = 1; i <= frames; ++i) {
        step();
        float t = float(i) / float(frames);
        // From x = 0 to x = 100 in 4 frames the moves land on 25, 50, 75 and 100, so the last one
        // is at the end point before the touch is lifted. A frame runs before each move.
        touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchEnded(to);
}

void HeadlessHost::backKey() {
    Director::instance()->dispatchBackKey();
}

void HeadlessHost::key(const KeyPress& key) {
    Director::instance()->dispatchKey(key);
}

void HeadlessHost::wheel(Point at, int steps) {
    Director::instance()->dispatchWheel(at, steps);
}

bool HeadlessHost::lastFrame(Image& out) {
    // False without a drawing surface, or when the backend cannot supply the pixels.
    return render_ && render_->readPixels(out);
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    Image img;
    if (!lastFrame(img)) {
        logLine("headless: no frame drawn yet for %s", path.c_str());
        return false;
    }
    return codec_->savePng(img, path.c_str());
}

} // namespace tw
