#include "menus/GameStartLayer.h"

#include <vector>

#include "menus/ItemsInfoLayer.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "data/StrExt.h"
#include "host/HostBridge.h"
#include "widgets/BaseButton.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "widgets/LevelTitle.h"
#include "widgets/SpriteHelper.h"

#include <climits>
#include <string>

using tw::Point;

namespace {

void postShowItems(bool show) {
    tw::MessageCenter::instance().post(msg::ShowItemsLayer, tw::BoxedBool::create(show));
}

// The home button sends code 0 and the play button code 1.
void postChangeLayer(int code) {
    tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(code));
}

/// Two-digit minutes (modulo 60), a colon and two-digit seconds.
std::string clockText(int seconds) {
    // 125 seconds give "02:05". Whole hours are dropped, so 3725 seconds give "02:05" as well.
    return StrExt::stringWithFormat("%02d:%02d", (seconds / 60) % 60, seconds % 60);
}

// One row for each item on sale. The type serves as button ID and as index into buttons_ and, less
// kBombBtn, into countLabels_. The key and the picture stem are separate because they can differ,
// as "refresh" and "reflesh_0" do.
struct ItemSpec {
    int type;
    const char* key;   // save and price key
    const char* stem;  // localised button picture
    const char* event; // analytics event of a purchase
    float dx;          // offset from the panel centre
};
const ItemSpec kItems[4] = {
    {GameStartLayer::kBombBtn, "bomb", "bomb_0", "BuyBomb", -150.f},
    {GameStartLayer::kFindBtn, "find", "find_0", "BuyFind", -50.f},
    {GameStartLayer::kRefreshBtn, "refresh", "reflesh_0", "BuyRefresh", 50.f},
    {GameStartLayer::kTimeBtn, "time", "time_0", "BuyTime", 150.f},
};

// Searches by type, so the order of the rows does not matter. The result is null for an ID that is
// not an item, such as the home button's.
const ItemSpec* itemSpec(int type) {
    for (const ItemSpec& s : kItems)
        if (s.type == type) return &s;
    return nullptr;
}

} // namespace

GameStartLayer* GameStartLayer::create() {
    return tw::createWith<GameStartLayer>();
}

const char* GameStartLayer::itemKey(int type) {
    const ItemSpec* s = itemSpec(type);
    return s ? s->key : nullptr;
}

BaseButton* GameStartLayer::getButton(int id) const {
    return id >= kHomeBtn && id <= kTimeBtn ? buttons_[id] : nullptr;
}

tw::LabelBMFont* GameStartLayer::getCountLabel(int type) const {
    // This array begins at the first item, so the ID is shifted: kBombBtn is at index 0. The range
    // test keeps other IDs from indexing outside it.
    return type >= kBombBtn && type <= kTimeBtn ? countLabels_[type - kBombBtn] : nullptr;
}

