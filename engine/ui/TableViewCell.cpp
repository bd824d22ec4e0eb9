/*
 * Builds a cell that holds kInvalidIndex until setIdx gives it one.
 */
#include "engine/ui/TableViewCell.h"

namespace tw {

TableViewCell* TableViewCell::create() {
    return createWith<TableViewCell>();
}

} // namespace tw
