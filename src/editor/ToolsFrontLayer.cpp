/*
 * Shows the level list as sideways pages of previews and, in arrange mode, edits that list.
 * entries_ is built from the store's dictionary, and the table asks for one page of it at a time;
 * page_, chosen_ and arranging_ say what is shown, and updateControls() brings the buttons into
 * line with them. An edit runs from pressBtn() through editChosen() and whenFileIsOurs() to
 * applyEdit(), with questions to the designer on the way, so it may finish long after the press or
 * not at all. applyEdit() changes the document in the store, queues the write and rebuilds the
 * pages. tick() settles the table on a whole page after a swipe.
 */
#include "editor/ToolsFrontLayer.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/StrExt.h"
#include "editor/EditorAsk.h"
#include "editor/LevelBar.h"
#include "editor/LevelJump.h"
#include "editor/LevelSave.h"
#include "editor/LevelThumb.h"
#include "editor/ToolsData.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"

#include <algorithm>
#include <cmath>

using namespace tw;

namespace {
constexpr float kMargin = 150.f;  // free band above and below the pages
// The bare tag, without an id, marks the level-jump box while it is open, so a control with id 0
// would be taken for that box.
constexpr int kControlTag = 700;  // the controls' buttons carry kControlTag + id
constexpr float kNoFling = 0.01f; // a fling speed below the table's stopping speed
} // namespace

ToolsFrontLayer* ToolsFrontLayer::create() {
    return createWith<ToolsFrontLayer>();
}

bool ToolsFrontLayer::init() {
    if (!Layer::init()) return false;
    visibleSize_ = Director::instance()->getVisibleSize();
    visibleOrigin_ = Director::instance()->getVisibleOrigin();
    const float w = visibleSize_.width;
    if (Sprite* bg =
            SpriteHelper::add(this, "tools/bg.jpg", Point(visibleOrigin_.x + w * 0.5f, visibleOrigin_.y), 0,
                              Point(0.5f, 0.f))) {
        bg->setOpacity(150);
        SpriteHelper::coverWithoutShrinking(bg, visibleSize_); // a tall screen shows more above
    }
    addFileInfo();
    // Has to come before addControls(), which ends in updateControls() and counts entries_ there.
    showTableView();
    addControls();
    schedule(&ToolsFrontLayer::tick);
    return true;
}

void ToolsFrontLayer::addFileInfo() {
    // The designer must see which file the editor reads and writes, and whether it was read.
    ToolsData* store = ToolsData::instance();
    const float cx = visibleOrigin_.x + visibleSize_.width * 0.5f;
    const float top = visibleOrigin_.y + visibleSize_.height;
    const Size box(visibleSize_.width - 40, 0);
    fileLabel_ =
        LabelTTF::create(store->getText("list1") + store->levelFilePath(), "", 20, box, TextHAlign::Center);
    fileLabel_->setColor(Color3B{30, 50, 90});
    fileLabel_->setAnchorPoint(Point(0.5f, 1.f));
    fileLabel_->setPosition(Point(cx, top - 24));
    addChild(fileLabel_, 2);

    const char* notice = nullptr;
    switch (store->getLevelFileState()) {
    case ToolsData::LevelFileState::Unreadable:
        notice = "list2";
        break;
    case ToolsData::LevelFileState::Absent: {
        // Once a level is listed a save has made the file: the notice would tell a stale story.
        ObjectArray* ids =
            JsonRead::arrayOf(JsonRead::dicAt(store->getDataJsonDic(), {"link", "info"}), "contentID");
        if (!ids || ids->count() == 0) notice = "list3";
        break;
    }
    case ToolsData::LevelFileState::Seeded:
        notice = "list4";
        break;
    case ToolsData::LevelFileState::Read:
        break;
    }
    std::string text = notice ? store->getText(notice) : "";
    // The renumbering note can follow a notice on a new line or stand alone, since a file in state
    // Read has no notice of its own.
    if (!store->getLoadNote().empty())
        text += (text.empty() ? "" : "\n") + store->getText("list6") + store->getLoadNote();
    if (text.empty()) return;
    // Red is for a file that was unreadable or had to be renumbered; a file that is absent or just
    // made is told in green.
    const bool bad =
        store->getLevelFileState() == ToolsData::LevelFileState::Unreadable || !store->getLoadNote().empty();
    noticeLabel_ = LabelTTF::create(text, "", 20, box, TextHAlign::Center);
    noticeLabel_->setColor(bad ? Color3B{200, 20, 20} : Color3B{30, 90, 50});
    noticeLabel_->setAnchorPoint(Point(0.5f, 1.f));
    // Placed from the measured height of the path above it, because a long path wraps onto more
    // lines.
    noticeLabel_->setPosition(Point(cx, top - 24 - fileLabel_->getContentSize().height - 10));
    addChild(noticeLabel_, 2);
}

