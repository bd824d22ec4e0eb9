/*
 * Stores shared subscription records per message name and calls them synchronously on a post.
 * Sharing lets a post keep its snapshot valid while handlers subscribe or unsubscribe, and the
 * record's address identifies it when its Subscription ends.
 */
#include "engine/platform/MessageCenter.h"

#include <algorithm>

namespace tw {

MessageCenter& MessageCenter::instance() {
    static MessageCenter center;
    return center;
}

Subscription MessageCenter::subscribeRaw(Ref* observer, MsgHandler handler, const std::string& name) {
    if (!observer || !handler) return {};
    auto& list = subs_[name];
    // A duplicate gets an empty Subscription, so dropping that one cannot end the first.
    for (auto& s : list)
        if (s->alive && s->observer == observer && s->handler == handler) return {};
    list.push_back(std::make_shared<Sub>(Sub{observer, handler, true}));
    return Subscription(this, name, list.back().get());
}

void MessageCenter::end(const std::string& name, const void* record) {
    auto it = subs_.find(name);
    if (it == subs_.end()) return;
    auto& list = it->second;
    auto s =
        std::find_if(list.begin(), list.end(), [record](const auto& sub) { return sub.get() == record; });
    if (s == list.end()) return;
    (*s)->alive = false; // a post under way skips it from now on
    list.erase(s);
}

int MessageCenter::post(const std::string& name, Ref* payload) {
    if (spy_) spy_(spyCtx_, name, payload);
    auto it = subs_.find(name);
    if (it == subs_.end()) return 0;
    // Snapshot: handlers may change the list; `alive` tells who was removed meanwhile.
    std::vector<std::shared_ptr<Sub>> snapshot = it->second;
    // Holds the payload for the whole loop, so a handler that releases its own reference cannot
    // destroy it before later handlers run.
    if (payload) payload->retain();
    int called = 0;
    for (auto& s : snapshot) {
        if (!s->alive) continue;
        (s->observer->*(s->handler))(payload);
        ++called;
    }
    if (payload) payload->release();
    return called;
}

// Counts the current list, so a handler removed during a post is already gone from it.
std::size_t MessageCenter::subscriberCount(const std::string& name) const {
    auto it = subs_.find(name);
    return it == subs_.end() ? 0 : it->second.size();
}

} // namespace tw
