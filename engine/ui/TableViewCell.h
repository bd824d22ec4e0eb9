#pragma once
// One cell of a table view: a plain node that knows which index it shows.
//
// Lifetime: the table view's container holds a cell while it is in view; a cell that leaves the
// view is cleaned up (its actions and scheduled calls stop) and may wait in the table's reuse
// queue for `TableView::dequeueCell`.

#include "engine/scene/Node.h"

#include <climits>

namespace tw {

class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = UINT_MAX;
    static TableViewCell* create();

    /// The index this cell shows; kInvalidIndex while it is not in a table.
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    /// Forgets the index (the table does this when the cell leaves the view).
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    unsigned idx_ = kInvalidIndex;
};

} // namespace tw