// Runs at start and again whenever the list has changed. The first call makes the table; later
// ones refill entries_ and reload the same table.
void ToolsFrontLayer::showTableView() {
    entries_ = ObjectArray::create();
    ObjectArray* ids = JsonRead::arrayOf(
        JsonRead::dicAt(ToolsData::instance()->getDataJsonDic(), {"link", "info"}), "contentID");
    if (ids) {
        for (Ref* id : *ids) {
            Dictionary* entry = Dictionary::create();
            entry->setObject(BoxedInt::create(JsonRead::intValue(id, 0)), "num");
            entry->setObject(BoxedBool::create(false), "new");
            entries_->addObject(entry);
        }
    }
    // The list ends with an entry for a level that does not exist yet: 12 levels give 13 entries,
    // the last with num 13. The rest of the class therefore takes entries_->count() - 1 as the
    // number of levels.
    Dictionary* fresh = Dictionary::create();
    fresh->setObject(BoxedInt::create(static_cast<int>(entries_->count()) + 1), "num");
    fresh->setObject(BoxedBool::create(true), "new");
    entries_->addObject(fresh);

    const unsigned n = static_cast<unsigned>(entries_->count());
    // Rounds up, so a part-filled last page counts. At 9 entries a page, 13 entries would take 13
    // / 9 = 1 page and 1 more for the remaining 4.
    pageCount_ = n / kPageEntries + (n % kPageEntries ? 1 : 0);
    // n - 1 is the last real level. A choice beyond it falls back to 0, which means that nothing
    // is chosen.
    if (chosen_ > static_cast<int>(n) - 1) chosen_ = 0;
    if (tableView_) {
        // After a list edit: the same table shows the new entries on the page it stood on.
        tableView_->reloadData();
        // page_ may lie past the end once levels are gone; showPage() pulls it back to the last
        // page.
        showPage(page_, false);
        updateControls();
        return;
    }
    cellSize_ = Size(visibleSize_.width, visibleSize_.height - 2 * kMargin);
    // A page is as tall as it is wide, while the table's window takes the height between the
    // margins: a 640 x 1136 screen gives a 640 x 836 window and 640 x 640 cells.
    cellHeight_ = cellSize_.width;

    tableView_ = TableView::create(this, cellSize_);
    tableView_->setDirection(ScrollDirection::Horizontal);
    tableView_->setDelegate(this);
    tableView_->setMaxFlingSpeed(kNoFling); // the pages turn one at a time, not by a fling
    tableView_->setPosition(Point(visibleOrigin_.x, visibleOrigin_.y + kMargin));
    tableView_->reloadData();
    addChild(tableView_, 1);
}

void ToolsFrontLayer::addControls() {
    ToolsData* store = ToolsData::instance();
    const float cx = visibleOrigin_.x + visibleSize_.width * 0.5f;
    const float rowA = visibleOrigin_.y + kMargin - 42, rowB = visibleOrigin_.y + 40;
    // Both rows are laid out on five columns around the centre. A width of 640 gives (640 - 20) /
    // 5 = 124, a width of 520 gives 100, and the blank buttons shrink with it through their scale.
    const float step = std::min(124.f, (visibleSize_.width - 20) / 5);
    auto button = [&](int id, const char* image, const std::string& text, Point at, float scale) {
        BaseButton* b = BaseButton::create(image, false);
        // A control whose image fails is left out, which is why users of getControl() have to
        // check for null.
        if (!b) return;
        b->setID(id);
        b->setTag(kControlTag + id);
        b->setScale(scale);
        b->setPosition(at);
        b->setTouchEvent(this, &ToolsFrontLayer::pressBtn);
        if (!text.empty()) b->setBtnName(text, "", 18);
        addChild(b, 2);
    };
    // Row A: Arrange, the page turner, Go to level; row B: the level edits while arranging.
    button(kArrange, "tools/blank_btn.png", store->getText("lm1"), Point(cx - 2 * step, rowA), step / 150.f);
    button(kPagePrevious, "tools/l_btn.png", "", Point(cx - 0.9f * step, rowA), 1.f);
    button(kPageNext, "tools/r_btn.png", "", Point(cx + 0.9f * step, rowA), 1.f);
    button(kJump, "tools/blank_btn.png", store->getText("lm10"), Point(cx + 2 * step, rowA), step / 150.f);
    pageLabel_ = LabelTTF::create("", "", 20);
    pageLabel_->setColor(Color3B{30, 50, 90});
    pageLabel_->setPosition(Point(cx, rowA));
    addChild(pageLabel_, 2);
    const char* edits[] = {"lm3", "lm4", "lm5", "lm6", "lm7"};
    // The ids from kDuplicate on must follow the order of the texts in edits[]. i - 2 runs from -2
    // to 2 and so centres the row.
    for (int i = 0; i < 5; ++i)
        button(kDuplicate + i, "tools/blank_btn.png", store->getText(edits[i]),
               Point(cx + step * static_cast<float>(i - 2), rowB), (step - 4) / 150.f);
    arrangeHint_ =
        LabelTTF::create(store->getText("lm8"), "", 18, Size(visibleSize_.width - 40, 0), TextHAlign::Center);
    arrangeHint_->setColor(Color3B{30, 90, 50});
    arrangeHint_->setAnchorPoint(Point(0.5f, 0.f));
    arrangeHint_->setPosition(Point(cx, visibleOrigin_.y + visibleSize_.height - kMargin + 4));
    addChild(arrangeHint_, 2);
    updateControls();
}

