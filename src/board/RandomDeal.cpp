/*
 * Builds a random permutation by drawing indices from a shrinking ordered list.
 */
#include "board/RandomDeal.h"

#include "engine/base/Random.h"

std::vector<int> RandomDeal::randomOrder(int n) {
    std::vector<int> left;
    for (int i = 0; i < n; ++i) left.push_back(i);
    std::vector<int> order;
    order.reserve(left.size());
    while (!left.empty()) {
        const auto r = static_cast<std::size_t>(tw::random::next31() % static_cast<long>(left.size()));
        order.push_back(left[r]);
        // Closes the gap in order; swap-and-pop would give other deals for a seed.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
    }
    return order;
}
