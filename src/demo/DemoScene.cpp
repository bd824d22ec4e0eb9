/*
 * Builds a scene whose shapes are computed pixel by pixel, so they need no picture files, and sets
 * them moving with endless actions. Five shapes stand on a band across the middle, a sixth hops
 * along below them, and a seventh serves as the cursor. A touch layer holds plain pointers to the
 * cursor and to the gallery link, both of which are children of the scene. A touch either sends
 * the cursor to that spot or replaces the whole scene with the gallery.
 */
#include "demo/DemoScene.h"

#include "data/Data.h"
#include "demo/GalleryScene.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"

#include <cmath>

using namespace tw;

namespace {

// A soft disc (or, with `points` > 0, a star) of one colour with a dark outline, drawn in code.
Texture2D* makeShape(int size, Color3B fill, int points) {
    Image img;
    img.width = img.height = size;
    // Starts fully transparent, so pixels outside the shape can simply be skipped.
    img.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // The centre lies between pixels for even sizes, and the radius keeps a 2-pixel margin: size
    // 96 gives c = 47.5 and r = 46.
    const float c = (size - 1) / 2.f, r = size / 2.f - 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - c, dy = y - c;
            float d = std::sqrt(dx * dx + dy * dy);
            float edge = r;
            if (points > 0) {
                float a = std::atan2(dy, dx);
                // The cosine peaks `points` times per turn, so the edge swings between r at the
                // tips and 0.44 r in the notches; with r = 46 that is 46 down to about 20.
                edge = r * (0.72f + 0.28f * std::cos(points * a));
            }
            if (d > edge) continue;
            uint8_t* p = img.pixel(x, y);
            bool outline = d > edge - 3;
            // dy + c is just y, so the factor falls from 1 in row 0 to about 0.65 in the last row.
            float light = 1.f - 0.35f * (dy + c) / size; // lighter at the top
            // Adding 30 can pass 255 (250 in the top row gives 280), hence the clamp before
            // narrowing to a byte.
            p[0] = outline ? 40 : static_cast<uint8_t>(std::fmin(255.f, fill.r * light + 30));
            p[1] = outline ? 30 : static_cast<uint8_t>(std::fmin(255.f, fill.g * light + 30));
            p[2] = outline ? 30 : static_cast<uint8_t>(std::fmin(255.f, fill.b * light + 30));
            p[3] = 255;
        }
    }
    return Texture2D::createWithImage(img);
}

Sprite* shapeSprite(int size, Color3B fill, int points) {
    Texture2D* tex = makeShape(size, fill, points);
    return tex ? Sprite::createWithTexture(tex) : Sprite::create();
}

// Moves the cursor to every touch; a touch on the gallery link opens the widget gallery.
class TouchLayer : public Layer {
public:
    // Must be set before the first touch, because onTouchBegan uses it unchecked; galleryLink may
    // stay null.
    Node* cursor = nullptr;
    Node* galleryLink = nullptr;
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch* t) override {
        if (galleryLink && galleryLink->boundingBox().containsPoint(t->getLocation())) {
            // Has to come before GalleryScene::create, whose init already loads those pictures.
            Data::installDescrambler(); // the gallery shows the game's packaged pictures
            if (GalleryScene* g = GalleryScene::create()) Director::instance()->replaceScene(g);
            return true;
        }
        // Ends a move still under way, so that two moves do not pull the cursor to different
        // places.
        cursor->stopAllActions();
        cursor->runAction(EaseBackOut::create(MoveTo::create(0.4f, t->getLocation())));
        return true;
    }
};

} // namespace

DemoScene* DemoScene::create() {
    return createWith<DemoScene>();
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    Size vs = Director::instance()->getVisibleSize();
    Point o = Director::instance()->getVisibleOrigin();
    addChild(LayerColor::create(Color4B{36, 92, 70, 255}));
    LayerColor* band = LayerColor::create(Color4B{255, 236, 170, 255}, vs.width, 200);
    // Lowered by half of its height of 200, which centres the band on the line where the five
    // shapes sit.
    band->setPosition(o.x, o.y + vs.height * 0.5f - 100);
    addChild(band);

    const Color3B colours[] = {{230, 60, 60}, {250, 170, 40}, {90, 190, 70}, {80, 130, 230}, {170, 90, 210}};
    for (int i = 0; i < 5; ++i) {
        // Odd indices become five-pointed stars, even ones discs. Their centres lie at 1/6 to 5/6
        // of the width, which leaves equal gaps at both sides.
        Sprite* s = shapeSprite(96, colours[i], i % 2 ? 5 : 0);
        s->setPosition(o.x + vs.width * (i + 1) / 6.f, o.y + vs.height * 0.5f);
        addChild(s);
        if (i == 0) s->runAction(RepeatForever::create(RotateBy::create(2.f, 360)));
        if (i == 1)
            s->runAction(RepeatForever::create(Sequence::create(
                {EaseInOut::create(ScaleTo::create(0.5f, 1.3f), 2), ScaleTo::create(0.5f, 1.f)})));
        if (i == 2)
            s->runAction(
                RepeatForever::create(Sequence::create({FadeTo::create(0.6f, 80), FadeIn::create(0.6f)})));
        if (i == 3) s->runAction(RepeatForever::create(Blink::create(2.f, 2)));
        if (i == 4) s->runAction(RepeatForever::create(RotateBy::create(3.f, -360)));
    }
    Sprite* hopper = shapeSprite(64, {255, 255, 255}, 4);
    hopper->setPosition(o.x + 80, o.y + 200);
    hopper->setColor(Color3B{255, 120, 160});
    addChild(hopper);
    // The slide back undoes the sideways offset of width - 160 made by the hop, from 80 off the
    // left side to 80 off the right. Both must change together, or the shape drifts further with
    // each round.
    hopper->runAction(RepeatForever::create(
        Sequence::create({BezierBy::create(1.f, BezierConfig{Point(vs.width - 160, 0), Point(100, 300),
                                                             Point(vs.width - 260, 300)}),
                          EaseBounceOut::create(MoveBy::create(0.8f, Point(-(vs.width - 160), 0)))})));

    Sprite* cursor = shapeSprite(72, {250, 250, 250}, 6);
    cursor->setPosition(o.x + vs.width * 0.5f, o.y + vs.height * 0.78f);
    // The higher order keeps the cursor in front of siblings added without one.
    addChild(cursor, 5);
    cursor_ = cursor;
    auto* touch = createWith<TouchLayer>();
    touch->cursor = cursor;
    // If the label cannot be made, the layer's link stays null and touches just move the cursor.
    if (LabelTTF* link = LabelTTF::create("Widget gallery >", "", 28)) {
        link->setAnchorPoint(Point(1, 0.5f));
        link->setPosition(o.x + vs.width - 20, o.y + 40);
        addChild(link);
        touch->galleryLink = link;
    }
    addChild(touch);
    return true;
}
