#pragma once
// The level editor's level list: pages of 30 level buttons (6 rows of 5) in a horizontally
// scrolling table that comes to rest on a page, one button per level of the level file in
// "contentID" order and a last button "new" that starts a new level. Above the pages it names the
// level file being edited and, when that file could not be read, says so. Below them: Arrange, the
// page turner (◀ page k / N ▶), Go to level, and while arranging the level edits (duplicate,
// delete after asking, insert before, move up, move down) on the level chosen by a tap; a second
// tap on the chosen level opens it. Every edit keeps the list 1..N and is written at once.
//
// Lifetime: made by ToolsScene for its content holder and dropped at the next switch. It retains
// its entry list; its table view is its child and points back at it as data source and delegate.

#include "editor/LevelListEdit.h"

#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tw {
class LabelTTF;
} // namespace tw

class BaseButton;

class ToolsFrontLayer : public tw::Layer, public tw::TableViewDataSource, public tw::TableViewDelegate {
public:
    static constexpr unsigned kPageEntries = 30;
    /// Ids of the controls under the pages.
    enum ButtonId {
        kArrange = 1,
        kPagePrevious,
        kPageNext,
        kJump,
        kDuplicate,
        kDelete,
        kInsertBefore,
        kMoveUp,
        kMoveDown,
    };

    static ToolsFrontLayer* create();
    /// Background, the level file's name and notice, then the table of pages.
    bool init() override;
    /// Builds the entries from ToolsData's level dictionary and the table view (again after an edit).
    void showTableView();
    /// Comes to rest on the nearest page after a drag; follows the page shown.
    void tick(float dt);

    // --- table view data source and delegate ---
    unsigned numberOfCellsInTableView(tw::TableView* table) override;
    /// (visible width, visible width): one page per cell.
    tw::Size cellSizeForTable(tw::TableView* table) override;
    /// A new cell every time holding a LevelBar with the page's entries.
    tw::TableViewCell* tableCellAtIndex(tw::TableView* table, unsigned idx) override;
    void tableCellTouched(tw::TableView*, tw::TableViewCell*) override {}
    void scrollViewDidScroll(tw::TableView*) override {}

    tw::TableView* getTableView() const { return tableView_; }
    /// One Dictionary per button: "num" (BoxedInt) and "new" (BoxedBool).
    tw::ObjectArray* getEntries() const { return entries_.get(); }
    unsigned getPageCount() const { return pageCount_; }
    /// The label naming the level file, and the notice under it (null when there is none).
    tw::LabelTTF* getFileLabel() const { return fileLabel_; }
    tw::LabelTTF* getNoticeLabel() const { return noticeLabel_; }

    /// The page shown (0 first) and turning to one (clamped).
    unsigned getPage() const { return page_; }
    void showPage(unsigned page, bool animated = true);
    /// Whether taps choose levels, and the level chosen (0: none).
    bool isArranging() const { return arranging_; }
    int getChosen() const { return chosen_; }
    /// The controls' buttons by id, and the page label.
    BaseButton* getControl(int id) const;
    tw::LabelTTF* getPageLabel() const { return pageLabel_; }
    /// Applies a list edit to the chosen level (Delete asks first), writes the file, shows the list.
    void editChosen(LevelListEdit::Op op);

private:
    void addFileInfo();
    void addControls();
    void pressBtn(BaseButton* button);
    /// A tap on level `num` while arranging: chooses it, or opens it when it is chosen already.
    bool pick(int num, bool fresh);
    void choose(int num);
    void updateControls();
    /// Runs `edit` when the file on disk is still the one read, else asks first (overwrite or reload).
    void whenFileIsOurs(std::function<void()> edit);
    void ask(const std::string& question, const std::vector<std::string>& answers,
             std::function<void(int)> answer);
    void applyEdit(LevelListEdit::Op op);

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::TableView* tableView_ = nullptr; // a child
    unsigned pageCount_ = 0;
    tw::Size cellSize_;
    float cellHeight_ = 0.f;
    tw::RefPtr<tw::ObjectArray> entries_;
    tw::LabelTTF* fileLabel_ = nullptr;   // a child
    tw::LabelTTF* noticeLabel_ = nullptr; // a child
    tw::LabelTTF* pageLabel_ = nullptr;   // a child
    tw::LabelTTF* arrangeHint_ = nullptr; // a child
    unsigned page_ = 0;
    bool arranging_ = false;
    bool wasDragging_ = false;
    int chosen_ = 0;
    std::map<int, tw::RefPtr<tw::Texture2D>> thumbs_; // the pictures of the levels shown so far
};
