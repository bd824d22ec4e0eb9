#include "editor/ToolsFrontLayer.h"

#include "data/JsonRead.h"
#include "data/StrExt.h"
#include "editor/LevelBar.h"
#include "editor/ToolsData.h"
#include "widgets/SpriteHelper.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"

using namespace tw;

namespace {
constexpr float kMargin = 150.f; // free band above and below the pages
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
    showTableView();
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
    case ToolsData::LevelFileState::Absent:
        notice = "list3";
        break;
    case ToolsData::LevelFileState::Seeded:
        notice = "list4";
        break;
    case ToolsData::LevelFileState::Read:
        break;
    }
    std::string text = notice ? store->getText(notice) : "";
    if (!store->getLoadNote().empty())
        text += (text.empty() ? "" : "\n") + store->getText("list6") + store->getLoadNote();
    if (text.empty()) return;
    const bool bad =
        store->getLevelFileState() == ToolsData::LevelFileState::Unreadable || !store->getLoadNote().empty();
    noticeLabel_ = LabelTTF::create(text, "", 20, box, TextHAlign::Center);
    noticeLabel_->setColor(bad ? Color3B{200, 20, 20} : Color3B{30, 90, 50});
    noticeLabel_->setAnchorPoint(Point(0.5f, 1.f));
    noticeLabel_->setPosition(Point(cx, top - 24 - fileLabel_->getContentSize().height - 10));
    addChild(noticeLabel_, 2);
}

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
    Dictionary* fresh = Dictionary::create();
    fresh->setObject(BoxedInt::create(static_cast<int>(entries_->count()) + 1), "num");
    fresh->setObject(BoxedBool::create(true), "new");
    entries_->addObject(fresh);

    const unsigned n = static_cast<unsigned>(entries_->count());
    pageCount_ = n / kPageEntries + (n % kPageEntries ? 1 : 0);
    cellSize_ = Size(visibleSize_.width, visibleSize_.height - 2 * kMargin);
    cellHeight_ = cellSize_.width;

    tableView_ = TableView::create(this, cellSize_);
    tableView_->setDirection(ScrollDirection::Horizontal);
    tableView_->setDelegate(this);
    tableView_->setPosition(Point(visibleOrigin_.x, visibleOrigin_.y + kMargin));
    tableView_->reloadData();
    addChild(tableView_, 1);
    if (pageCount_ > 1) {
        // The pages scroll sideways; say so, since only the first one shows.
        LabelTTF* hint = LabelTTF::create(
            StrExt::stringWithFormat("%s%u", ToolsData::instance()->getText("list5").c_str(), pageCount_), "",
            20);
        hint->setColor(Color3B{30, 50, 90});
        hint->setPosition(
            Point(visibleOrigin_.x + visibleSize_.width * 0.5f, visibleOrigin_.y + kMargin * 0.5f));
        addChild(hint, 2);
    }
}

unsigned ToolsFrontLayer::numberOfCellsInTableView(TableView*) {
    return pageCount_;
}

Size ToolsFrontLayer::cellSizeForTable(TableView*) {
    return Size(cellSize_.width, cellHeight_);
}

TableViewCell* ToolsFrontLayer::tableCellAtIndex(TableView*, unsigned idx) {
    TableViewCell* cell = TableViewCell::create();
    ObjectArray* page = ObjectArray::create();
    for (unsigned i = idx * kPageEntries; i < (idx + 1) * kPageEntries && i < entries_->count(); ++i)
        page->addObject(entries_->objectAtIndex(i));
    if (LevelBar* bar = LevelBar::create()) {
        bar->setAnchorPoint(Point(0, 0));
        bar->showInfo(page);
        cell->addChild(bar);
    }
    return cell;
}
