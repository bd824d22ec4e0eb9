#pragma once
// Named publish/subscribe messages, delivered synchronously on the main thread.
//
// Every subscriber of a name receives a post in the order it subscribed; a handler may post
// again (delivered at once, inside the outer post). Subscribing returns a Subscription that the
// subscriber holds: the subscription lasts until that is destroyed or reset, which is safe at
// any time, also inside a handler of the same message. A subscriber removed during a post is not
// called afterwards; one added during a post first hears the next post.
//
// Lifetime: a Subscription must not outlive the centre, and the observer must outlive its
// Subscription unless it holds it as a member. A layer subscribes in onEnter and drops its
// subscriptions in onExit; other objects keep theirs as members.

#include "engine/base/Ref.h"
#include "engine/platform/Subscription.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

using MsgHandler = void (Ref::*)(Ref*);

class MessageCenter {
public:
    static MessageCenter& instance();

    /// Subscribes `observer`'s member function to `name` for as long as the returned Subscription
    /// lives. A second identical subscription is ignored and returns an empty Subscription.
    template <class T>
    [[nodiscard]] Subscription subscribe(T* observer, void (T::*handler)(Ref*), const std::string& name) {
        return subscribeRaw(observer, static_cast<MsgHandler>(handler), name);
    }
    [[nodiscard]] Subscription subscribeRaw(Ref* observer, MsgHandler handler, const std::string& name);
    /// Delivers the message to every current subscriber of `name`. Returns how many were called.
    int post(const std::string& name, Ref* payload = nullptr);

    /// Observes every post (name, payload) before delivery; tests use it as a spy.
    using Spy = void (*)(void* ctx, const std::string& name, Ref* payload);
    void setSpy(Spy spy, void* ctx) {
        spy_ = spy;
        spyCtx_ = ctx;
    }
    std::size_t subscriberCount(const std::string& name) const;

private:
    friend class Subscription;
    /// Ends the subscription whose record is `record`; called by Subscription only.
    void end(const std::string& name, const void* record);

    struct Sub {
        Ref* observer;
        MsgHandler handler;
        bool alive;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Sub>>> subs_;
    Spy spy_ = nullptr;
    void* spyCtx_ = nullptr;
};

} // namespace tw
