#pragma once
// The board's shuffle: repeatedly draw r = next31() mod (elements left) and move element r to the end
// of a new list. Every draw comes from the process generator, so a seed always deals the same board.

#include <cstddef>
#include <utility>
#include <vector>

class RandomDeal {
public:
    /// The order the shuffle takes n elements in: result[k] is the original index of the k-th element
    /// of the shuffled list. Consumes exactly n draws (one even for a single element).
    static std::vector<int> randomOrder(int n);

    /// Shuffles `list` in place, drawing list.size() values.
    template <class T> static void randomArray(std::vector<T>& list) {
        if (list.empty()) return;
        const std::vector<int> order = randomOrder(static_cast<int>(list.size()));
        std::vector<T> shuffled;
        shuffled.reserve(list.size());
        for (int i : order) shuffled.push_back(std::move(list[static_cast<std::size_t>(i)]));
        list = std::move(shuffled);
    }
};