// Null when no child has the tag, and also when the child with it is not a button.
BaseButton* ToolsFrontLayer::getControl(int id) const {
    return dynamic_cast<BaseButton*>(getChildByTag(kControlTag + id));
}

// To be called after a change to page_, chosen_, arranging_ or the entries; the controls do not
// follow these by themselves.
void ToolsFrontLayer::updateControls() {
    ToolsData* store = ToolsData::instance();
    if (pageLabel_)
        pageLabel_->setString(StrExt::stringWithFormat(store->getText("lm11").c_str(), page_ + 1,
                                                       pageCount_ ? pageCount_ : 1u));
    if (BaseButton* b = getControl(kArrange))
        b->setBtnName(store->getText(arranging_ ? "lm2" : "lm1"), "", 18);
    if (BaseButton* b = getControl(kPagePrevious)) b->setVisible(page_ > 0);
    if (BaseButton* b = getControl(kPageNext)) b->setVisible(page_ + 1 < pageCount_);
    const int n = static_cast<int>(entries_->count()) - 1;
    for (int id = kDuplicate; id <= kMoveDown; ++id) {
        BaseButton* b = getControl(id);
        if (!b) continue;
        b->setVisible(arranging_);
        // An edit needs a chosen level, Move up one above it and Move down one below. With 5
        // levels and level 5 chosen, chosen_ < n is false, so Move down is dimmed and takes no
        // touch.
        const bool applies =
            chosen_ >= 1 && (id != kMoveUp || chosen_ > 1) && (id != kMoveDown || chosen_ < n);
        b->setIsTouch(applies);
        b->setOpacity(applies ? 255 : 110);
    }
    if (arrangeHint_) arrangeHint_->setVisible(arranging_);
}

// Pulls a page past the end back to the last one, so callers may pass page_ + 1 unchecked. The
// content moves left as pages advance: at 640 wide, page 2 has the offset -1280.
void ToolsFrontLayer::showPage(unsigned page, bool animated) {
    if (!tableView_) return;
    if (pageCount_ == 0)
        page = 0;
    else if (page >= pageCount_)
        page = pageCount_ - 1;
    page_ = page;
    tableView_->setContentOffset(Point(-static_cast<float>(page) * cellSize_.width, 0), animated);
    updateControls();
}

void ToolsFrontLayer::tick(float) {
    if (!tableView_ || cellSize_.width <= 0) return;
    const bool dragging = tableView_->isDragging();
    const float x = -tableView_->getContentOffset().x;
    // True only in the first frame after the finger has left the table.
    if (wasDragging_ && !dragging) {
        // A swipe turns one page: a fifth of a page in either direction is enough.
        wasDragging_ = false;
        // How far the release lies from the current page's start. At 640 wide a turn needs more
        // than 128: from page 1, a release at x = 800 is 160 on and turns to page 2, while one at
        // 700 slides back to page 1.
        const float moved = x - static_cast<float>(page_) * cellSize_.width;
        unsigned target = page_;
        if (moved > cellSize_.width * 0.2f) target = page_ + 1;
        // page_ is unsigned, so the test against 0 keeps page 0 from wrapping to a huge number.
        // The upper end needs no test, as showPage() limits it.
        if (moved < -cellSize_.width * 0.2f && page_ > 0) target = page_ - 1;
        showPage(target);
        return;
    }
    wasDragging_ = dragging;
    // A table that is held or still moving is left alone, so that the snap below does not cut into
    // the movement.
    if (dragging || tableView_->isScrolling()) return;
    // Anything else that left the list between pages (a wheel): the nearest page.
    const float nearest = std::round(x / cellSize_.width);
    // Half a unit of slack keeps rounding in the offset from starting a new move each frame. An
    // offset before the first page gives 0, as a negative value must not be cast to unsigned.
    if (std::fabs(x - nearest * cellSize_.width) > 0.5f)
        showPage(nearest <= 0 ? 0u : static_cast<unsigned>(nearest));
}

