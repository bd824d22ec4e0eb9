#include "menus/ItemsInfoLayer.h"

#include "data/Localization.h"
#include "widgets/BaseButton.h"

#include "engine/scene/Sprite.h"
#include "widgets/SpriteHelper.h"

using tw::Point;

ItemsInfoLayer* ItemsInfoLayer::create() {
    return tw::createWith<ItemsInfoLayer>();
}

bool ItemsInfoLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const Point centre = getScreenCenter();

    addScreenBackground("dialog_bg_1.jpg");

    // A board of its own: the pause board's badge does not belong on the help.
    tw::Sprite* panel = tw::Sprite::create("items_bg.png");
    // Without its panel the help would have no OK button and would swallow every touch for good.
    if (!panel) return false;
    panel->setPosition(centre);
    addChild(panel);
    panel_ = panel;
    const float hw = panel->getContentSize().width / 2;
    const float hh = panel->getContentSize().height / 2;

    if (tw::Sprite* title = tw::Sprite::create(Localization::imgNation("items_title", "png"))) {
        title->setPosition(Point(hw, hh + 185));
        panel->addChild(title);
    }
    if (tw::Sprite* info = tw::Sprite::create(Localization::imgNation("items_info", "png"))) {
        info->setPosition(Point(hw, hh - 15));
        panel->addChild(info);
    }
    if (BaseButton* ok = BaseButton::create("ensure_btn_0.png", "ensure_btn_1.png", false)) {
        ok->setID(kOkBtn);
        ok->setTouchPriority(kDefaultTouchPriority);
        ok->setTouchEvent(this, &ItemsInfoLayer::pressBtn);
        ok->setPosition(Point(hw, 0));
        panel->addChild(ok);
        ok_ = ok;
    }
    return true;
}

void ItemsInfoLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    if (getParent()) removeFromParent();
}
