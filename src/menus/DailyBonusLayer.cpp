/*
 * Asks a time service for the current time, derives the open bonus day from it and the save, and
 * pays the coins of days not yet collected. Control runs from init to requestData on a later tick,
 * then to httpCallBack, which leads to showDailyBonus or showFailure. The save's "reward" object
 * links the steps: showDailyBonus stores the time and day in it, and pressBtn reads that day back
 * and marks what it pays. The day therefore advances when the answer arrives, while coins move
 * only on a press of the collect button.
 */
#include "menus/DailyBonusLayer.h"

#include "menus/HttpHelper.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "data/StrExt.h"
#include "engine/base/Clock.h"
#include "host/HostBridge.h"
#include "widgets/BaseButton.h"
#include "widgets/SpriteHelper.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Action.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/LabelAtlas.h"

#include <climits>
#include <string>
#include <vector>

using tw::Point;

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kCycleBreak = 2 * kSecondsPerDay; // a visit this long after the last starts over

std::string dayKey(int d) {
    return StrExt::intToString(d);
}

// A day without an entry in the configuration is worth 0 coins. The temporary key lives until the
// whole expression ends, so its c_str() is valid during the call.
int dayCoins(int d) {
    return JsonRead::intAt(GlobalData::instance()->getConfigDic(), {"reward", dayKey(d).c_str(), "coins"}, 0);
}

/// Whole UTC calendar day of a time (floor division, also right for times before 1970).
int64_t utcDay(int64_t t) {
    // Plain division rounds toward zero and would put -1 in day 0. Here -1 gives -((1 + 86399) /
    // 86400) = -1, and -86401 gives -2.
    return t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
}

} // namespace

DailyBonusLayer* DailyBonusLayer::create(const std::string& timeServer) {
    return tw::createWith<DailyBonusLayer>([&](DailyBonusLayer* d) {
        // Set before init. Trailing slashes are dropped because kTimePath is appended directly,
        // and a base made only of slashes becomes empty, which counts as no service.
        d->timeServer_ = timeServer;
        while (!d->timeServer_.empty() && d->timeServer_.back() == '/') d->timeServer_.pop_back();
        return d->init();
    });
}

bool DailyBonusLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    setColor(tw::Color3B{10, 10, 10});
    setOpacity(100);
    // Put off to a tick so that create can return first; without a service, requestData reports
    // the failure immediately.
    scheduleOnce(&DailyBonusLayer::requestData, 0.f);
    return true;
}

BaseButton* DailyBonusLayer::getButton(int id) const {
    // The id is checked before it is used as an index, so an unknown one gives nullptr.
    return id == kCollectBtn || id == kCloseBtn ? buttons_[id] : nullptr;
}

tw::Sprite* DailyBonusLayer::getSlot(int day) const {
    // Days count from 1, so slots_[0] is not handed out.
    return day >= 1 && day <= kDays ? slots_[day] : nullptr;
}

namespace {
// The stored "last_timestamp" as 64-bit seconds (the dictionary's ints are 32-bit); 0 when absent
// or not a whole number.
int64_t storedTime(const Json::Value& v) {
    if (v.isInt64()) return v.asInt64();
    // A 0 makes computeDay start a new cycle and isCollectedToday answer false.
    return 0;
}
} // namespace

// Accepts leading white space, one optional plus sign and then digits, and ignores what follows
// the number: " +120\n" gives 120, while "-5" and an empty text give -1.
int64_t DailyBonusLayer::parseServerTime(const std::string& text) {
    const std::size_t n = std::min(text.size(), kMaxAnswerChars);
    std::size_t i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                     text[i] == '\f' || text[i] == '\v'))
        ++i;
    if (i < n && text[i] == '+') ++i;
    int64_t value = 0;
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value is within the limit before the next multiplication by
        // ten.
        if (value > kMaxServerTime) return -1;
        ++i;
        ++digits;
    }
    // An answer of 0 is refused too, because a stored time of 0 means there was no earlier visit.
    if (digits == 0 || value <= 0) return -1;
    // A number cut off by the length limit is not trusted.
    if (i == n && n < text.size() && text[i] >= '0' && text[i] <= '9') return -1;
    return value;
}

