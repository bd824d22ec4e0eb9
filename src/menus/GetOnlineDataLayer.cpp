/*
 * A press of the button sends a GET request, and the answer arrives later in httpCallBack, which
 * tries to install the body as level data and then asks for the level map. The body has to get
 * through parsing, renumbering, conversion and a level count before the shared game data is
 * touched. When it does not, failureReason looks at the same response again to word the message.
 * The button is off from the send until the callback, so presses cannot overlap requests.
 */
#include "menus/GetOnlineDataLayer.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonDic.h"
#include "data/LevelData.h"
#include "menus/HttpHelper.h"
#include "widgets/BaseButton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelTTF.h"

using tw::Point;

namespace {
constexpr float kResultFontSize = 60.f;
constexpr float kReasonFontSize = 24.f;
// Also the time the outcome stays readable, since the label is removed when the rise ends.
constexpr float kResultRiseSeconds = 3.f;
constexpr int kResultZOrder = 100; // above the item counters overlay
} // namespace

bool GetOnlineDataLayer::replaceLevelData(const std::string& text) {
    Json::Value value;
    if (!Data::parseJsonText(text, value) || !value.isObject()) {
        tw::logLine("---*** online data: body is not a JSON object, level data kept ***---");
        return false;
    }
    // Comes before the conversion, so any change it makes to the value reaches the dictionary too.
    // A non-empty result is only logged and does not stop the replacement.
    const std::string renumbered = LevelData::renumber(value);
    if (!renumbered.empty()) tw::logLine("---*** online data: %s ***---", renumbered.c_str());
    tw::RefPtr<tw::Dictionary> dic(tw::Dictionary::create());
    JsonDic::parseJsonToDic(dic.get(), value);
    // Counted on the converted dictionary: a body of {} passes the object test above and is
    // stopped here.
    if (LevelData::levelCount(dic.get()) <= 0) {
        tw::logLine("---*** online data: body lists no level, level data kept ***---");
        return false;
    }
    // Both forms of the same document go over together. The value is moved from, so this has to
    // stay its last use.
    GlobalData::instance()->replaceGameJson(std::move(value), dic.get());
    return true;
}

// The order of the tests decides the wording: an error status comes before the transfer result, so
// the server's own text wins over a general error.
std::string GetOnlineDataLayer::failureReason(tw::HttpResponse* response) {
    if (!response) return "no answer";
    const std::string body = response->getResponseDataString();
    if (response->getResponseCode() >= 400) {
        // The server's first line, bounded: it is text from the network.
        std::string line = body.substr(0, body.find('\n'));
        if (line.size() > 160) line.resize(160);
        // Turns control bytes, such as the '\r' of a "\r\n" line end, into spaces. The unsigned
        // cast keeps UTF-8 bytes from 0x80 up, which would be negative in a signed char and
        // compare as below 0x20.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        const std::string status = "HTTP " + std::to_string(response->getResponseCode());
        // Status 404 with the body "no file\nmore" gives "HTTP 404: no file"; an empty first line
        // gives just "HTTP 404".
        return line.empty() ? status : status + ": " + line;
    }
    if (!response->isSucceed())
        return response->getErrorBuffer().empty() ? "no answer" : response->getErrorBuffer();
    // The transfer itself worked here, so a body that is not empty is one replaceLevelData
    // refused.
    return body.empty() ? "an empty answer" : "the answer is not a level document";
}

std::string GetOnlineDataLayer::requestUrl(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A base of "a//" gives "a/game.json", and an empty base gives the bare path.
    return base + kPath;
}

GetOnlineDataLayer* GetOnlineDataLayer::create(const std::string& server) {
    return tw::createWith<GetOnlineDataLayer>([&](GetOnlineDataLayer* l) {
        l->server_ = server;
        return l->init();
    });
}

