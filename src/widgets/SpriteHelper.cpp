/*
 * Creates sprites in one call and fits or arranges nodes by their content size. The two scaling
 * helpers set the scale from the unscaled picture, so calling them again does not add up, while
 * lineUp() measures widths with the scale already applied: scale first, then line up.
 */
#include "widgets/SpriteHelper.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

tw::Sprite* SpriteHelper::add(tw::Node* parent, const std::string& file, tw::Point pos, int z,
                              tw::Point anchor) {
    tw::Sprite* s = tw::Sprite::create(file);
    if (!s) return nullptr;
    s->setAnchorPoint(anchor);
    s->setPosition(pos);
    if (parent) parent->addChild(s, z);
    return s;
}

void SpriteHelper::stretchTo(tw::Sprite* sprite, tw::Size size) {
    if (!sprite) return;
    const tw::Size s = sprite->getContentSize();
    // An empty picture would make the divisions below divide by zero.
    if (s.width <= 0 || s.height <= 0) return;
    sprite->setScaleX(size.width / s.width);
    sprite->setScaleY(size.height / s.height);
}

void SpriteHelper::coverWithoutShrinking(tw::Sprite* sprite, tw::Size size) {
    if (!sprite) return;
    const tw::Size s = sprite->getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // The largest factor wins: a 400x400 picture over 800x600 gets max(1, 2, 1.5) = 2 and
    // overhangs the height by 200.
    sprite->setScale(std::max({1.f, size.width / s.width, size.height / s.height}));
}

void SpriteHelper::lineUp(const std::vector<tw::Node*>& nodes, tw::Point centre, float gap) {
    float total = 0;
    int count = 0;
    for (tw::Node* n : nodes) {
        if (!n) continue;
        total += n->getContentSize().width * n->getScaleX();
        ++count;
    }
    if (count == 0) return;
    total += gap * static_cast<float>(count - 1);
    // Widths 100 and 50 with gap 10 make 160; around x = 320 the nodes start at 240 and 350.
    float x = centre.x - total / 2;
    for (tw::Node* n : nodes) {
        if (!n) continue;
        n->setAnchorPoint(tw::Point(0.f, 0.5f));
        n->setPosition(tw::Point(x, centre.y));
        x += n->getContentSize().width * n->getScaleX() + gap;
    }
}
