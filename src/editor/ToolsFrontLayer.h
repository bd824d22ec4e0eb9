#pragma once
// The level editor's level list: pages of 30 level buttons (6 rows of 5) in a horizontally
// scrolling table, one button per level of the level file in "contentID" order and a last button
// "new" that starts a new level. Above the pages it names the level file being edited and, when
// that file could not be read, says so.
//
// Lifetime: made by ToolsScene for its content holder and dropped at the next switch. It retains
// its entry list; its table view is its child and points back at it as data source and delegate.

#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

namespace tw {
class LabelTTF;
}

class ToolsFrontLayer : public tw::Layer, public tw::TableViewDataSource, public tw::TableViewDelegate {
public:
    static constexpr unsigned kPageEntries = 30;

    static ToolsFrontLayer* create();
    /// Background, the level file's name and notice, then the table of pages.
    bool init() override;
    /// Builds the entries from ToolsData's level dictionary and the table view.
    void showTableView();

    // --- table view data source and delegate ---
    unsigned numberOfCellsInTableView(tw::TableView* table) override;
    /// (visible width, visible width): one page per cell.
    tw::Size cellSizeForTable(tw::TableView* table) override;
    /// A new cell every time holding a LevelBar with the page's entries.
    tw::TableViewCell* tableCellAtIndex(tw::TableView* table, unsigned idx) override;
    void tableCellTouched(tw::TableView*, tw::TableViewCell*) override {}
    void scrollViewDidScroll(tw::TableView*) override {}
    void scrollViewDidZoom(tw::TableView*) override {}

    tw::TableView* getTableView() const { return tableView_; }
    /// One Dictionary per button: "num" (BoxedInt) and "new" (BoxedBool).
    tw::ObjectArray* getEntries() const { return entries_.get(); }
    unsigned getPageCount() const { return pageCount_; }
    /// The label naming the level file, and the notice under it (null when there is none).
    tw::LabelTTF* getFileLabel() const { return fileLabel_; }
    tw::LabelTTF* getNoticeLabel() const { return noticeLabel_; }

private:
    void addFileInfo();

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::TableView* tableView_ = nullptr; // a child
    unsigned pageCount_ = 0;
    tw::Size cellSize_;
    float cellHeight_ = 0.f;
    tw::RefPtr<tw::ObjectArray> entries_;
    tw::LabelTTF* fileLabel_ = nullptr;   // a child
    tw::LabelTTF* noticeLabel_ = nullptr; // a child
};
