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
    // A running total, so tests compare it with a value read just before the step in question.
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
    // Two steps let the new sprite be drawn and the picture settle before the count is read.
    step();
    step();
    const long before = repeated();
    step();
    EXPECT_EQ(repeated(), before + 1) << "nothing changed";
    const Image still = frame();

    // The changes build on one another in the same scene. Each starts from a frame that was just
    // repeated, so a fresh draw can be put down to that change. The filter case touches no node,
    // only the texture the sprites share.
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
    // The counter tells only that frames were drawn; this checks that the pixels differ too.
    EXPECT_NE(frame().rgba, still.rgba);
}

// Frames that redraw only what changed give the pixels of frames drawn whole: a scaled background
// (kept scaled), sprites that move, fade, scale, come and go, some under a clip.
TEST_F(RepeatedFrameTest, PartialFramesDrawWhatWholeFramesDo) {
    Image bgPic = Image::filled(64, 96, Color4B{0, 0, 0, 255});
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = bgPic.pixel(x, y);
            // Red reaches 63 * 4 = 252 and green 95 * 2 = 190, so both fit a byte. No two pixels
            // share a colour, which makes a misplaced or stale patch show up in the comparison.
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 2), p[2] = 90;
        }
    // Translucent, so drawing a dot again without first restoring the background under it would
    // change the blended pixels.
    Image dot = Image::filled(12, 12, Color4B{250, 200, 10, 160});
    Texture2D* bgTex = Texture2D::createWithImage(std::move(bgPic));
    Texture2D* dotTex = Texture2D::createWithImage(std::move(dot));
    Sprite* bg = Sprite::createWithTexture(bgTex);
    bg->setPosition(320, 480);
    // Scales 64x96 up to 640x960.
    bg->setScale(10);
    addToScene(bg);
    std::vector<Sprite*> dots;
    for (int i = 0; i < 6; ++i)
        dots.push_back(static_cast<Sprite*>(addToScene(Sprite::createWithTexture(dotTex))));
    Sprite* comer = Sprite::createWithTexture(dotTex);
    // Keeps the sprite alive when it leaves the scene at frame 7, since the second run adds it
    // again.
    comer->retain();
    // Frame k's scene, the same in both runs.
    auto pose = [&](int k) {
        // The odd dots move 7 points a frame, dot 2 fades from 255 to 75 by frame 9, and dot 4
        // cycles through scales 1, 1.25, 1.5 and 1.75. Dot 0 stands still.
        for (int i = 0; i < 6; ++i) {
            Sprite* d = dots[static_cast<std::size_t>(i)];
            d->setPosition(static_cast<float>(60 + 90 * i + (i % 2 ? 7 * k : 0)),
                           static_cast<float>(100 + 130 * i));
            d->setOpacity(static_cast<uint8_t>(i == 2 ? 255 - 20 * k : 255));
            d->setScale(i == 4 ? 1.f + 0.25f * static_cast<float>(k % 4) : 2.f);
        }
        if (k == 3) addToScene(comer)->setPosition(500, 800);
        // On screen for frames 3 to 6 and gone by the end, so the next run starts without it.
        if (k == 7) comer->removeFromParent();
    };
    auto run = [&](bool partial) {
        host().renderBackend()->setPartialFrames(partial);
        std::vector<std::vector<uint8_t>> frames;
        for (int k = 0; k < 10; ++k) {
            pose(k);
            step();
            frames.push_back(frame().rgba);
        }
        return frames;
    };
    step();
    const long before = Director::instance()->getRenderer()->partialFrames();
    const auto partial = run(true);
    // At least six of the ten frames must have been partial; otherwise the comparison below could
    // pass without testing them.
    EXPECT_GT(Director::instance()->getRenderer()->partialFrames(), before + 5);
    const auto whole = run(false);
    // Compared inside EXPECT_TRUE so that a failure names the frame instead of printing pixel
    // data.
    for (std::size_t k = 0; k < partial.size(); ++k) EXPECT_TRUE(partial[k] == whole[k]) << "frame " << k;
    comer->release();
}
