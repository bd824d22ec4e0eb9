#include "menus/GameFrontLayer.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/InstallCheck.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "host/HostBridge.h"
#include "menus/DailyBonusLayer.h"
#include "menus/GameLevelBar.h"
#include "menus/GetOnlineDataLayer.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>
#include <string>
#include <vector>

// The install check asks config.json for a place for every button of these pages.
static_assert(InstallCheck::kFirstPagePositions == static_cast<int>(GameFrontLayer::kFirstPageLevels));
static_assert(InstallCheck::kPagePositions == static_cast<int>(GameFrontLayer::kPageLevels));

using tw::Point;
using tw::Size;

GameFrontLayer* GameFrontLayer::m_instance = nullptr;
bool GameFrontLayer::s_bonusOffered = false;

namespace {
constexpr float kCornerMargin = 10.f;
// The bonus button sits on the right edge above the fetch button's place, small enough to stay
// clear of the level buttons nearest that edge.
constexpr float kBonusButtonScale = 0.8f;
constexpr float kBonusButtonY = 84.f;
constexpr int kBonusTag = 77; // the open daily bonus panel
} // namespace

// Music and banner are switched here and switched back in the destructor, so the pair also
// balances when init fails. A map made while another lives leaves m_instance alone.
GameFrontLayer::GameFrontLayer() : pages_(tw::ObjectArray::create()) {
    if (!m_instance) m_instance = this;
    GameSound::playBgSound(kMusic);
    HostBridge::removeBanner();
}

GameFrontLayer::~GameFrontLayer() {
    // The table view may outlive this layer for a moment (it is released with the children).
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    // Only the registered map clears the pointer; the end of an unregistered one leaves the living
    // map reachable.
    if (m_instance == this) m_instance = nullptr;
    GameSound::stop();
    HostBridge::showBanner();
}

GameFrontLayer* GameFrontLayer::create(const ServiceAddresses& services) {
    return tw::createWith<GameFrontLayer>([&](GameFrontLayer* map) {
        map->services_ = services;
        return map->init();
    });
}

bool GameFrontLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    visibleSize_ = d->getVisibleSize();
    visibleOrigin_ = d->getVisibleOrigin();
    showTableView();
    addServiceButtons();
    return true;
}

void GameFrontLayer::addServiceButtons() {
    if (!services_.timeServer.empty()) {
        bonusBtn_ = BaseButton::create("bonus_btn_0.png", "bonus_btn_1.png", false);
        if (bonusBtn_) {
            bonusBtn_->setID(kBonusBtn);
            bonusBtn_->setAnchorPoint(Point(1.f, 0.f));
            bonusBtn_->setScale(kBonusButtonScale);
            // In the safe part of the screen, above a home bar.
            const tw::Rect safe = tw::Director::instance()->getSafeVisibleRect();
            bonusBtn_->setPosition(Point(safe.getMaxX() - kCornerMargin, safe.origin.y + kBonusButtonY));
            bonusBtn_->setTouchEvent(this, &GameFrontLayer::pressBtn);
            addChild(bonusBtn_, kServiceZOrder);
        } else {
            tw::logLine("---*** level map: cannot load bonus_btn_0.png ***---");
        }
        // The bonus panel that opens with the map shows as soon as the time service answers.
        if (!s_bonusOffered && !DailyBonusLayer::isCollectedToday(tw::clock::seconds()))
            tw::TextureCache::instance().preload(DailyBonusLayer::panelPictures());
    }
    if (!services_.devServer.empty()) {
        fetchLayer_ = GetOnlineDataLayer::create(services_.devServer);
        if (fetchLayer_) addChild(fetchLayer_, kServiceZOrder);
    }
}

void GameFrontLayer::onEnter() {
    tw::Layer::onEnter();
    tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedBool::create(true));
    if (s_bonusOffered || services_.timeServer.empty()) return;
    s_bonusOffered = true;
    if (DailyBonusLayer::isCollectedToday(tw::clock::seconds())) return;
    openDailyBonus();
}

