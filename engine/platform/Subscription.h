#pragma once
// One message subscription, held by its subscriber; it ends when the holder destroys or resets it.
//
// Move-only: moving hands the subscription on, the moved-from one is empty. A subscription must
// not outlive the message centre that made it, and its observer must outlive it (holding it as a
// member of the observer guarantees that).

#include <string>
#include <utility>

namespace tw {

class MessageCenter;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept;
    Subscription& operator=(Subscription&& o) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    /// Ends the subscription now; nothing happens when it is already empty.
    void reset();
    /// True while the subscription delivers.
    explicit operator bool() const { return center_ != nullptr; }

private:
    friend class MessageCenter;
    Subscription(MessageCenter* center, std::string name, const void* record)
        : center_(center), name_(std::move(name)), record_(record) {}

    MessageCenter* center_ = nullptr;
    std::string name_;
    const void* record_ = nullptr; // the centre's record of this subscription, as its identity
};

} // namespace tw
