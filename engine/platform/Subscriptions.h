#pragma once
// The message subscriptions of one subscriber, ended together by clear() or on destruction.
// A layer fills it in onEnter and clears it in onExit.

#include "engine/platform/Subscription.h"

#include <utility>
#include <vector>

namespace tw {

class Subscriptions {
public:
    void add(Subscription sub) { subs_.push_back(std::move(sub)); }
    /// Ends every subscription held.
    void clear() { subs_.clear(); }

private:
    std::vector<Subscription> subs_;
};

} // namespace tw