bool GetOnlineDataLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    // The corner button stays in the safe part of the screen, above a home bar.
    const tw::Rect safe = d->getSafeVisibleRect();
    // Kept for httpCallBack, which places and moves the outcome label within the same rectangle.
    visibleSize_ = safe.size;
    visibleOrigin_ = safe.origin;

    fetchBtn_ = BaseButton::create("get_data_btn_0.png", "get_data_btn_1.png", false);
    if (!fetchBtn_) {
        tw::logLine("---*** online data: cannot load get_data_btn_0.png ***---");
        return false;
    }
    // With the anchor at its lower right, the whole button lies inside the safe rectangle.
    fetchBtn_->setAnchorPoint(Point(1.f, 0.f));
    fetchBtn_->setPosition(Point(visibleOrigin_.x + visibleSize_.width, visibleOrigin_.y));
    fetchBtn_->setTouchEvent(this, &GetOnlineDataLayer::pressBtn);
    fetchBtn_->setTouchPriority(kButtonPriority);
    addChild(fetchBtn_);
    return true;
}

void GetOnlineDataLayer::pressBtn(BaseButton* /*btn*/) {
    tw::HttpRequest* request = tw::HttpRequest::create();
    const std::string url = requestUrl(server_);
    request->setUrl(url);
    request->setRequestType(tw::HttpRequest::Type::GET);
    request->setRequestData("");
    request->setResponseCallback(this, &GetOnlineDataLayer::httpCallBack);
    tw::logLine("---***( URL:%s%s )***---", url.c_str(), request->getRequestData().c_str());

    tw::HttpClient* client = tw::HttpClient::instance();
    client->send(request); // the client retains the request, and the request this layer
    client->setTimeoutForRead(kReadTimeoutSeconds);

    if (fetchBtn_) fetchBtn_->setIsTouch(false);
}

void GetOnlineDataLayer::httpCallBack(tw::HttpClient* /*client*/, tw::HttpResponse* response) {
    // Done before the body is judged, so the button works again after a failure too.
    if (fetchBtn_) fetchBtn_->setIsTouch(true);

    const std::string body = HttpHelper::translateDataToSrting(response);
    // The body comes from the network: only a usable level document may replace the level data,
    // so a failed or garbled download leaves the game as it was.
    const bool ok = !body.empty() && replaceLevelData(body);

    tw::LabelTTF* label = tw::LabelTTF::create(ok ? "Success!" : "Failed!", "", kResultFontSize);
    if (label) {
        label->setColor(ok ? tw::Color3B{0, 255, 0} : tw::Color3B{255, 0, 0});
        label->setAnchorPoint(Point(0.5f, 0.5f));
        const float cx = visibleOrigin_.x + visibleSize_.width * 0.5f;
        label->setPosition(Point(cx, visibleOrigin_.y));
        // The map this layer sits on is replaced right below; on the scene the outcome stays in
        // view while it rises over the new map.
        tw::Node* shownOn = tw::Director::instance()->getRunningScene();
        if (!shownOn) shownOn = this;
        shownOn->addChild(label, kResultZOrder);
        if (!ok) {
            // Why, in a line under it that rises with it.
            const std::string why = failureReason(response);
            tw::logLine("---*** online data: failed: %s ***---", why.c_str());
            tw::LabelTTF* reason = tw::LabelTTF::create(
                why, "", kReasonFontSize, tw::Size(visibleSize_.width - 40, 0), tw::TextHAlign::Center);
            if (reason) {
                reason->setColor(tw::Color3B{255, 220, 200});
                reason->setAnchorPoint(Point(0.5f, 1.f));
                // Relative to the label's lower left corner: under a label 240 wide this is (120,
                // -4), centred with its top 4 points below.
                reason->setPosition(Point(label->getContentSize().width * 0.5f, -4));
                label->addChild(reason);
            }
        }
        label->runAction(tw::Sequence::create(
            {tw::MoveTo::create(kResultRiseSeconds, Point(cx, visibleOrigin_.y + visibleSize_.height)),
             tw::RemoveSelf::create()}));
    }

    // Kept last because the switch replaces the map under this layer; nothing here uses the layer
    // afterwards.
    tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(0));
}

void GetOnlineDataLayer::removeNode(tw::Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}
