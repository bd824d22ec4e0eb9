/*
 * Keeps a list of shared subscription records for each message name and calls them synchronously
 * from post. Unsubscribing clears a record's alive flag before dropping it from its list, so a
 * post already under way, which walks its own copy, skips it. counts_ holds the number of live
 * subscriptions per observer, and the observer's observing_ flag stays set while that number is
 * above zero.
 */
#include "engine/platform/MessageCenter.h"

#include <algorithm>

namespace tw {

MessageCenter& MessageCenter::instance() {
    static MessageCenter center;
    return center;
}

void MessageCenter::subscribeRaw(Ref* observer, MsgHandler handler, const std::string& name) {
    if (!observer || !handler) return;
    auto& list = subs_[name];
    for (auto& s : list)
        if (s->alive && s->observer == observer && s->handler == handler) return;
    list.push_back(std::make_shared<Sub>(Sub{observer, handler, true}));
    // Counted only after the duplicate check, so one unsubscribe can tell whether others remain:
    // with two names the count is 2, and leaving one name keeps observing_ true.
    ++counts_[observer];
    observer->observing_ = true;
}

void MessageCenter::unsubscribe(Ref* observer, const std::string& name) {
    auto it = subs_.find(name);
    if (it == subs_.end()) return;
    auto& list = it->second;
    int removed = 0;
    for (auto& s : list) {
        if (s->alive && s->observer == observer) {
            s->alive = false;
            ++removed;
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return !s->alive; }), list.end());
    if (removed) {
        auto c = counts_.find(observer);
        if (c != counts_.end() && (c->second -= removed) <= 0) {
            counts_.erase(c);
            observer->observing_ = false;
        }
    }
}

void MessageCenter::unsubscribeAll(Ref* observer) {
    if (!observer || !observer->observing_) return;
    for (auto& [name, list] : subs_) {
        for (auto& s : list)
            if (s->observer == observer) s->alive = false;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& s) { return !s->alive; }),
                   list.end());
    }
    counts_.erase(observer);
    observer->observing_ = false;
}

int MessageCenter::post(const std::string& name, Ref* payload) {
    // Runs before the lookup, so the spy also sees posts that have no subscriber.
    if (spy_) spy_(spyCtx_, name, payload);
    auto it = subs_.find(name);
    if (it == subs_.end()) return 0;
    // Snapshot: handlers may change the list; `alive` tells who was removed meanwhile.
    std::vector<std::shared_ptr<Sub>> snapshot = it->second;
    // Holds the payload through the loop, so a handler that releases it cannot destroy it before
    // later handlers run.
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

std::size_t MessageCenter::subscriberCount(const std::string& name) const {
    auto it = subs_.find(name);
    return it == subs_.end() ? 0 : it->second.size();
}

} // namespace tw
