#pragma once
// Hands touches to single-touch handlers in ascending priority; among equal priorities the one
// registered last is asked first. A claim brings the touch's moves and end; a swallowing claim
// hides the touch from the handlers after it. Registration changes made while a touch is being
// dispatched take effect after it. Registered handlers are retained through touchOwner().

#include "engine/platform/Touch.h"

#include <vector>

namespace tw {

class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* d, int priority, bool swallows);
    void removeDelegate(TouchDelegate* d);
    void removeAllDelegates();
    bool isRegistered(TouchDelegate* d) const;
    std::size_t handlerCount() const { return handlers_.size(); }

    /// Input from the backend, in design coordinates.
    void touchBegan(int id, Point p);
    void touchMoved(int id, Point p);
    void touchEnded(int id, Point p);
    void touchCancelled(int id, Point p);

    /// Touches are delivered only while enabled (default on).
    void setEnabled(bool on) { enabled_ = on; }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        long serial; // registration order
        std::vector<int> claimed;
    };
    struct Pending {
        bool add;
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    void dispatch(Phase phase, int id, Point p);
    void applyAdd(TouchDelegate* d, int priority, bool swallows);
    void applyRemove(TouchDelegate* d);
    void flushPending();

    std::vector<Handler> handlers_; // kept sorted: priority ascending, serial descending
    std::vector<Pending> pending_;
    std::vector<Touch*> touches_;
    long nextSerial_ = 0;
    int depth_ = 0;
    bool enabled_ = true;
};

} // namespace tw
