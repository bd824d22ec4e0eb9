/*
 * Tracks active touches by id and offers each new one to the handlers in list order, recording the
 * id in every handler that claims it; later phases go only to those claimers. While a dispatch
 * runs, depth_ is above zero and registration changes are queued, then applied in call order when
 * the outermost dispatch ends. Each registered handler's owner is retained once and released on
 * removal.
 */
#include "engine/platform/TouchDispatcher.h"

#include <algorithm>

namespace tw {

bool TouchDispatcher::isRegistered(TouchDelegate* d) const {
    bool found =
        std::any_of(handlers_.begin(), handlers_.end(), [d](const Handler& h) { return h.delegate == d; });
    // Pending changes decide the outcome once they are applied.
    for (const auto& p : pending_)
        if (p.delegate == d) found = p.add;
    return found;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* d, int priority, bool swallows) {
    if (!d) return;
    // Changing handlers_ now would invalidate the references and iterators that the running
    // dispatch holds into it.
    if (depth_ > 0) {
        pending_.push_back({true, d, priority, swallows});
        return;
    }
    applyAdd(d, priority, swallows);
}

void TouchDispatcher::removeDelegate(TouchDelegate* d) {
    if (!d) return;
    if (depth_ > 0) {
        pending_.push_back({false, d, 0, false});
        return;
    }
    applyRemove(d);
}

void TouchDispatcher::removeAllDelegates() {
    if (depth_ > 0) {
        for (auto& h : handlers_) pending_.push_back({false, h.delegate, 0, false});
        return;
    }
    // The list is emptied before the releases, because a release may destroy an owner whose
    // cleanup calls back into the dispatcher.
    auto old = std::move(handlers_);
    handlers_.clear();
    for (auto& h : old) h.delegate->touchOwner()->release();
}

void TouchDispatcher::applyAdd(TouchDelegate* d, int priority, bool swallows) {
    if (std::any_of(handlers_.begin(), handlers_.end(), [d](const Handler& h) { return h.delegate == d; }))
        return;
    // Reached only for a new handler, so each retain matches one release. Adding a registered
    // handler again changes neither its priority nor its swallowing.
    d->touchOwner()->retain();
    Handler h{d, priority, swallows, nextSerial_++, {}};
    // Ascending priority; within one priority the newest first.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const Handler& o) { return o.priority >= priority; });
    // With priorities 0, 5, 5 in the list, a new 5 goes to index 1, ahead of both older ones.
    handlers_.insert(pos, std::move(h));
}

void TouchDispatcher::applyRemove(TouchDelegate* d) {
    auto it =
        std::find_if(handlers_.begin(), handlers_.end(), [d](const Handler& h) { return h.delegate == d; });
    if (it == handlers_.end()) return;
    // Erased before the release, so if that destroys the owner, a nested removal finds nothing and
    // cannot release twice.
    handlers_.erase(it);
    d->touchOwner()->release();
}

void TouchDispatcher::flushPending() {
    // Moved out first, so calls made during the releases cannot alter the list being walked. Since
    // order is kept, removing and then adding a handler re-registers it with its new priority.
    auto pend = std::move(pending_);
    pending_.clear();
    for (auto& p : pend) {
        if (p.add)
            applyAdd(p.delegate, p.priority, p.swallows);
        else
            applyRemove(p.delegate);
    }
}

void TouchDispatcher::touchBegan(int id, Point p) {
    dispatch(Phase::Began, id, p);
}
void TouchDispatcher::touchMoved(int id, Point p) {
    dispatch(Phase::Moved, id, p);
}
void TouchDispatcher::touchEnded(int id, Point p) {
    dispatch(Phase::Ended, id, p);
}
void TouchDispatcher::touchCancelled(int id, Point p) {
    dispatch(Phase::Cancelled, id, p);
}

void TouchDispatcher::dispatch(Phase phase, int id, Point p) {
    if (!enabled_) return;
    Touch* touch = nullptr;
    auto found = std::find_if(touches_.begin(), touches_.end(), [id](Touch* t) { return t->getID() == id; });
    if (phase == Phase::Began) {
        if (found != touches_.end()) {
            // A begin without an end: finish the old touch first.
            dispatch(Phase::Cancelled, id, (*found)->getLocation());
        }
        // The touch stays in touches_ until it ends or is cancelled, where the dispatcher releases
        // it. The iterator found must not be used here, as the nested cancel may have erased its
        // entry.
        touch = new Touch(id, p);
        touches_.push_back(touch);
    } else {
        if (found == touches_.end()) return;
        touch = *found;
        touch->moveTo(p);
    }

    ++depth_;
    // Handlers are kept alive by the retain taken at registration; pending removals wait.
    std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Handler& h = handlers_[i];
        if (phase == Phase::Began) {
            if (h.delegate->onTouchBegan(touch)) {
                handlers_[i].claimed.push_back(id);
                // Handlers after a swallowing claimer are not asked, so they hold no claim and get
                // no moves or end either. A claim that does not swallow lets the search go on, so
                // several handlers can share one touch.
                if (handlers_[i].swallows) break;
            }
        } else {
            auto c = std::find(h.claimed.begin(), h.claimed.end(), id);
            if (c == h.claimed.end()) continue;
            bool swallows = h.swallows;
            // Dropped before the callback, since the handler may start another dispatch that
            // changes this list and leaves c invalid.
            if (phase == Phase::Ended || phase == Phase::Cancelled) h.claimed.erase(c);
            TouchDelegate* d = h.delegate;
            if (phase == Phase::Moved)
                d->onTouchMoved(touch);
            else if (phase == Phase::Ended)
                d->onTouchEnded(touch);
            else
                d->onTouchCancelled(touch);
            if (swallows) break;
        }
    }
    --depth_;
    // Only the outermost dispatch applies queued changes; an inner one would alter the list under
    // the outer loop.
    if (depth_ == 0) flushPending();

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        // Searched afresh, because handlers may have started or ended other touches and moved the
        // entries.
        auto it = std::find(touches_.begin(), touches_.end(), touch);
        if (it != touches_.end()) touches_.erase(it);
        touch->release();
    }
}

} // namespace tw