void GameFrontLayer::openDailyBonus() {
    // One panel at a time: a second tap while it is open does nothing.
    if (getChildByTag(kBonusTag)) return;
    if (DailyBonusLayer* bonus = DailyBonusLayer::create(services_.timeServer))
        addChild(bonus, kBonusZOrder, kBonusTag);
}

void GameFrontLayer::pressBtn(BaseButton* button) {
    if (button && button->getID() == kBonusBtn) openDailyBonus();
}

// Index 0 gives picture 1 and index 3 gives picture 4; from index 4 on, picture 4 repeats.
std::string GameFrontLayer::backgroundName(unsigned idx) {
    return "front_bg_" + std::to_string(idx <= 3 ? idx + 1 : 4) + ".jpg";
}

int GameFrontLayer::layoutPages(tw::ObjectArray* pages) {
    GlobalData* gd = GlobalData::instance();
    const Json::Value& saved = JsonRead::member(gd->dataValue(), "level");
    tw::ObjectArray* list =
        JsonRead::arrayOf(JsonRead::dicAt(gd->getGameJsonDic(), {"link", "info"}), "contentID");

    pages->removeAllObjects();
    tw::ObjectArray* page = nullptr;
    int frontierPage = -1;
    if (list) {
        for (tw::Ref* item : *list) {
            auto* num = dynamic_cast<tw::BoxedInt*>(item);
            if (!num) {
                tw::logLine("---*** level map: a level number that is not an int is skipped ***---");
                continue;
            }
            const unsigned cap = pages->count() == 1 ? kFirstPageLevels : kPageLevels;
            if (!page || page->count() >= cap) {
                page = tw::ObjectArray::create();
                pages->addObject(page);
            }
            page->addObject(tw::BoxedInt::create(num->getValue()));
            if (frontierPage < 0) {
                const Json::Value& star =
                    JsonRead::member(JsonRead::member(saved, std::to_string(num->getValue())), "star");
                if (!star.isNull() && JsonRead::toInt(star, -1) == 0)
                    frontierPage = static_cast<int>(pages->count()) - 1;
            }
        }
    }
    return frontierPage;
}

std::vector<std::string> GameFrontLayer::openingPagePictures() {
    tw::RefPtr<tw::ObjectArray> pages = tw::ObjectArray::create();
    const int frontierPage = layoutPages(pages.get());
    const int closing = static_cast<int>(pages->count());
    // The map opens with the frontier page (or the last level page) at the bottom of the screen and
    // the next one above it; a page on either side covers the first scrolls.
    const int opening = frontierPage >= 0 ? frontierPage : std::max(0, closing - 1);
    std::vector<std::string> out;
    for (int idx = std::max(0, opening - 1); idx <= std::min(closing, opening + 2); ++idx)
        addPagePictures(out, idx, closing);
    return out;
}

void GameFrontLayer::addPagePictures(std::vector<std::string>& out, int idx, int closing) {
    out.push_back(backgroundName(static_cast<unsigned>(idx)));
    if (idx == 0) out.emplace_back("front_0.png");
    if (idx == closing) {
        out.emplace_back("front_end.png");
        out.emplace_back("front_bg_5.jpg");
        out.push_back(Localization::imgNation("comingsoon", "png"));
    } else if (idx > 0) {
        out.emplace_back("front_1.png");
    }
}