// Uses only its arguments; restart tells the caller to clear the collected marks. Take a last
// visit at noon on UTC day 100 with index 3. Later on day 100 keeps 3, any time on day 101 gives
// 4, and so does day 102 at 11:59:59, as 48 hours have not passed. From noon on day 102 it is day
// 1 again.
DailyBonusLayer::DayResult DailyBonusLayer::computeDay(int64_t last, int rewardIndex, int64_t now) {
    if (last <= 0) return {now, 1, true};
    // A stored day outside the cycle cannot be trusted: start over.
    if (rewardIndex < 1 || rewardIndex > kDays) return {now, 1, true};
    // A clock that went back keeps the day and the later time, so turning it back pays nothing.
    if (now < last) return {last, rewardIndex, false};
    // The index stays but the newer time is stored, so the break is measured from the latest
    // visit.
    if (utcDay(now) == utcDay(last)) return {now, rewardIndex, false};
    if (now - last < kCycleBreak) {
        // After the last day the cycle begins again at day 1, with the marks cleared.
        if (rewardIndex + 1 > kDays) return {now, 1, true};
        return {now, rewardIndex + 1, false};
    }
    return {now, 1, true};
}

// Changes nothing in the save. The time is read from the JSON value because the dictionary's ints
// are too small for it, while the index and the mark fit there.
bool DailyBonusLayer::isCollectedToday(int64_t now) {
    tw::Dictionary* reward = JsonRead::dicOf(GlobalData::instance()->getDataJsonDic(), "reward");
    const int64_t last = storedTime(
        JsonRead::member(JsonRead::member(GlobalData::instance()->dataValue(), "reward"), "last_timestamp"));
    const int index = JsonRead::intOf(reward, "reward_index", 0);
    if (last <= 0 || index < 1 || index > kDays || utcDay(last) != utcDay(now)) return false;
    return JsonRead::intOf(JsonRead::dicOf(reward, "get_reward"), dayKey(index), 0) == 1;
}

std::vector<std::string> DailyBonusLayer::loadingPictures() {
    return {"loading_bg.png", "loading.png", Localization::imgNation("loading_text_1", "png"),
            Localization::imgNation("loading_text_2", "png")};
}

// Names the pictures showDailyBonus uses, so keep the two in step. Both day pictures are listed
// because the slot states are unknown until the answer is in.
std::vector<std::string> DailyBonusLayer::panelPictures() {
    std::vector<std::string> out = {"dialog_bg_2.png", "DailyBonus_0.png", "DailyBonus_1.png", "font_5.png",
                                    "start_0.png",     "exit_btn_0.png",   "exit_btn_1.png"};
    for (const char* stem :
         {"receive_btn_0", "receive_btn_1", "receive_btn_2", "DailyBonus_font_1", "DailyBonus_font_2"})
        out.push_back(Localization::imgNation(stem, "png"));
    for (int d = 1; d <= kDays; ++d) {
        const std::string n = dayKey(d);
        out.push_back(n + "day_0.png");
        out.push_back(n + "day_1.png");
        out.push_back(Localization::imgNation(n + "day", "png"));
    }
    return out;
}

void DailyBonusLayer::requestData(float) {
    unschedule(&DailyBonusLayer::requestData);
    // One request per layer: a second run would add another loading bar and send the request
    // again.
    if (requested_) return;
    requested_ = true;
    // The panel's pictures decode on the worker while the answer is awaited.
    tw::TextureCache::instance().preload(panelPictures());

    const std::string& base = timeServer_;
    const Point centre = getScreenCenter();
    loadingBar_ = tw::Sprite::create("loading_bg.png");
    if (loadingBar_) {
        loadingBar_->setAnchorPoint(Point(0.5f, 0.f));
        loadingBar_->setPosition(Point(centre.x, visibleOrigin_.y + 10));
        addChild(loadingBar_);
        const tw::Size bs = loadingBar_->getContentSize();
        // Half a turn in half a second, repeated, makes one full turn per second.
        if (tw::Sprite* spin = SpriteHelper::add(loadingBar_, "loading.png", Point(50, bs.height / 2)))
            spin->runAction(tw::RepeatForever::create(tw::RotateBy::create(0.5f, 180.f)));
        SpriteHelper::add(loadingBar_, Localization::imgNation("loading_text_1", "png"),
                          Point(bs.width / 2 + 40, bs.height / 2));
    }
    HostBridge::onEventValue("DailyBonus", "network", "Request");

    // A missing service goes through the same callback as an answer, with a null response, so
    // success and failure are decided in one place.
    if (base.empty()) {
        tw::logLine("---*** no time service set ***---");
        httpCallBack(nullptr, nullptr);
        return;
    }
    tw::HttpRequest* request = tw::HttpRequest::create();
    request->setUrl(base + kTimePath);
    request->setRequestType(tw::HttpRequest::Type::GET);
    request->setRequestData("");
    request->setResponseCallback(this, &DailyBonusLayer::httpCallBack);
    tw::logLine("---***( URL:%s%s )***---", request->getUrl().c_str(), request->getRequestData().c_str());
    tw::HttpClient* client = tw::HttpClient::instance();
    client->send(request);
    client->setTimeoutForRead(15);
}

