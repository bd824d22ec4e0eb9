#pragma once
// The director: the view and its design resolution, the frame loop, the running scene, and
// the scheduler, action manager and touch dispatcher of the process.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tw {

class Scene;
class Layer;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class Renderer;

enum class ResolutionPolicy {
    FixedHeight, // the design height is always visible; the width follows the screen's aspect
    ExactFit,    // the design area is stretched to the screen
    // The whole design area is always visible: FixedHeight on screens at least as wide as the
    // design; on narrower ones the design width fills the screen and the design area is centred
    // vertically, the visible area reaching beyond it above and below (negative origin y).
    Expand,
};

class Director {
public:
    static Director* instance();

    // --- view ---
    /// Size of the window or surface in pixels.
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return frameSize_; }
    /// With FixedHeight: visible height = h, visible width = ceil(frame width / (frame height / h)),
    /// origin (0, 0). With Expand on a screen narrower than w : h: visible width = w, visible
    /// height = frame height / (frame width / w), origin (0, (h - visible height) / 2).
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    /// Size of the design area after the policy (the visible size).
    Size getWinSize() const { return visibleSize_; }
    /// The part of the design space that the window shows: from the visible origin, the visible size.
    Size getVisibleSize() const { return visibleSize_; }
    Point getVisibleOrigin() const { return visibleOrigin_; }
    Rect getVisibleRect() const { return Rect(visibleOrigin_, visibleSize_); }
    /// The visible area narrowed to the design height where it is taller (then centred on it): the
    /// area for which the game's layouts were drawn. Equal to the visible area on wider screens.
    Rect getDesignArea() const;
    /// Window pixels (origin top left) to design points (y up).
    Point convertToDesign(float px, float py) const;
    /// Design points (y up) to window pixels (origin top left); the inverse of convertToDesign.
    Point convertToPixels(const Point& design) const;
    /// Pixels per design point on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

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
    uint64_t getTotalFrames() const { return frames_; }
    void setClearColor(Color4B c) { clear_ = c; }

    /// Asks the host to end the run.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    /// Delivers the back key to the layers that enabled it (most recent first).
    void dispatchBackKey();
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);

    /// Called at the start of every frame that runs (the HTTP client delivers responses here).
    using FrameHook = std::function<void()>;
    int addFrameHook(FrameHook hook);
    void removeFrameHook(int id);

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actions_; }
    TouchDispatcher* getTouchDispatcher() const { return touch_; }
    Renderer* getRenderer() const { return renderer_; }

    /// Leaves the scene, clears the scheduler, actions, touches and pool: a clean state for the next run.
    void reset();

private:
    Director();
    void setRunning(Scene* scene);

    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    Size visibleSize_{640, 960};
    Point visibleOrigin_{0, 0};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    float scaleX_ = 1, scaleY_ = 1;
    double interval_ = 1.0 / 60.0;
    Scene* running_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    bool ending_ = false;
    uint64_t frames_ = 0;
    Color4B clear_{0, 0, 0, 255};
    Scheduler* scheduler_;
    ActionManager* actions_;
    TouchDispatcher* touch_;
    Renderer* renderer_;
    struct Hook {
        int id;
        FrameHook fn;
    };
    std::vector<Hook> hooks_;
    std::vector<Layer*> keypad_;
    int nextHook_ = 1;
};

} // namespace tw
