#include "play/NewPlayerDialogBox.h"

#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/Localization.h"
#include "widgets/BaseButton.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"

using tw::Point;

namespace {
constexpr float kEaseRate = 2.f;
// Tags of the box's running moves and the label's fades, so a new call replaces the old one.
constexpr int kMoveTag = 71;
constexpr int kFadeTag = 72;
} // namespace

NewPlayerDialogBox::NewPlayerDialogBox() = default;
NewPlayerDialogBox::~NewPlayerDialogBox() = default;

NewPlayerDialogBox* NewPlayerDialogBox::create() {
    return tw::createWith<NewPlayerDialogBox>();
}

bool NewPlayerDialogBox::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    // The box slides along the safe part of the screen, clear of a notch and a home bar.
    const tw::Rect safe = d->getSafeVisibleRect();
    screenSize_ = safe.size;
    screenOrigin_ = safe.origin;
    buttonActive_ = false;

    box_ = tw::Sprite::create("new_player_0.png");
    if (!box_) box_ = tw::Sprite::create(); // logged by the loader; the text and button still work
    box_->setAnchorPoint(Point(0.5f, 0.f));
    // A little smaller than drawn, so that along the top it covers only the top bar and the empty
    // outer row, and along the bottom only the grass and the item row.
    box_->setScale(kBoxScale);
    box_->setPosition(parkedPosition());
    addChild(box_);

    // Inside the picture's text area (x 196 to 466, 24 to 144 from its top), four lines at most.
    label_ = tw::LabelTTF::create("", "", 21.f, tw::Size(248.f, 0.f), tw::TextHAlign::Left,
                                  tw::TextVAlign::Center);
    label_->setColor(tw::Color3B{128, 103, 50});
    label_->setAnchorPoint(Point(0.f, 0.5f));
    label_->setPosition(Point(207.f, 146.f));
    box_->addChild(label_);

    const std::string normal = Localization::imgNation("touch_btn_0", "png");
    const std::string pressed = Localization::imgNation("touch_btn_1", "png");
    button_ = BaseButton::create(normal.c_str(), pressed.c_str(), false);
    if (button_) {
        button_->setTouchPriority(kButtonTouchPriority);
        button_->setTouchEvent(this, &NewPlayerDialogBox::pressBtn);
        // Inside the box's right edge, whatever the sizes of the two pictures.
        const float bw = button_->getContentSize().width;
        const float boxW = box_->getContentSize().width;
        button_->setPosition(Point(boxW > 0 ? boxW - bw / 2 - 26.f : 440.f, 50.f));
        box_->addChild(button_);
    }
    return true;
}

Point NewPlayerDialogBox::parkedPosition() const {
    const float h = box_ ? box_->getContentSize().height * box_->getScaleY() : 0.f;
    const float cx = screenOrigin_.x + screenSize_.width / 2;
    return atTop_ ? Point(cx + kTopShiftX, screenOrigin_.y + screenSize_.height)
                  : Point(cx, screenOrigin_.y - h);
}

Point NewPlayerDialogBox::shownPosition() const {
    const float h = box_ ? box_->getContentSize().height * box_->getScaleY() : 0.f;
    const float cx = screenOrigin_.x + screenSize_.width / 2;
    return atTop_ ? Point(cx + kTopShiftX, screenOrigin_.y + screenSize_.height - kTopMargin - h)
                  : Point(cx, screenOrigin_.y + kShownY);
}

void NewPlayerDialogBox::setAtTop(bool top) {
    if (top == atTop_) return;
    atTop_ = top;
    sideChanged_ = true;
}

void NewPlayerDialogBox::showInfo(int type, const std::string& text) {
    auto slideTo = [this](Point to) {
        box_->stopActionByTag(kMoveTag);
        tw::Action* move = tw::EaseInOut::create(tw::MoveTo::create(kSlideSeconds, to), kEaseRate);
        move->setTag(kMoveTag);
        box_->runAction(move);
    };
    auto fade = [this](tw::Action* a) {
        label_->stopActionByTag(kFadeTag);
        a->setTag(kFadeTag);
        label_->runAction(a);
    };
    switch (type) {
    case kSlideIn:
        buttonActive_ = true;
        label_->setOpacity(0);
        label_->setString(text);
        // Without this jump the box would cross the whole screen to reach its new side.
        if (sideChanged_) box_->setPosition(parkedPosition());
        sideChanged_ = false;
        slideTo(shownPosition());
        // The text waits out the slide and fades in once the box has arrived.
        fade(tw::Sequence::create(
            {tw::DelayTime::create(kSlideSeconds), tw::FadeTo::create(kFadeSeconds, 255)}));
        break;
    case kChangeText:
        buttonActive_ = true;
        label_->setOpacity(0);
        label_->setString(text);
        if (sideChanged_) {
            // Changing sides: in again from the new side's edge.
            sideChanged_ = false;
            box_->stopActionByTag(kMoveTag);
            box_->setPosition(parkedPosition());
            slideTo(shownPosition());
        }
        fade(tw::FadeTo::create(kFadeSeconds, 255));
        break;
    case kSlideOut:
        buttonActive_ = false;
        // parkedPosition already follows the current side, so the box ends at the right edge and
        // the next slide-in needs no jump.
        sideChanged_ = false;
        slideTo(parkedPosition());
        fade(tw::FadeTo::create(kFadeSeconds, 0));
        break;
    default:
        break;
    }
}

void NewPlayerDialogBox::pressBtn(BaseButton*) {
    if (!buttonActive_) return;
    buttonActive_ = false;
    GlobalData* gd = GlobalData::instance();
    gd->setGuideStep(gd->getGuideStep() + 1);
    tw::MessageCenter::instance().post(msg::NewPlayerGuideStep);
}
