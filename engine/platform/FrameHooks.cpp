#include "engine/platform/FrameHooks.h"

#include <algorithm>

namespace tw {

FrameHooks& FrameHooks::instance() {
    static FrameHooks hooks;
    return hooks;
}

int FrameHooks::add(Hook hook) {
    const int id = nextId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void FrameHooks::remove(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Entry& e) { return e.id == id; }),
                 hooks_.end());
}

void FrameHooks::run() {
    // A copy: a hook may add or remove hooks (the HTTP client removes its own when idle).
    auto hooks = hooks_;
    for (auto& h : hooks) h.fn();
}

} // namespace tw