void GameFrontLayer::showTableView() {
    // The pages fill the width of a phone; on a wide screen they stop growing at a little over the
    // design width (a landscape tablet would show six buttons, soft from the upscale) and scenery
    // fills the sides.
    scale_ = std::min(visibleSize_.width / 640.f, kMaxPageScale);
    cellHeight_ = kPageHeight * scale_;
    tableViewSize_ = visibleSize_;

    const int frontierPage = layoutPages(pages_.get());
    const unsigned levelPages = static_cast<unsigned>(pages_->count());
    currentPage_ = frontierPage >= 0 ? static_cast<unsigned>(frontierPage) + 1 : levelPages;
    pages_->addObject(tw::ObjectArray::create()); // the closing page
    cellCount_ = static_cast<unsigned>(pages_->count());

    tableView_ = tw::TableView::create(this, tableViewSize_);
    tableView_->setDelegate(this);
    tableView_->setDirection(tw::ScrollDirection::Vertical);
    tableView_->setVerticalFillOrder(tw::VerticalFillOrder::BottomUp);
    // A quick swipe carries the column on by at most about half a page.
    tableView_->setMaxFlingSpeed(kMaxFlingPages * cellHeight_ / 20.f);
    // The column never goes past its ends (the offset check holds it there too), so a slower fling
    // stops at an end the moment it arrives.
    tableView_->setBounceable(false);
    tableView_->setPosition(visibleOrigin_); // the column covers the visible area
    tableView_->setContentOffset(Point(0, (1.f - static_cast<float>(currentPage_)) * cellHeight_), false);
    addChild(tableView_);

    schedule(&GameFrontLayer::scheduCheckViewP);
}

// Halts actions on the view and its container as well as scheduled scrolling; anything left
// running could push the column past its end again on the next frame. Needs a non-null tableView_,
// which the caller has tested.
void GameFrontLayer::stopColumn() {
    tableView_->stopAllActions();
    tableView_->getContainer()->stopAllActions();
    tableView_->unscheduleAllSelectors();
}

void GameFrontLayer::scheduCheckViewP(float) {
    if (!tableView_) return;
    Point off = tableView_->getContentOffset();
    if (off.y > 0) {
        stopColumn();
        off.y = 0;
        tableView_->setContentOffset(off, false);
    }
    // At this offset the column's top edge meets the top of the visible area: 4 cells of 500 on a
    // height of 1136 give -864.
    const float lowest = visibleSize_.height - static_cast<float>(cellCount_) * cellHeight_;
    if (off.y < lowest) {
        stopColumn();
        off.y = lowest;
        tableView_->setContentOffset(off, false);
    }
}

unsigned GameFrontLayer::numberOfCellsInTableView(tw::TableView*) {
    return cellCount_;
}

Size GameFrontLayer::cellSizeForTable(tw::TableView* table) {
    return Size(table ? table->getViewSize().width : tableViewSize_.width, cellHeight_);
}

tw::TableViewCell* GameFrontLayer::tableCellAtIndex(tw::TableView*, unsigned idx) {
    tw::TableViewCell* cell = tw::TableViewCell::create();
    if (!cell) return nullptr;
    cell->setZOrder(static_cast<int>(cellCount_) - static_cast<int>(idx));
    // The pages a scroll from here reaches next decode on the worker before they come into view.
    std::vector<std::string> ahead;
    const int closing = static_cast<int>(cellCount_) - 1;
    for (int n = static_cast<int>(idx) - 1; n <= static_cast<int>(idx) + 1; ++n)
        if (n >= 0 && n <= closing) addPagePictures(ahead, n, closing);
    tw::TextureCache::instance().preload(ahead);
    const std::string file = backgroundName(idx);
    if (GameLevelBar* bar = GameLevelBar::create(file.c_str())) {
        if (tw::Texture2D* tex = bar->getTexture()) tex->setLinearFilter(false);
        bar->showInfo(dynamic_cast<tw::ObjectArray*>(pages_->objectAtIndex(idx)), idx);
        bar->setAnchorPoint(Point(0, 0));
        bar->setScale(scale_);
        const float columnWidth = 640.f * scale_, side = (tableViewSize_.width - columnWidth) / 2;
        bar->setPosition(Point(side, 0));
        cell->addChild(bar);
        // The page's own meadow, mirrored, on each side of a column narrower than the screen.
        if (side > 0.5f) {
            for (bool left : {true, false}) {
                tw::Sprite* scenery = tw::Sprite::create(file);
                if (!scenery) continue;
                scenery->setFlipX(true);
                scenery->setScale(scale_);
                scenery->setAnchorPoint(Point(left ? 1.f : 0.f, 0.f));
                scenery->setPosition(Point(left ? side : side + columnWidth, 0));
                cell->addChild(scenery, -1);
            }
        }
    }
    return cell;
}
