#include "widgets/LevelTitle.h"

#include "data/Localization.h"
#include "data/StrExt.h"
#include "widgets/SpriteHelper.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/LabelAtlas.h"

#include <algorithm>

namespace {

// The generated pictures' ink: "levelEN.png" holds its word right-aligned, 105 px wide, 2.5 px
// below the picture's centre; "levelCH.png" leaves an 80 px gap between its two characters for
// the number.
constexpr float kWordInkWidthEn = 105.f;
constexpr float kWordInkDyEn = -2.5f;
constexpr float kGapEn = 12.f;
constexpr float kNumberRoomCh = 80.f;

} // namespace

void LevelTitle::add(tw::Node* parent, int level, tw::Point bandCentre, int numberZ, int wordZ) {
    if (!parent) return;
    tw::LabelAtlas* number = tw::LabelAtlas::create(StrExt::intToString(level), "font_3.png", 35, 39, '0');
    const float numberW = number ? number->getContentSize().width : 0.f;
    if (number) parent->addChild(number, numberZ);
    if (Localization::getType() == 1) {
        SpriteHelper::add(parent, "levelCH.png", bandCentre, wordZ);
        if (number) {
            // Three digits shrink to the room between the two characters.
            number->setScale(numberW > kNumberRoomCh ? kNumberRoomCh / numberW : 1.f);
            number->setAnchorPoint(tw::Point(0.5f, 0.5f));
            number->setPosition(bandCentre);
        }
        return;
    }
    const float left = bandCentre.x - (kWordInkWidthEn + kGapEn + numberW) / 2;
    SpriteHelper::add(parent, "levelEN.png", tw::Point(left + kWordInkWidthEn, bandCentre.y - kWordInkDyEn),
                      wordZ, tw::Point(1.f, 0.5f));
    if (number) {
        number->setAnchorPoint(tw::Point(0.f, 0.5f));
        number->setPosition(tw::Point(left + kWordInkWidthEn + kGapEn, bandCentre.y));
    }
}
