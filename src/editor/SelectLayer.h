#pragma once
// An editor palette: a narrow vertical table of SelectButtons, one per entry of a section of the
// tools configuration ("link" for tiles, "jiguan" for mechanisms). Clicking an entry posts
// "SelectLayerMsg" with the entry dictionary, which then carries "layerType" next to its own keys.
//
// Lifetime: owned by its parent like any node. It retains its entry list (the entries are the tools
// dictionary's own objects) and owns its table view as a child; the table view points back at this
// layer as data source and delegate, which is safe because it is this layer's child.

#include "editor/SelectButton.h"

#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

#include <string>

class SelectLayer : public tw::Layer, public tw::TableViewDataSource, public tw::TableViewDelegate {
public:
    static constexpr float kCellHeight = 85.f;
    static constexpr unsigned kMinCells = 3;

    SelectLayer();

    /// An empty palette; autoreleased.
    static SelectLayer* create();
    /// Reads the visible size and origin only.
    bool init() override;

    /// Builds the palette of section `name` of `tools` (the tools configuration dictionary) in a
    /// table view of `size` with its lower-left corner at `position`, replacing a former one.
    /// A missing or malformed section gives an empty palette (logged).
    void showTableView(const tw::Size& size, const tw::Point& position, const std::string& name,
                       tw::Dictionary* tools);
    /// The same with the editor's tools configuration (ToolsData).
    void showTableView(const tw::Size& size, const tw::Point& position, const std::string& name);
    /// Where tile counts of the tile palette come from (default: ToolsData); set before showTableView.
    void setIDCounter(SelectButton::IDCounter counter) { counter_ = std::move(counter); }

    // --- table view data source and delegate ---
    /// The entry count, but at least 3.
    unsigned numberOfCellsInTableView(tw::TableView* table) override;
    /// (view width, 85).
    tw::Size cellSizeForTable(tw::TableView* table) override;
    /// A new cell; entry e sits in cell n - 1 - e so that entry 0 is at the top.
    tw::TableViewCell* tableCellAtIndex(tw::TableView* table, unsigned idx) override;
    void tableCellTouched(tw::TableView*, tw::TableViewCell*) override {}
    void scrollViewDidScroll(tw::TableView*) override {}

    /// Posts "SelectLayerMsg" with the button's entry.
    void pressBtn(BaseButton* button);

    /// The current table view, or null before showTableView.
    tw::TableView* getTableView() const { return tableView_; }
    /// The entries in display order (never null).
    tw::ObjectArray* getEntries() const { return entries_.get(); }
    /// The section's layer type; -1 before showTableView.
    int getLayerType() const { return layerType_; }

private:
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::TableView* tableView_; // a child, not retained
    unsigned entryCount_;
    tw::Size viewSize_;
    float cellHeight_;
    tw::RefPtr<tw::ObjectArray> entries_;
    tw::Point position_;
    int layerType_;
    SelectButton::IDCounter counter_;
};