void ToolsFrontLayer::pressBtn(BaseButton* button) {
    ToolsData* store = ToolsData::instance();
    switch (button->getID()) {
    case kArrange:
        arranging_ = !arranging_;
        // The cells are made again because the mark on the chosen level is shown only while
        // arranging. chosen_ itself is kept when the mode is left.
        tableView_->reloadData();
        updateControls();
        break;
    case kPagePrevious:
        if (page_ > 0) showPage(page_ - 1);
        break;
    case kPageNext:
        showPage(page_ + 1);
        break;
    case kJump: {
        const int last = static_cast<int>(entries_->count()) - 1;
        // There is nothing to jump to without a level, and the tag shows that a box is already
        // open.
        if (last < 1 || getChildByTag(kControlTag) != nullptr) break;
        LevelJump* box = LevelJump::create(store->getText("lm10"), store->getText("lm12"),
                                           store->getText("ask3"), last, [this](int level) {
                                               if (arranging_) choose(level);
                                               // Levels count from 1 and pages from 0, hence level
                                               // - 1. At 9 entries a page, level 9 stays on page 0
                                               // and level 10 goes to page 1.
                                               showPage(static_cast<unsigned>(level - 1) / kPageEntries);
                                           });
        if (box) {
            box->setTag(kControlTag);
            addChild(box, LevelJump::kZOrder);
        }
        break;
    }
    case kDuplicate:
    case kDelete:
    case kInsertBefore:
    case kMoveUp:
    case kMoveDown:
        // The edit buttons stand in the order of the edits.
        editChosen(static_cast<LevelListEdit::Op>(button->getID() - kDuplicate));
        break;
    default:
        break;
    }
}

// Returns true when the tap was used up as a choice. While arranging, the first tap on a level
// chooses it and a second tap on the same one opens it; the entry for a new level opens at once.
bool ToolsFrontLayer::pick(int num, bool fresh) {
    if (!arranging_ || fresh || num == chosen_) return false; // opens the level
    choose(num);
    return true;
}

void ToolsFrontLayer::choose(int num) {
    chosen_ = num;
    logLine("---*** editor list: level %d chosen ***---", num);
    tableView_->reloadData();
    updateControls();
}

// A question that comes while another is up is dropped, not queued, and its `answer` is not
// called. A delete may ask again from inside its first answer, which needs the first box to have
// left the children by then.
void ToolsFrontLayer::ask(const std::string& question, const std::vector<std::string>& answers,
                          std::function<void(int)> answer) {
    for (Node* n : getChildren())
        if (dynamic_cast<EditorAsk*>(n)) return; // one question at a time
    if (EditorAsk* box = EditorAsk::create(question, answers, std::move(answer)))
        addChild(box, EditorAsk::kZOrder);
}

// Runs `edit` at once when the file is unchanged, otherwise only if the designer chooses to
// overwrite. The caller must not count on the edit being done on return, and what `edit` captures
// has to outlast the question.
void ToolsFrontLayer::whenFileIsOurs(std::function<void()> edit) {
    ToolsData* store = ToolsData::instance();
    if (!store->changedOnDisk()) {
        edit();
        return;
    }
    // Someone changed the file since it was read: never write over that unasked.
    ask(store->getText("ask5") + store->levelFilePath(), {store->getText("ask5a"), store->getText("ask5b")},
        [this, store, edit = std::move(edit)](int choice) {
            if (choice == 0) {
                store->keepMine();
                edit();
                return;
            }
            if (!store->reload()) store->keepMine();
            // The list may now be a different one, so neither the chosen number nor the previews
            // kept by number still hold. The waiting edit is dropped, as it was meant for the old
            // list.
            chosen_ = 0;
            thumbs_.clear();
            showTableView();
        });
}

