#pragma once
// What a table view tells its owner: a tap on a cell and every change of the scroll position.

namespace tw {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// A tap (a touch that did not move more than TableView::kDragThreshold) ended on `cell`.
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    /// The content offset changed (drag, deceleration, bounce, animated or direct set).
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

} // namespace tw
