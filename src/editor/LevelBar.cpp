/*
 * Lays out a grid of level buttons from dictionary entries and turns a press into a change of
 * level. showInfo asks the flagged_ and thumbs_ callbacks while it builds, so both must be set
 * before it runs. Each button keeps its entry as user object, and pressBtn reads the number and
 * the new flag back from it. The picker gets the press first; if it declines, ToolsData is set at
 * once and the message that opens the board follows from a scheduled call.
 */
#include "editor/LevelBar.h"

#include "common/Messages.h"
#include "data/JsonRead.h"
#include "data/Localization.h"
#include "editor/ToolsData.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

#include <string>

using namespace tw;

namespace {
// On a 100-point button the picture is centred at 44 and covers 26 to 62, with the number above it
// at 74.
constexpr float kThumbSize = 36.f; // the picture's side on the 110 x 100 button
constexpr float kThumbAt = 0.44f;  // its centre, and the number's, as shares of the button's height
constexpr float kNumberAt = 0.74f;
} // namespace

LevelBar* LevelBar::create() {
    return createWith<LevelBar>();
}

bool LevelBar::init() {
    if (!Sprite::init()) return false;
    visibleSize_ = Director::instance()->getVisibleSize();
    visibleOrigin_ = Director::instance()->getVisibleOrigin();
    setContentSize(Size(visibleSize_.width, visibleSize_.height - 300));
    return true;
}

void LevelBar::showInfo(ObjectArray* entries, int chosen) {
    if (!entries || entries->empty()) return;
    const Size size = getContentSize();
    for (std::size_t i = 0; i < entries->count(); ++i) {
        auto* entry = dynamic_cast<Dictionary*>(entries->objectAtIndex(i));
        // A skipped entry leaves its cell empty, since column and row come from the index and not
        // from a running count.
        if (!entry) continue;
        const int c = static_cast<int>(i) % kColumns;
        const int r = static_cast<int>(i) / kColumns;
        BaseButton* button = BaseButton::create("tools/bar_bg.png", false);
        if (!button) continue;
        button->setAnchorPoint(Point(0.5f, 1.f));
        // Column centres fall at 10, 30, 50, 70 and 90 percent of the width. On a 660-point page
        // the top edges of six rows run from 655 down to 105, so a 100-point button in the last
        // one ends 5 points above the bottom.
        button->setPosition(Point((2 * c + 1) * size.width * 0.1f, size.height - kTopInset - kRowStep * r));
        button->setTouchEvent(this, &LevelBar::pressBtn);
        button->setXYTouch(kButtonTolerance, kButtonTolerance);
        button->setUserObject(entry);
        const bool fresh = JsonRead::boolValue(entry->objectForKey("new"), false);
        const int num = JsonRead::intValue(entry->objectForKey("num"), 0);
        // The new level's button reads in the editor's language.
        const std::string newName = Localization::getType() == 1 ? "新关卡" : "new";
        button->setBtnName(fresh ? newName : std::to_string(num), "", 20);
        // The new-level button is never marked, even if its num equals chosen.
        const bool marked = !fresh && num == chosen;
        if (Node* label = button->getBtnName())
            label->setColor(fresh || marked ? Color3B{190, 40, 30} : Color3B{90, 60, 30});
        if (marked) button->setColor(Color3B{255, 190, 110});
        if (!fresh && flagged_ && flagged_(num)) {
            // The save would refuse this level as it stands: a red badge in the corner.
            LabelTTF* badge = LabelTTF::create("!", "", 22);
            badge->setColor(Color3B{255, 255, 255});
            const Size bs = button->getContentSize();
            if (LayerColor* dot = LayerColor::create(Color4B{200, 30, 30, 255}, 24, 24)) {
                dot->setPosition(Point(bs.width - 30, bs.height - 30));
                dot->setTag(kBadgeTag);
                badge->setPosition(Point(12, 12));
                dot->addChild(badge);
                button->addChild(dot, 2);
            }
        }
        if (Texture2D* thumb = fresh || !thumbs_ ? nullptr : thumbs_(num)) {
            // The number moves up; the board's picture stands under it, on the button's pad.
            const Size bs = button->getContentSize();
            if (Node* label = button->getBtnName())
                label->setPosition(Point(bs.width * 0.5f, bs.height * kNumberAt));
            if (Sprite* picture = Sprite::createWithTexture(thumb)) {
                // The scale follows from the texture's pixel width, so pictures of other sizes
                // still fit the pad: 72 pixels give 0.5.
                picture->setScale(kThumbSize / static_cast<float>(thumb->getPixelsWide()));
                picture->setPosition(Point(bs.width * 0.5f, bs.height * kThumbAt));
                button->addChild(picture);
            }
        }
        addChild(button);
    }
}

void LevelBar::pressBtn(BaseButton* button) {
    auto* entry = dynamic_cast<Dictionary*>(button->getUserObject());
    if (!entry) return;
    // True from the picker means the press is used up: the current level stays as it was and no
    // message is scheduled.
    if (picker_ && picker_(JsonRead::intValue(entry->objectForKey("num"), 0),
                           JsonRead::boolValue(entry->objectForKey("new"), false)))
        return;
    ToolsData::instance()->setLvAndIsNew(JsonRead::intValue(entry->objectForKey("num"), 0),
                                         JsonRead::boolValue(entry->objectForKey("new"), false));
    // Dropping a pending call first leaves one message when two presses come before it fires; the
    // later press's level is then the one set.
    unschedule(&LevelBar::delayPressBtn);
    scheduleOnce(&LevelBar::delayPressBtn, 0.f);
}

void LevelBar::delayPressBtn(float) {
    MessageCenter::instance().post(msg::ChangeLayer, BoxedInt::create(1));
}
