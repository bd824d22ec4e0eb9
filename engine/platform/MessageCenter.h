#pragma once
// Named publish/subscribe messages, delivered synchronously on the main thread.
//
// Every subscriber of a name receives a post in the order it subscribed; a handler may post
// again (delivered at once, inside the outer post). A subscriber removed during a post is not
// called afterwards; one added during a post first hears the next post. A subscriber's
// subscriptions end by themselves when it is destroyed.

#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

using MsgHandler = void (Ref::*)(Ref*);

class MessageCenter {
public:
    static MessageCenter& instance();

    /// Subscribes `observer`'s member function to `name`. A second identical subscription is ignored.
    template <class T> void subscribe(T* observer, void (T::*handler)(Ref*), const std::string& name) {
        subscribeRaw(observer, static_cast<MsgHandler>(handler), name);
    }
    void subscribeRaw(Ref* observer, MsgHandler handler, const std::string& name);
    /// Removes every subscription of `observer` to `name`.
    void unsubscribe(Ref* observer, const std::string& name);
    /// Removes every subscription of `observer`.
    void unsubscribeAll(Ref* observer);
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
    struct Sub {
        Ref* observer;
        MsgHandler handler;
        bool alive;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Sub>>> subs_;
    std::unordered_map<Ref*, int> counts_;
    Spy spy_ = nullptr;
    void* spyCtx_ = nullptr;
};

} // namespace tw