void DailyBonusLayer::httpCallBack(tw::HttpClient*, tw::HttpResponse* response) {
    const std::string body = HttpHelper::translateDataToSrting(response);
    // An empty body and an unreadable one both become -1, but only the unreadable one is logged.
    const int64_t now = body.empty() ? -1 : parseServerTime(body);
    if (!body.empty() && now < 0) tw::logLine("---*** time service answer unreadable ***---");
    if (now < 0) {
        showFailure();
        HostBridge::onEventValue("DailyBonus", "network", "Failed");
        return;
    }
    // Once stored, a time far in the future would make computeDay treat later real times as a
    // clock that went back, and the day would stand still. Only a lead over the device's clock is
    // checked, so a device clock that is ahead passes.
    if (now - tw::clock::seconds() > kMaxAhead) {
        tw::logLine("---*** time service answer %lld is more than two days beyond this device's clock; not "
                    "stored ***---",
                    static_cast<long long>(now));
        showFailure();
        HostBridge::onEventValue("DailyBonus", "network", "Failed");
        return;
    }
    if (loadingBar_) loadingBar_->setVisible(false);
    showDailyBonus(now);
    // Sent even when there was nothing to collect. showDailyBonus may have removed the layer by
    // now, so no member is used here.
    HostBridge::onEventValue("DailyBonus", "network", "Success");
}

void DailyBonusLayer::showFailure() {
    if (loadingBar_) {
        // Takes away the spinner and the waiting text, so the failure text stands alone on the
        // bar.
        loadingBar_->removeAllChildren();
        const tw::Size bs = loadingBar_->getContentSize();
        SpriteHelper::add(loadingBar_, Localization::imgNation("loading_text_2", "png"),
                          Point(bs.width / 2, bs.height / 2));
    }
    // The layer runs this action itself, so it is the node handed to releaseNode, and the dialog
    // goes away after one second.
    runAction(tw::Sequence::create(
        {tw::DelayTime::create(1.f), tw::CallFuncN::create(this, &DailyBonusLayer::releaseNode)}));
}

