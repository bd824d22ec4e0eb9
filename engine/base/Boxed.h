/*
 * Wraps a value in a Ref so that it can be retained and released like other objects; a change
 * through setValue is seen by everyone holding the box.
 */
#pragma once
// Reference-counted boxed values, the payloads of messages and the leaves of dictionary trees.

#include "engine/base/Ref.h"

#include <string>

namespace tw {

template <class V> class Boxed : public Ref {
public:
    static Boxed* create(V v) { return createWith<Boxed>(std::move(v)); }
    const V& getValue() const { return value_; }
    void setValue(V v) { value_ = std::move(v); }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    Boxed() = default;
    bool init(V v) {
        value_ = std::move(v);
        return true;
    }
    V value_{};
};

using BoxedInt = Boxed<int>;
using BoxedFloat = Boxed<float>;
using BoxedBool = Boxed<bool>;
using BoxedString = Boxed<std::string>;

// Containers.cpp holds the matching instantiations; a type added here needs one there too.
extern template class Boxed<int>;
extern template class Boxed<float>;
extern template class Boxed<bool>;
extern template class Boxed<std::string>;

} // namespace tw
