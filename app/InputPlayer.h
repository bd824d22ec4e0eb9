#pragma once
// Plays recorded input back: before each frame the host asks it to deliver that frame's events,
// which go to the engine the way the window hands over real input.

#include "InputEvent.h"

#include <cstddef>
#include <functional>
#include <vector>

class InputPlayer {
public:
    /// Plays `events` (in frame order, as InputScript keeps them).
    explicit InputPlayer(std::vector<InputEvent> events);

    /// Delivers, in order, every event not delivered yet whose frame is `frame` or earlier; calls
    /// `before` with each one just before it is delivered (a recorder, a log). Returns how many.
    int deliverFrame(long frame, const std::function<void(const InputEvent&)>& before = {});
    /// Events not delivered yet.
    std::size_t remaining() const { return events_.size() - next_; }
    /// Frame of the last event; 0 without events.
    long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

    /// Hands one event to the engine: a touch phase to the touch dispatcher, the back key to the
    /// director, background and foreground to the running application.
    static void deliver(const InputEvent& e);

private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};
