#pragma once
// What a table view asks its owner: how many cells, how big, and the cell for an index.

#include "engine/base/Geometry.h"

namespace tw {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of every cell unless tableCellSizeForIndex says otherwise (default zero).
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    /// Size of the cell at `idx` (default: cellSizeForTable).
    virtual Size tableCellSizeForIndex(TableView* table, unsigned /*idx*/) { return cellSizeForTable(table); }
    /// The cell for `idx`, made anew or taken from `table->dequeueCell()`, autoreleased;
    /// nullptr leaves that place empty. Asked only when the place scrolls into view.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    /// Number of cells; asked by `reloadData` (and at creation).
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace tw