void DailyBonusLayer::showDailyBonus(int64_t now) {
    GlobalData* gd = GlobalData::instance();
    // Works on a copy that saveDataValue writes back whole. A save that is not an object is
    // replaced by an empty one, which leads to day 1.
    Json::Value data = gd->getDataJsonValue();
    if (!data.isObject()) data = Json::Value(Json::objectValue);
    Json::Value& reward = JsonRead::ensureObject(data, "reward");
    const Json::Value& lastV = JsonRead::member(reward, "last_timestamp");
    const int64_t last = storedTime(lastV);
    const int index = JsonRead::getInt(reward, "reward_index", 0);

    const DayResult day = computeDay(last, index, now);
    // Marks of the finished cycle would otherwise count as collected in the new one.
    if (day.restart) reward["get_reward"] = Json::Value(Json::objectValue);
    reward["last_timestamp"] = Json::Int64(day.lastTimestamp);
    reward["reward_index"] = day.rewardIndex;
    // Stored before the panel appears, so closing it without collecting still keeps the day. Days
    // left over can be collected later in the same cycle. A failed save is logged and the panel is
    // shown anyway.
    if (!gd->saveDataValue(data)) tw::logLine("---*** Error: daily bonus not saved ***---");

    const Json::Value& got = JsonRead::member(reward, "get_reward");
    // 1 is open to collect, 2 is collected and 3 is not reached yet; entry 0 is unused. With index
    // 3 and days 1 and 2 collected, the states are 2, 2, 1 and then 3 for the rest.
    int state[kDays + 1] = {};
    bool anyToCollect = false;
    for (int d = 1; d <= kDays; ++d) {
        if (d > day.rewardIndex) {
            state[d] = 3;
        } else {
            const bool collected = got.isObject() && JsonRead::getInt(got, dayKey(d), 0) == 1;
            state[d] = collected ? 2 : 1;
            anyToCollect = anyToCollect || !collected;
        }
    }
    // With nothing to collect the dialog removes itself before a panel is built.
    if (!anyToCollect) {
        removeFromParent();
        return;
    }

    const Point centre = getScreenCenter();
    panel_ = tw::Sprite::create("dialog_bg_2.png");
    if (!panel_) {
        // Keep the layout even without the picture.
        panel_ = tw::Sprite::create();
        panel_->setContentSize(tw::Size(540, 640));
    }
    panel_->setPosition(Point(centre.x, centre.y + 100));
    addChild(panel_);
    const tw::Size ps = panel_->getContentSize();
    const Point c(ps.width / 2, ps.height / 2);

    // Entry 0 is a filler so that a day is its own index. Days 1 to 4 form the upper row and 5 to
    // 7 the lower one, both spaced by 100 and centred.
    const Point pos[kDays + 1] = {Point(),
                                  Point(c.x - 150, c.y + 80),
                                  Point(c.x - 50, c.y + 80),
                                  Point(c.x + 50, c.y + 80),
                                  Point(c.x + 150, c.y + 80),
                                  Point(c.x - 100, c.y - 40),
                                  Point(c.x, c.y - 40),
                                  Point(c.x + 100, c.y - 40)};
    SpriteHelper::add(panel_, "DailyBonus_0.png", Point(c.x, c.y + 280));
    for (int d = 1; d <= kDays; ++d) {
        const std::string n = dayKey(d);
        tw::Sprite* slot = SpriteHelper::add(panel_, n + (state[d] == 3 ? "day_1.png" : "day_0.png"), pos[d]);
        slots_[d] = slot;
        // A day without its picture has no slot, but pressBtn still pays it.
        if (!slot) continue;
        slot->setTag(d);
        const tw::Size ss = slot->getContentSize();
        SpriteHelper::add(slot, Localization::imgNation(n + "day", "png"),
                          Point(ss.width / 2, ss.height - 10));
        if (tw::LabelAtlas* coins =
                tw::LabelAtlas::create(StrExt::intToString(dayCoins(d)), "font_5.png", 19, 18, '0')) {
            coins->setAnchorPoint(Point(0.5f, 0.5f));
            coins->setScale(0.8f);
            coins->setPosition(Point(ss.width / 2, 20));
            // Tag 1 marks the coin label and tag 2 the badge below; pressBtn finds both by these
            // tags.
            slot->addChild(coins, 0, 1);
        }
        if (state[d] != 3) {
            const char* badgeFile = state[d] == 1 ? "start_0.png" : "DailyBonus_1.png";
            if (tw::Sprite* badge = SpriteHelper::add(slot, badgeFile, Point(ss.width - 10, 10)))
                badge->setTag(2);
        }
    }

    const std::string rn0 = Localization::imgNation("receive_btn_0", "png");
    const std::string rn1 = Localization::imgNation("receive_btn_1", "png");
    const std::string rn2 = Localization::imgNation("receive_btn_2", "png");
    if (BaseButton* b = BaseButton::create(rn0.c_str(), rn1.c_str(), rn2.c_str(), false)) {
        b->setID(kCollectBtn);
        b->setTouchPriority(kDefaultTouchPriority);
        b->setIsTouch(true);
        b->setPosition(Point(c.x, 0));
        b->setTouchEvent(this, &DailyBonusLayer::pressBtn);
        panel_->addChild(b);
        buttons_[kCollectBtn] = b;
    }
    if (BaseButton* b = BaseButton::create("exit_btn_0.png", "exit_btn_1.png", false)) {
        b->setID(kCloseBtn);
        b->setTouchPriority(kDefaultTouchPriority);
        b->setPosition(Point(ps.width - 15, ps.height - 30));
        b->setTouchEvent(this, &DailyBonusLayer::pressBtn);
        panel_->addChild(b);
        buttons_[kCloseBtn] = b;
    }
    SpriteHelper::add(panel_, Localization::imgNation("DailyBonus_font_2", "png"), Point(c.x, 110));
    SpriteHelper::add(panel_, Localization::imgNation("DailyBonus_font_1", "png"), Point(c.x, 540));

    // The panel was placed 100 above the centre and drops onto it with a bounce.
    panel_->runAction(tw::EaseBounceOut::create(tw::MoveTo::create(0.5f, centre)));
}

