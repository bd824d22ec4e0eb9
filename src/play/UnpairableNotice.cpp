/*
 * Centres a line of text on a dark strip, then a one-shot timer posts the status that ends the
 * level and removes the notice.
 */
#include "play/UnpairableNotice.h"

#include "common/Messages.h"
#include "data/Localization.h"
#include "engine/base/Boxed.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

namespace {
constexpr int kStatusUnpairable = 4;
} // namespace

bool UnpairableNotice::init() {
    if (!Node::init()) return false;
    tw::Director* d = tw::Director::instance();
    const tw::Size vs = d->getVisibleSize();
    const tw::Point vo = d->getVisibleOrigin();
    const std::string text = Localization::getType() == 1 ? "无法再配对" : "No pair can ever form";
    if (tw::LayerColor* strip = tw::LayerColor::create(tw::Color4B{0, 0, 0, 170}, vs.width, 90.f)) {
        // Placed by its lower left corner, hence minus half the height of 90: with origin 0 and
        // visible height 960 it spans 435 to 525, around the label's 480.
        strip->setPosition(tw::Point(vo.x, vo.y + vs.height / 2 - 45.f));
        addChild(strip);
    }
    if (tw::LabelTTF* label = tw::LabelTTF::create(text, "", 40.f)) {
        label->setAnchorPoint(tw::Point(0.5f, 0.5f));
        label->setPosition(tw::Point(vo.x + vs.width / 2, vo.y + vs.height / 2));
        addChild(label);
    }
    // Reached even when the strip or the label could not be created, so the level still ends.
    scheduleOnce(&UnpairableNotice::endLevel, kSeconds);
    return true;
}

void UnpairableNotice::endLevel(float) {
    tw::MessageCenter::instance().post(msg::GameStatus, tw::BoxedInt::create(kStatusUnpairable));
    removeFromParent();
}