bool GameStartLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    GlobalData* gd = GlobalData::instance();
    const int lv = gd->getLv();
    const std::string lvText = StrExt::intToString(lv);
    const Point centre = getScreenCenter();

    addScreenBackground("dialog_bg_1.jpg");
    tw::Sprite* panel = SpriteHelper::add(this, "dialog_bg_0.png", centre);
    if (!panel) {
        // Keep the layout of the dialog even without its picture.
        panel = tw::Sprite::create();
        panel->setContentSize(tw::Size(560, 720));
        panel->setPosition(centre);
        addChild(panel);
    }
    panel_ = panel;
    const float cx = panel->getContentSize().width / 2;
    const float cy = panel->getContentSize().height / 2;

    SpriteHelper::add(panel, "dialog_top_0.png", Point(cx, cy + 280));
    LevelTitle::add(panel, lv, Point(cx, cy + 280 + LevelTitle::kTopRibbonBandDy), 1, 2);

    // Star slots, filled up to the stars already won.
    tw::Dictionary* data = gd->getDataJsonDic();
    const int stars = JsonRead::intAt(data, {"level", lvText.c_str(), "star"}, 0);
    const Point slots[3] = {Point(cx - 100, cy + 300), Point(cx, cy + 330), Point(cx + 100, cy + 300)};
    for (int i = 0; i < 3; ++i) {
        SpriteHelper::add(panel, StrExt::stringWithFormat("star_%d_0.png", i + 1), slots[i]);
        if (i < stars) SpriteHelper::add(panel, StrExt::stringWithFormat("star_%d_1.png", i + 1), slots[i]);
    }

    // Home and help slide in from the sides; play grows in the middle.
    const float sideX = visibleSize_.width / 2;
    struct MainSpec {
        int id;
        const char* normal;
        const char* pressed;
        float toX;
        int side; // -1 from the left, +1 from the right, 0 grows in place
    };
    const MainSpec mains[] = {{kHomeBtn, "home_btn_0.png", "home_btn_1.png", cx - 150, -1},
                              {kPlayBtn, "play_btn_0.png", "play_btn_1.png", cx, 0},
                              {kHelpBtn, "help_btn_0.png", "help_btn_1.png", cx + 150, 1}};
    for (const MainSpec& m : mains) {
        BaseButton* b = BaseButton::create(m.normal, m.pressed, false);
        if (!b) continue;
        b->setID(m.id);
        b->setTouchPriority(kDefaultTouchPriority);
        b->setTouchEvent(this, &GameStartLayer::pressBtn);
        panel->addChild(b);
        buttons_[m.id] = b;
        if (m.side == 0) {
            b->setPosition(Point(cx, 0));
            b->setOpacity(0);
            b->setScale(0.f);
            b->runAction(tw::Spawn::create(
                {tw::EaseBackInOut::create(tw::ScaleTo::create(1.f, 1.f)), tw::FadeTo::create(1.f, 255)}));
        } else {
            const float w = b->getContentSize().width;
            b->setPosition(Point(cx + m.side * (sideX + w / 2), 0));
            b->runAction(
                tw::Sequence::create({tw::DelayTime::create(0.5f),
                                      tw::EaseBackInOut::create(tw::MoveTo::create(1.f, Point(m.toX, 0)))}));
        }
    }

    // Time limit of the level.
    SpriteHelper::add(panel, Localization::imgNation("yuju_1", "png"), Point(cx, cy + 140));
    const int limit = JsonRead::intAt(gd->getGameJsonDic(), {"link", "info", lvText.c_str(), "time"}, 0);
    tw::LabelAtlas* limitLabel =
        tw::LabelAtlas::create(StrExt::intToString(limit), "font_6.png", 19, 27, '0');
    // The sentence "Clear within N seconds" (in Chinese "N" and its text) is laid out piece by
    // piece, 6 points apart, and centred as a whole on the panel.
    std::vector<tw::Node*> line;
    auto piece = [&](tw::Node* n) {
        if (!n) return;
        n->setAnchorPoint(Point(0.f, 0.5f));
        line.push_back(n);
    };
    if (Localization::getType() == 1) {
        piece(limitLabel);
        if (limitLabel) panel->addChild(limitLabel);
        piece(SpriteHelper::add(panel, "yuju_0CH.png", Point(cx, cy + 65), 0, Point(0.f, 0.5f)));
    } else {
        piece(SpriteHelper::add(panel, "yuju_0EN.png", Point(cx, cy + 65), 0, Point(0.f, 0.5f)));
        piece(limitLabel);
        if (limitLabel) panel->addChild(limitLabel);
        piece(SpriteHelper::add(panel, "yuju_0_1EN.png", Point(cx, cy + 65), 0, Point(0.f, 0.5f)));
    }
    constexpr float kGap = 6.f;
    float total = 0;
    for (tw::Node* n : line) total += n->getContentSize().width;
    total += kGap * static_cast<float>(line.empty() ? 0 : line.size() - 1);
    float x = cx - total / 2;
    for (tw::Node* n : line) {
        n->setPosition(Point(x, cy + 65));
        x += n->getContentSize().width + kGap;
    }

    // The no-money tip waits, transparent, above the panel.
    noMoneyTip_ = SpriteHelper::add(this, Localization::imgNation("no_money", "png"), centre);
    if (noMoneyTip_) noMoneyTip_->setOpacity(0);

    SpriteHelper::add(panel, "line.png", Point(cx, cy + 45));

    // Best time, if the level has ever been cleared.
    const int best = JsonRead::intAt(data, {"level", lvText.c_str(), "bestTime"}, 0);
    if (best > 0) {
        // Centred as one line, clear of the separator above it.
        tw::Sprite* label =
            SpriteHelper::add(panel, Localization::imgNation("bestRecord", "png"), Point(cx, 0));
        tw::LabelBMFont* t = tw::LabelBMFont::create(clockText(best), "font/8.fnt");
        if (t) panel->addChild(t);
        SpriteHelper::lineUp({label, t}, Point(cx, cy + 12), 6.f);
    }

    // The shop: each item button shows its price, a badge and the number owned.
    tw::Dictionary* prices = JsonRead::dicOf(gd->getConfigDic(), "items");
    tw::Dictionary* owned = JsonRead::dicOf(data, "items");
    for (const ItemSpec& s : kItems) {
        const std::string file = Localization::imgNation(s.stem, "png");
        BaseButton* b = BaseButton::create(file.c_str(), false);
        if (!b) continue;
        const int price = JsonRead::intOf(prices, s.key, -1); // not a whole number: not for sale
        b->setID(s.type);
        b->setTouchPriority(kDefaultTouchPriority);
        b->setTouchEvent(this, &GameStartLayer::pressBtn);
        b->setUserObject(tw::BoxedInt::create(price));
        b->expansionTouchRect(20, 0, -40, 0);
        b->setPosition(Point(cx + s.dx, cy - 100));
        panel->addChild(b);
        buttons_[s.type] = b;
        if (tw::LabelBMFont* p = tw::LabelBMFont::create(StrExt::intToString(price), "font/6.fnt")) {
            p->setAnchorPoint(Point(0.f, 0.5f));
            p->setPosition(Point(40, 27));
            b->addChild(p);
        }
        SpriteHelper::add(b, "start_0.png", Point(85, 140));
        if (tw::LabelBMFont* c = tw::LabelBMFont::create(
                StrExt::intToString(JsonRead::intOf(owned, s.key, 0)), "font/4.fnt")) {
            c->setAnchorPoint(Point(0.5f, 0.5f));
            c->setPosition(Point(84, 142));
            b->addChild(c);
            countLabels_[s.type - kBombBtn] = c;
        }
    }

    postShowItems(true);
    tw::MessageCenter::instance().post(msg::StartDialogShown);
    return true;
}

void GameStartLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    // Leaving for another screen removes the layer that holds this dialog; stay alive until done.
    tw::RefPtr<GameStartLayer> keep(this);
    switch (btn->getID()) {
    case kHomeBtn:
        postShowItems(true);
        postChangeLayer(0);
        if (getParent()) removeFromParent();
        break;
    case kPlayBtn:
        postShowItems(false);
        postChangeLayer(1);
        if (getParent()) removeFromParent();
        HostBridge::onEventValue("Levels", "Users", GlobalData::instance()->getLv());
        break;
    case kHelpBtn:
        if (ItemsInfoLayer* help = ItemsInfoLayer::create()) addChild(help, 10);
        break;
    case kBombBtn:
    case kFindBtn:
    case kRefreshBtn:
    case kTimeBtn:
        buyItems(btn->getID(), JsonRead::intValue(btn->getUserObject(), 0));
        break;
    default:
        break;
    }
}

bool GameStartLayer::buyItems(int type, int price) {
    const ItemSpec* item = itemSpec(type);
    if (!item) return false;
    if (price < 1) {
        // A price of nothing would give the item away and a negative one hand out coins; a price
        // that is not a whole number reads as -1. The configuration is broken: sell nothing.
        tw::logLine("---*** Error: bad price %d for %s ***---", price, item->key);
        return false;
    }
    GlobalData* gd = GlobalData::instance();
    Json::Value value = gd->getDataJsonValue();
    Json::Value& items = JsonRead::ensureObject(value, "items");
    const int coins = JsonRead::getInt(items, "coin", 0);
    const int count = JsonRead::getInt(items, item->key, 0);
    if (coins < price) {
        showNoMoneyTip();
        return false;
    }
    if (count == INT_MAX) return false; // cannot hold one more
    items["coin"] = coins - price;
    items[item->key] = count + 1;
    if (tw::LabelBMFont* label = getCountLabel(type)) label->setString(StrExt::intToString(count + 1));
    HostBridge::onEventValue("Items", item->event, gd->getLv());
    gd->saveDataValue(std::move(value));
    tw::MessageCenter::instance().post(msg::RefleshItems, nullptr);
    return true;
}

void GameStartLayer::showNoMoneyTip() {
    if (!noMoneyTip_) return;
    // A tip that is already showing (or about to, from a tap earlier this frame) is left to run.
    if (noMoneyTip_->getOpacity() != 0 || noMoneyTip_->numberOfRunningActions() > 0) return;
    // The last step calls hideTip, which makes the tip vanish at once without fading out.
    noMoneyTip_->runAction(tw::Sequence::create({tw::FadeTo::create(kTipFadeSeconds, 255),
                                                 tw::DelayTime::create(kTipHoldSeconds),
                                                 tw::CallFuncN::create(this, &GameStartLayer::hideTip)}));
}

void GameStartLayer::hideTip(tw::Node* tip) {
    // Going back to opacity 0 is also what lets the tip be shown again; otherwise the test in
    // showNoMoneyTip would reject each later call.
    if (tip) tip->setOpacity(0);
}
