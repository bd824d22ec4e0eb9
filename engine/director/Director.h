#pragma once
// The director: the frame loop and the running scene, at the top of the engine. It drives the
// stage (view, scheduler, action manager, touch dispatcher, back-key layers) and the frame hooks,
// and offers them to the game in one place.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/FrameHooks.h"
#include "engine/platform/KeyPress.h"
#include "engine/platform/View.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

class Scene;
class Layer;
class TouchDispatcher;
class Renderer;

class Director {
public:
    static Director* instance();

    // --- view (the stage's) ---
    /// Size of the window or surface in pixels. A new size (a resized window, a turned phone) tells
    /// the layout listeners once the view has been fitted to it.
    void setFrameSize(int width, int height);
    /// Called after the frame size changes, to lay the running screen out again for the new
    /// visible area. Returns an id for removeLayoutListener.
    int addLayoutListener(std::function<void()> listener);
    void removeLayoutListener(int id);
    Size getFrameSize() const { return view().frameSize(); }
    /// See View::setDesignResolutionSize.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
        view().setDesignResolutionSize(w, h, policy);
    }
    /// Size of the design area after the policy (the visible size).
    Size getWinSize() const { return view().visibleSize(); }
    /// The part of the design space that the window shows: from the visible origin, the visible size.
    Size getVisibleSize() const { return view().visibleSize(); }
    Point getVisibleOrigin() const { return view().visibleOrigin(); }
    Rect getVisibleRect() const { return view().visibleRect(); }
    /// The visible area narrowed to the design height where it is taller (then centred on it): the
    /// area for which the game's layouts were drawn. Equal to the visible area on wider screens.
    Rect getDesignArea() const { return view().designArea(); }
    /// Window pixels (origin top left) to design points (y up).
    Point convertToDesign(float px, float py) const { return view().convertToDesign(px, py); }
    /// Design points (y up) to window pixels (origin top left); the inverse of convertToDesign.
    Point convertToPixels(const Point& design) const { return view().convertToPixels(design); }
    /// Pixels per design point on each axis.
    float getScaleX() const { return view().scaleX(); }
    float getScaleY() const { return view().scaleY(); }
    /// See View::setSafeAreaInsets (window pixels) and View::safeVisibleRect (design points).
    void setSafeAreaInsets(float top, float right, float bottom, float left) {
        view().setSafeAreaInsets(top, right, bottom, left);
    }
    Rect getSafeVisibleRect() const { return view().safeVisibleRect(); }

    // --- loop ---
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Runs the first scene (retained until replaced or the director is reset).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    /// Actions and scheduled calls stop; touches still arrive and frames are still drawn.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Stops and starts the whole loop: while stopped, mainLoop does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// One frame: per-frame hooks, scheduler and actions (one interval), drawing, pool drain.
    void mainLoop();
    /// Draws the running scene (without ticking).
    void drawScene();
    uint64_t getTotalFrames() const;
    void setClearColor(Color4B c) { clear_ = c; }

    /// Asks the host to end the run.
    void end() { ending_ = true; }
    /// Asked when the window's close button is pressed: false keeps the window open (the scene asks
    /// the user first and ends the run itself). Empty: the window closes.
    using CloseGuard = std::function<bool()>;
    void setCloseGuard(CloseGuard guard) { closeGuard_ = std::move(guard); }
    bool mayClose() { return !closeGuard_ || closeGuard_(); }
    bool isEnding() const { return ending_; }

    /// Delivers the back key to the layers that enabled it (most recent first).
    void dispatchBackKey();
    /// Delivers another key, and the mouse wheel, to the same layers in the same order.
    void dispatchKey(const KeyPress& key);
    void dispatchWheel(Point at, int steps);
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);

    TouchDispatcher* getTouchDispatcher() const;
    Renderer* getRenderer() const { return renderer_; }

    /// Leaves the scene, clears the scheduler, actions, touches and pool, and sets the clear colour and
    /// the close guard back: a clean state for the next run.
    void reset();

private:
    Director();
    void setRunning(Scene* scene);
    static View& view();

    double interval_ = 1.0 / 60.0;
    Scene* running_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    CloseGuard closeGuard_;
    static constexpr Color4B kDefaultClear{0, 0, 0, 255};
    Color4B clear_ = kDefaultClear;
    Renderer* renderer_;
    std::vector<std::pair<int, std::function<void()>>> layoutListeners_;
    int nextLayoutListener_ = 1;
};

} // namespace tw
