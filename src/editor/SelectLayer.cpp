/*
 * Turns one section of the tools configuration into a scrolling column of buttons and reports
 * clicks as messages. showTableView collects the section's entries in contentID order, fixes the
 * sizes and then builds the table, which calls back here for the number, size and content of its
 * cells. A click passes on the entry's own dictionary, so a receiver shares that object with the
 * configuration.
 */
#include "editor/SelectLayer.h"

#include "common/Messages.h"
#include "editor/ToolsData.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"

SelectLayer::SelectLayer() : tableView_(nullptr), entryCount_(0), cellHeight_(kCellHeight), layerType_(-1) {}

SelectLayer* SelectLayer::create() {
    return tw::createWith<SelectLayer>();
}

bool SelectLayer::init() {
    if (!tw::Layer::init()) return false;
    visibleSize_ = tw::Director::instance()->getVisibleSize();
    visibleOrigin_ = tw::Director::instance()->getVisibleOrigin();
    entries_ = tw::ObjectArray::create();
    return true;
}

void SelectLayer::showTableView(const tw::Size& size, const tw::Point& position, const std::string& name,
                                tw::Dictionary* tools) {
    if (tableView_) {
        tableView_->removeFromParent();
        // The pointer is not retained, so it must not be used once the parent has let the table
        // go.
        tableView_ = nullptr;
    }
    entries_->removeAllObjects();
    position_ = position;

    auto* section = tools ? dynamic_cast<tw::Dictionary*>(tools->objectForKey(name)) : nullptr;
    auto* info = section ? dynamic_cast<tw::Dictionary*>(section->objectForKey("info")) : nullptr;
    auto* content = section ? dynamic_cast<tw::Dictionary*>(section->objectForKey("content")) : nullptr;
    if (!info || !content) {
        tw::logLine("---*** SelectLayer: no palette section %s ***---", name.c_str());
    } else {
        auto* type = dynamic_cast<tw::BoxedInt*>(info->objectForKey("type"));
        layerType_ = type ? type->getValue() : -1;
        auto* ids = dynamic_cast<tw::ObjectArray*>(info->objectForKey("contentID"));
        if (ids) {
            // contentID gives the order and content the entries. An ID that is not a string, or
            // has no dictionary, is logged and skipped, so the palette gets shorter but keeps its
            // order.
            for (tw::Ref* r : *ids) {
                auto* id = dynamic_cast<tw::BoxedString*>(r);
                auto* entry =
                    id ? dynamic_cast<tw::Dictionary*>(content->objectForKey(id->getValue())) : nullptr;
                if (!entry) {
                    tw::logLine("---*** SelectLayer: %s has no entry %s ***---", name.c_str(),
                                id ? id->getValue().c_str() : "(not a string)");
                    continue;
                }
                // The entry is the configuration's own object: the brush it becomes knows its palette.
                entry->setObject(tw::BoxedInt::create(layerType_), "layerType");
                entries_->addObject(entry);
            }
        }
    }

    // The count, view size and cell height are what the data source methods answer with, so they
    // must be set before the table is created and reloaded.
    entryCount_ = static_cast<unsigned>(entries_->count());
    viewSize_ = size;
    cellHeight_ = kCellHeight;

    tableView_ = tw::TableView::create(this, size);
    tableView_->setDirection(tw::ScrollDirection::Vertical);
    tableView_->setDelegate(this);
    tableView_->setPosition(position);
    tableView_->reloadData();
    addChild(tableView_);
}

void SelectLayer::showTableView(const tw::Size& size, const tw::Point& position, const std::string& name) {
    showTableView(size, position, name, ToolsData::instance()->getGameJsonDic());
}

unsigned SelectLayer::numberOfCellsInTableView(tw::TableView*) {
    return entryCount_ < kMinCells ? kMinCells : entryCount_;
}

tw::Size SelectLayer::cellSizeForTable(tw::TableView*) {
    return tw::Size(viewSize_.width, cellHeight_);
}

tw::TableViewCell* SelectLayer::tableCellAtIndex(tw::TableView* table, unsigned idx) {
    auto* cell = tw::TableViewCell::create();
    const unsigned n = numberOfCellsInTableView(table);
    // Beyond this check the unsigned subtraction below cannot wrap.
    if (idx >= n) return cell;
    // With 5 entries, cell 4 takes entry 0 and cell 0 takes entry 4. One entry is padded to 3
    // cells: cell 2 takes entry 0, while cells 0 and 1 work out to 2 and 1 and stay blank.
    const unsigned e = n - 1 - idx;
    if (e >= entries_->count()) return cell;
    // The static cast holds because showTableView adds nothing but dictionaries to the list.
    auto* entry = static_cast<tw::Dictionary*>(entries_->objectAtIndex(e));
    auto* image = dynamic_cast<tw::BoxedString*>(entry->objectForKey("image"));
    SelectButton* button = image ? SelectButton::create(image->getValue().c_str(), false) : nullptr;
    if (!button) {
        tw::logLine("---*** SelectLayer: palette entry %u has no usable image ***---", e);
        return cell;
    }
    button->setAnchorPoint(tw::Point(0, 0));
    button->setUserObject(entry);
    // A drag of the palette must not choose the entry under the finger.
    button->setXYTouch(25, 25);
    // The user object and the counter must be in place before setLayerType, which may already ask
    // for the first count.
    button->setIDCounter(counter_);
    button->setLayerType(layerType_);
    // Buttons scrolled out of the window must not be hit.
    button->setTouchRect(tw::Rect(position_.x, position_.y, viewSize_.width, viewSize_.height));
    button->setTouchEvent(this, &SelectLayer::pressBtn);
    cell->addChild(button);
    return cell;
}

void SelectLayer::pressBtn(BaseButton* button) {
    tw::MessageCenter::instance().post(msg::SelectLayer, button->getUserObject());
}
