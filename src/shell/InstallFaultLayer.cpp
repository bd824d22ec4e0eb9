/*
 * Builds a full-screen coloured backdrop with one centred message that names the fault in English
 * and closes with the same advice in Chinese.
 */
#include "shell/InstallFaultLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/LabelTTF.h"

using tw::Point;

bool InstallFaultLayer::init(const std::string& fault) {
    tw::Director* d = tw::Director::instance();
    const tw::Size vs = d->getVisibleSize();
    const Point vo = d->getVisibleOrigin();
    // The visible origin is added twice, once for each side: a visible width of 600 at x 20 gives
    // a backdrop 640 wide.
    if (!tw::LayerColor::initWithColor(tw::Color4B{24, 28, 36, 255}, vs.width + 2 * vo.x,
                                       vs.height + 2 * vo.y))
        return false;
    text_ = "Tarnwick cannot start.\n\nIts " + fault +
            ".\n\nPlease reinstall the game.\n\n游戏文件已损坏，请重新安装。";
    const float width = vs.width - 80;
    if (tw::LabelTTF* label =
            tw::LabelTTF::create(text_, "", 30.f, tw::Size(width, 0.f), tw::TextHAlign::Center)) {
        label->setAnchorPoint(Point(0.5f, 0.5f));
        label->setPosition(Point(vo.x + vs.width / 2, vo.y + vs.height / 2));
        addChild(label);
    }
    return true;
}