void ToolsFrontLayer::editChosen(LevelListEdit::Op op) {
    if (chosen_ < 1) return;
    if (op != LevelListEdit::Op::Delete) {
        whenFileIsOurs([this, op] { applyEdit(op); });
        return;
    }
    ToolsData* store = ToolsData::instance();
    const std::string question = StrExt::stringWithFormat(store->getText("lm9").c_str(), chosen_);
    // Deleting is confirmed before the file is looked at, so two questions can follow each other;
    // the level goes only if both are answered with the first choice.
    ask(question, {store->getText("lm4"), store->getText("ask3")}, [this](int choice) {
        if (choice == 0) whenFileIsOurs([this] { applyEdit(LevelListEdit::Op::Delete); });
    });
}

void ToolsFrontLayer::applyEdit(LevelListEdit::Op op) {
    ToolsData* store = ToolsData::instance();
    // Kept apart from chosen_, which is set to the new selection below while the log line still
    // needs the old number.
    const int lv = chosen_;
    Json::Value info;
    if (op == LevelListEdit::Op::InsertBefore) {
        // The new level starts as a new level of the board editor does.
        info["type"] = 2;
        info["time"] = store->getGameTime(0);
    }
    std::vector<int> from;
    bool applied = false;
    // `from` is filled by the edit and tells the store where each level came from, so that its
    // dictionary can follow. Deleting level 2 of 3 gives {1, 3}: the new level 2 was level 3.
    store->editList([&](Json::Value& doc) {
        applied = LevelListEdit::apply(doc, op, lv, from, info);
        return from;
    });
    // A refused edit queues no write and leaves the choice and the page as they were.
    if (!applied) return;
    store->queueWrite();
    // Indexed by the edit's number, so the order here has to match that of LevelListEdit::Op.
    static const char* const kNames[] = {"duplicated", "deleted", "inserted before", "moved up",
                                         "moved down"};
    logLine("---*** editor list: level %d %s; %zu levels ***---", lv, kNames[static_cast<int>(op)],
            from.size());
    // The size of `from` is the number of levels after the edit. When the last level has been
    // deleted nothing is left to choose, and the page is left for showTableView() to limit.
    chosen_ = static_cast<int>(from.size())
                  ? LevelListEdit::selectionAfter(op, lv, static_cast<int>(from.size()))
                  : 0;
    page_ = chosen_ > 0 ? static_cast<unsigned>(chosen_ - 1) / kPageEntries : page_;
    thumbs_.clear(); // the levels moved under their numbers
    showTableView();
}

unsigned ToolsFrontLayer::numberOfCellsInTableView(TableView*) {
    return pageCount_;
}

Size ToolsFrontLayer::cellSizeForTable(TableView*) {
    return Size(cellSize_.width, cellHeight_);
}

// Makes a new cell for each request instead of reusing old ones, so a reload is enough to show
// changed entries, marks and flags.
TableViewCell* ToolsFrontLayer::tableCellAtIndex(TableView*, unsigned idx) {
    TableViewCell* cell = TableViewCell::create();
    ObjectArray* page = ObjectArray::create();
    // At 9 entries a page, page 1 would take entries 9 to 17; the second test ends a last page
    // that is not full.
    for (unsigned i = idx * kPageEntries; i < (idx + 1) * kPageEntries && i < entries_->count(); ++i)
        page->addObject(entries_->objectAtIndex(i));
    if (LevelBar* bar = LevelBar::create()) {
        bar->setAnchorPoint(Point(0, 0));
        bar->setPicker([this](int num, bool fresh) { return pick(num, fresh); });
        // Marks a level whose stored cells and times do not pass LevelSave::validate(). The result
        // is worked out from the dictionary on each call and not kept, so it needs no clearing
        // after an edit.
        bar->setFlagged([](int num) {
            tw::Dictionary* game = ToolsData::instance()->getDataJsonDic();
            const LevelInfo info = LevelData::readInfo(game, num);
            return LevelSave::validate(LevelData::readCells(game, num), info.time, info.starTime1,
                                       info.starTime2, info.starTime3)
                       .check != LevelSave::Check::Ok;
        });
        // Previews are made on first request and kept by level number, so thumbs_ must be cleared
        // when levels change places. A null result is kept too, and is not tried again until then.
        bar->setThumbs([this](int num) -> Texture2D* {
            auto known = thumbs_.find(num);
            if (known != thumbs_.end()) return known->second.get();
            Texture2D* made =
                LevelThumb::make(LevelData::readCells(ToolsData::instance()->getDataJsonDic(), num));
            thumbs_[num] = made;
            return made;
        });
        // Called after the callbacks are set, so they are in place when the bar is filled. Outside
        // arrange mode it gets 0, which is no level's number, and so marks none.
        bar->showInfo(page, arranging_ ? chosen_ : 0);
        cell->addChild(bar);
    }
    return cell;
}
