// A frame that draws what the last one drew is shown again without drawing; any change on the
// screen (a move, a fade, a node added or removed, a clip, a texture's filter) draws afresh.

#include "support/HeadlessFixture.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw;

class RepeatedFrameTest : public HeadlessTest {
protected:
    long repeated() const { return Director::instance()->getRenderer()->repeatedFrames(); }
    Image frame() {
        Image img;
        EXPECT_TRUE(host().lastFrame(img));
        return img;
    }
};

TEST_F(RepeatedFrameTest, OnlyAnUnchangedFrameIsShownAgain) {
    Image pic = Image::filled(16, 16, Color4B{200, 40, 40, 255});
    Texture2D* tex = Texture2D::createWithImage(std::move(pic));
    ASSERT_NE(tex, nullptr);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    addToScene(s);
    step();
    step();
    const long before = repeated();
    step();
    EXPECT_EQ(repeated(), before + 1) << "nothing changed";
    const Image still = frame();

    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"moved", [&] { s->setPosition(140, 100); }},
        {"faded", [&] { s->setOpacity(100); }},
        {"added", [&] { addToScene(Sprite::createWithTexture(tex))->setPosition(300, 300); }},
        {"filter", [&] { tex->setLinearFilter(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const long r = repeated();
        step();
        EXPECT_EQ(repeated(), r) << "drawn afresh";
        step();
        EXPECT_EQ(repeated(), r + 1) << "then shown again";
    }
    EXPECT_NE(frame().rgba, still.rgba);
}
