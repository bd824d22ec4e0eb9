#pragma once
// Counts that cannot overflow: coins, item counts and awards add up to the int limits and stay
// there, so a save at the limit plus a reward never wraps to a negative count.

#include <climits>
#include <cstdint>

namespace tw {

/// a + b, held within [INT_MIN, INT_MAX].
constexpr int saturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

/// a * b, held within [INT_MIN, INT_MAX].
constexpr int saturatingMul(int a, int b) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN : static_cast<int>(product);
}

} // namespace tw
