/*
 * Only the first size_ cells count when a path is cut, extended or compared; older cells beyond
 * them stay in the array unread.
 */
#include "board/LinkPath.h"

#include <algorithm>

void LinkPath::truncate(int n) {
    if (n >= 0 && n < size_) size_ = n;
}

bool LinkPath::push(CellPos cell) {
    if (size_ >= kCapacity) return false;
    cells_[static_cast<std::size_t>(size_++)] = cell;
    return true;
}

std::vector<CellPos> LinkPath::keyPoints() const {
    std::vector<CellPos> points;
    if (size_ == 0) return points;
    points.push_back((*this)[0]);
    for (int i = 1; i + 1 < size_; ++i) {
        if ((*this)[i] == (*this)[i + 1]) points.push_back((*this)[i]);
    }
    // A path of one cell yields that cell twice, as first and as last.
    points.push_back((*this)[size_ - 1]);
    return points;
}

bool LinkPath::operator==(const LinkPath& o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
}