void DailyBonusLayer::pressBtn(BaseButton* button) {
    if (!button) return;
    if (button->getID() == kCloseBtn) {
        removeFromParent();
        return;
    }
    if (button->getID() != kCollectBtn) return;
    // Switched off before anything is paid, so another press does not start a second payout.
    button->setIsTouch(false);

    GlobalData* gd = GlobalData::instance();
    Json::Value data = gd->getDataJsonValue();
    if (!data.isObject()) return; // unreadable save: logged by GlobalData, nothing to pay into
    Json::Value& reward = JsonRead::ensureObject(data, "reward");
    Json::Value& got = JsonRead::ensureObject(reward, "get_reward");
    Json::Value& items = JsonRead::ensureObject(data, "items");
    // Limits a damaged index: a negative one pays nothing, and one above kDays stops at the last
    // day.
    const int r = std::min(std::max(JsonRead::getInt(reward, "reward_index", 0), 0), static_cast<int>(kDays));
    int coins = JsonRead::getInt(items, "coin", 0);
    bool paid = false;

    for (int d = 1; d <= r; ++d) {
        const std::string key = dayKey(d);
        // Skips only what is marked, so missed days are paid together. With index 3 and only day 1
        // marked, this press pays days 2 and 3.
        if (JsonRead::getInt(got, key, 0) == 1) continue;
        got[key] = 1;
        paid = true;
        HostBridge::onEventValue("DailyBonus", "GetAward", key);
        const int dayPay = dayCoins(d);

        if (tw::Sprite* slot = getSlot(d)) {
            const tw::Size ss = slot->getContentSize();
            // The open badge gives way to the collected one, which takes over the same tag.
            slot->removeChildByTag(2);
            if (tw::Sprite* badge = SpriteHelper::add(slot, "DailyBonus_1.png", Point(ss.width - 10, 10)))
                badge->setTag(2);
            auto* label = dynamic_cast<tw::LabelAtlas*>(slot->getChildByTag(1));
            if (panel_ && label) {
                // A copy flies off while the label stays in its slot. The copy belongs to the
                // panel, so its start is worked out from the slot's position: 20 above the lower
                // edge, where the label sits.
                if (tw::LabelAtlas* fly =
                        tw::LabelAtlas::create(label->getString(), "font_5.png", 19, 18, '0')) {
                    fly->setAnchorPoint(Point(0.5f, 0.5f));
                    fly->setScale(0.8f);
                    const Point sp = slot->getPosition();
                    fly->setPosition(Point(sp.x, sp.y - ss.height / 2 + 20));
                    panel_->addChild(fly, 5);
                    fly->runAction(tw::Sequence::create(
                        {tw::Spawn::create(
                             {tw::ScaleTo::create(0.2f, 1.f),
                              tw::MoveTo::create(1.5f, Point(50, panel_->getContentSize().height + 150))}),
                         tw::Hide::create()}));
                }
            }
        }

        // Stops at the int limit, so a very large balance cannot wrap to a negative one.
        coins = tw::saturatingAdd(coins, dayPay);
        tw::Dictionary* dic = tw::Dictionary::create();
        dic->setObject(tw::BoxedInt::create(5), "type");
        // Each paid day posts its own message with that day's coins, not the new total.
        dic->setObject(tw::BoxedInt::create(dayPay), "count");
        tw::MessageCenter::instance().post(msg::RefleshItemsPlus, dic);
    }
    // With no day newly marked there is nothing to write.
    if (!paid) return;
    // The marks and the coins are in the same value and go out in one save, so neither is written
    // without the other.
    items["coin"] = coins;
    if (!gd->saveDataValue(data)) tw::logLine("---*** Error: daily bonus not saved ***---");
}

void DailyBonusLayer::releaseNode(tw::Node* node) {
    if (node) node->removeFromParent();
}
