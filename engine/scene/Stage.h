#pragma once
// What the nodes share while they run: the view, the scheduler, the action manager, the touch
// dispatcher, the layers that want the back key, and the frame count. The director, at the top of
// the engine, drives them each frame; nodes, layers and widgets read them here, so nothing below
// the director reaches up to it. Lives for the whole process.

#include "engine/platform/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class ActionManager;
class Layer;
class Scheduler;
class TouchDispatcher;

class Stage {
public:
    static Stage& instance();

    View& view() { return view_; }
    const View& view() const { return view_; }
    Scheduler* scheduler() const { return scheduler_.get(); }
    ActionManager* actionManager() const { return actions_.get(); }
    TouchDispatcher* touchDispatcher() const { return touch_.get(); }

    /// Layers that enabled the back key, in the order they did (not retained).
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);
    const std::vector<Layer*>& keypadLayers() const { return keypad_; }
    void clearKeypadLayers() { keypad_.clear(); }

    /// Frames run since the start or the last reset.
    uint64_t totalFrames() const { return frames_; }
    void countFrame() { ++frames_; }
    void resetFrames() { frames_ = 0; }

    ~Stage();

private:
    Stage();
    View view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touch_;
    std::vector<Layer*> keypad_;
    uint64_t frames_ = 0;
};

} // namespace tw
