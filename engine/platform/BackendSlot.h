#pragma once
// The instance a backend folder's installX() made, and the slot of backends() it fills: what every
// installX()/uninstallX() pair keeps behind it (one function-local static per backend). Uninstall
// empties the slot only while it still holds this instance, so a fake a test put in stays put.

#include "engine/platform/Backends.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace tw {

template <class T, class Slot> class BackendSlot {
public:
    explicit BackendSlot(Slot Backends::*slot) : slot_(slot) {}
    BackendSlot(const BackendSlot&) = delete;
    BackendSlot& operator=(const BackendSlot&) = delete;

    /// Puts the instance it holds (made with T's default constructor the first time) in the slot.
    T* install() {
        if (!instance_) instance_ = std::make_shared<T>();
        fill();
        return instance_.get();
    }
    /// Puts `made` in the slot in place of the instance it held; null leaves the slot empty.
    T* install(std::unique_ptr<T> made) {
        uninstall();
        instance_ = std::move(made);
        fill();
        return instance_.get();
    }
    /// Empties the slot if it still holds the instance, and lets go of the instance.
    void uninstall() {
        if (instance_ && held() == instance_.get()) backends().*slot_ = nullptr;
        instance_.reset();
    }
    T* get() const { return instance_.get(); }

private:
    template <class S> struct Element {
        using type = typename S::element_type; // a shared_ptr slot
    };
    template <class S> struct Element<S*> { using type = S; };
    using Base = typename Element<Slot>::type;

    Base* held() const {
        if constexpr (std::is_pointer_v<Slot>)
            return backends().*slot_;
        else
            return (backends().*slot_).get();
    }
    void fill() {
        if constexpr (std::is_pointer_v<Slot>)
            backends().*slot_ = instance_.get();
        else
            backends().*slot_ = instance_;
    }

    Slot Backends::*slot_;
    std::shared_ptr<T> instance_;
};

} // namespace tw
