/*
 * Shows five running totals as bitmap labels on a bar picture and keeps numbers and labels in
 * step. totalOf and labelOf translate a reward type into its number and its label, so the other
 * methods work on a type instead of on named fields. Three messages drive the changes after init:
 * one sets visibility, one reloads the numbers from the save, and one adds a reward after a delay.
 * A reward is added only to the number held here; nothing in this code writes to the save.
 * Whenever a label's text changes, fitLabel has to run after it, because the scale depends on the
 * new width.
 */
#include "menus/GameItemsLayer.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/StrExt.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelBMFont.h"

#include <algorithm>
#include <climits>

using tw::Point;

namespace {
constexpr const char* kFont = "font/2.fnt";
} // namespace

GameItemsLayer* GameItemsLayer::create() {
    return tw::createWith<GameItemsLayer>();
}

bool GameItemsLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    // The bar keeps clear of a notch: it lives in the safe part of the screen.
    const tw::Rect safe = d->getSafeVisibleRect();
    visibleSize_ = safe.size;
    visibleOrigin_ = safe.origin;
    const float cx = visibleOrigin_.x + visibleSize_.width / 2;
    const float top = visibleOrigin_.y + visibleSize_.height;

    if (tw::Sprite* bar = tw::Sprite::create("dialog_2.png")) {
        bar->setAnchorPoint(Point(0.5f, 1.f));
        bar->setPosition(Point(cx, top - 10));
        addChild(bar);
    } else {
        tw::logLine("---*** items bar: cannot load dialog_2.png ***---");
    }

    // The totals come first because each label below takes its starting text from them.
    readTotals();
    const struct {
        int type;
        float dx;
    } slots[] = {{kCoin, -200}, {kBomb, -60}, {kFind, 20}, {kRefresh, 105}, {kTime, 185}}; // the shop's order
    for (const auto& s : slots) {
        // The table holds only the five known types, so totalOf and labelOf return no nullptr here
        // and can be dereferenced.
        tw::LabelBMFont* l = tw::LabelBMFont::create(StrExt::intToString(*totalOf(s.type)), kFont);
        if (!l) continue;
        // Anchored at its left edge, a number starts at the same x however long it is and grows to
        // the right.
        l->setAnchorPoint(Point(0.f, 0.5f));
        l->setPosition(Point(cx + s.dx, top - 35));
        addChild(l);
        *labelOf(s.type) = l;
        fitLabel(s.type);
    }
    return true;
}

void GameItemsLayer::onEnter() {
    // Subscribing here and clearing in onExit keeps one set of subscriptions per stay on the
    // stage, so entering again does not handle a message twice.
    tw::MessageCenter& mc = tw::MessageCenter::instance();
    subs_.add(mc.subscribe(this, &GameItemsLayer::waitShowItemsLayerMsg, msg::ShowItemsLayer));
    subs_.add(mc.subscribe(this, &GameItemsLayer::waitRefleshItemsMsg, msg::RefleshItems));
    subs_.add(mc.subscribe(this, &GameItemsLayer::waitRefleshItemsPlusMsg, msg::RefleshItemsPlus));
    tw::Layer::onEnter();
}

void GameItemsLayer::onExit() {
    subs_.clear();
    tw::Layer::onExit();
}

void GameItemsLayer::waitShowItemsLayerMsg(tw::Ref* payload) {
    // A null payload and one of another type both end up as nullptr here and leave the visibility
    // as it was.
    auto* flag = dynamic_cast<tw::BoxedBool*>(payload);
    if (!flag) {
        tw::logLine("---*** ShowItemsLayerMsg without a flag ***---");
        return;
    }
    setVisible(flag->getValue());
}

// The save's numbers replace the ones held here, including whatever runGetAction has added since
// the last read.
void GameItemsLayer::waitRefleshItemsMsg(tw::Ref*) {
    readTotals();
    showTotals();
}

