/*
 * Hands a subscription from holder to holder and ends it at most once: center_ doubles as the live
 * flag, so taking it over leaves the source empty.
 */
#include "engine/platform/Subscription.h"

#include "engine/platform/MessageCenter.h"

#include <utility>

namespace tw {

Subscription::Subscription(Subscription&& o) noexcept
    : center_(std::exchange(o.center_, nullptr)), name_(std::move(o.name_)),
      record_(std::exchange(o.record_, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        reset();
        center_ = std::exchange(o.center_, nullptr);
        name_ = std::move(o.name_);
        record_ = std::exchange(o.record_, nullptr);
    }
    return *this;
}

void Subscription::reset() {
    if (!center_) return;
    // Both fields are emptied before end() runs, so a nested reset() returns at once.
    MessageCenter* center = std::exchange(center_, nullptr);
    center->end(name_, std::exchange(record_, nullptr));
}

} // namespace tw