void GameItemsLayer::waitRefleshItemsPlusMsg(tw::Ref* payload) {
    auto* reward = dynamic_cast<tw::Dictionary*>(payload);
    if (!reward) {
        tw::logLine("---*** RefleshItemsPlusMsg without a reward ***---");
        return;
    }
    // The sender's dictionary is only lent for the post: count up from a copy of its two values.
    tw::Dictionary* copy = tw::Dictionary::create();
    copy->setObject(tw::BoxedInt::create(JsonRead::intOf(reward, "type")), "type");
    copy->setObject(tw::BoxedInt::create(JsonRead::intOf(reward, "count")), "count");
    // Until the delay has passed, the total and the label keep their old values; runGetAction then
    // changes both together.
    runAction(tw::Sequence::create({tw::DelayTime::create(kPlusDelay),
                                    tw::CallFuncO::create(this, &GameItemsLayer::runGetAction, copy)}));
}

void GameItemsLayer::runGetAction(tw::Dictionary* reward) {
    if (!reward) return;
    const int type = JsonRead::intOf(reward, "type");
    int* total = totalOf(type);
    // An unknown type stops here. Both lookups cover the same five types, so the labelOf result
    // below can be dereferenced.
    if (!total) return;
    *total = tw::saturatingAdd(*total, JsonRead::intOf(reward, "count"));
    tw::LabelBMFont* label = *labelOf(type);
    if (!label) return;
    label->setString(StrExt::intToString(*total));
    // The pulse is relative to the fitted scale: a label shrunk to 0.8 grows to 1.2 and comes back
    // to 0.8. Ending at 1 instead would undo the fit.
    const float base = fitLabel(type);
    label->runAction(
        tw::Sequence::create({tw::ScaleTo::create(0.3f, 1.5f * base), tw::ScaleTo::create(0.2f, base)}));
}

int GameItemsLayer::getTotal(int type) const {
    // The cast only lets a const getter share the lookup with the methods that write; the total is
    // just read through it.
    const int* t = const_cast<GameItemsLayer*>(this)->totalOf(type);
    return t ? *t : 0;
}

tw::LabelBMFont* GameItemsLayer::getLabel(int type) const {
    tw::LabelBMFont** l = const_cast<GameItemsLayer*>(this)->labelOf(type);
    return l ? *l : nullptr;
}

void GameItemsLayer::readTotals() {
    const Json::Value& save = GlobalData::instance()->dataValue();
    coinTotal_ = JsonRead::intAt(save, {"items", "coin"});
    refreshTotal_ = JsonRead::intAt(save, {"items", "refresh"});
    bombTotal_ = JsonRead::intAt(save, {"items", "bomb"});
    timeTotal_ = JsonRead::intAt(save, {"items", "time"});
    findTotal_ = JsonRead::intAt(save, {"items", "find"});
}

void GameItemsLayer::showTotals() {
    // Counting through the types relies on the enum running without gaps from kBomb (1) to kCoin
    // (5).
    for (int type = kBomb; type <= kCoin; ++type)
        if (tw::LabelBMFont* l = *labelOf(type)) {
            l->setString(StrExt::intToString(*totalOf(type)));
            fitLabel(type);
        }
}

// Expects one of the five types, since labelOf is dereferenced unchecked. A number 60 wide in a 45
// slot gets scale 0.75; one that fits gets 1, which also restores a label that was shrunk earlier.
float GameItemsLayer::fitLabel(int type) {
    // Room up to the next slot's icon on the bar; a long number shrinks rather than run into it.
    const float room = type == kCoin ? 100.f : 45.f;
    tw::LabelBMFont* l = *labelOf(type);
    if (!l) return 1.f;
    const float w = l->getContentSize().width;
    const float scale = w > room ? room / w : 1.f;
    l->setScale(scale);
    return scale;
}

int* GameItemsLayer::totalOf(int type) {
    switch (type) {
    case kBomb:
        return &bombTotal_;
    case kFind:
        return &findTotal_;
    case kRefresh:
        return &refreshTotal_;
    case kTime:
        return &timeTotal_;
    case kCoin:
        return &coinTotal_;
    default:
        return nullptr;
    }
}

// Has to list the same types as totalOf, because callers test only one of the two results before
// using both.
tw::LabelBMFont** GameItemsLayer::labelOf(int type) {
    switch (type) {
    case kBomb:
        return &bombLabel_;
    case kFind:
        return &findLabel_;
    case kRefresh:
        return &refreshLabel_;
    case kTime:
        return &timeLabel_;
    case kCoin:
        return &coinLabel_;
    default:
        return nullptr;
    }
}
