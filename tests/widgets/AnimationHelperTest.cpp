/*
 * Checks how lists of strings become frame animations, either by looking names up among cached
 * sprite frames or by loading image files. Each test builds a list, passes it to one or both of
 * the AnimationHelper factories, then inspects the frames, timing and log of the result. Bad
 * entries are expected to shorten the animation rather than make the call fail. Two tests also
 * step the engine, one to see playback on a sprite and one to see what outlives a pool drain.
 */
#include "support/WidgetFixture.h"

#include "widgets/AnimationHelper.h"

#include "engine/base/Boxed.h"
#include "engine/base/ObjectArray.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

#include <initializer_list>

using namespace tw;

namespace {

using AnimationHelperTest = WidgetTest;

ObjectArray* strings(std::initializer_list<std::string> items) {
    ObjectArray* a = ObjectArray::create();
    for (const auto& s : items) a->addObject(BoxedString::create(s));
    return a;
}

TEST_F(AnimationHelperTest, EmptyOrMissingListsGiveAnAnimationWithoutFrames) {
    // The cast gives both list elements the same type; a bare nullptr would stop the braced list's
    // type from being deduced.
    for (ObjectArray* list : {ObjectArray::create(), static_cast<ObjectArray*>(nullptr)}) {
        Animation* byName = AnimationHelper::createWithFrameArray(list, 0.08f);
        Animation* byFile = AnimationHelper::createWithFileArray(list, 0.08f);
        ASSERT_TRUE(byName && byFile);
        EXPECT_TRUE(byName->getFrames().empty());
        EXPECT_TRUE(byFile->getFrames().empty());
        EXPECT_FLOAT_EQ(byName->getDuration(), 0.f);
    }
}

TEST_F(AnimationHelperTest, CachedNamesBecomeTheCachedFramesInOrder) {
    SpriteFrame* f[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = addFrame("Guide_" + std::to_string(i) + ".png", 10 + i, 10);
        ASSERT_NE(f[i], nullptr);
    }
    Animation* anim =
        AnimationHelper::createWithFrameArray(strings({"Guide_0.png", "Guide_1.png", "Guide_2.png"}), 0.08f);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->getFrames().size(), 3u);
    // Compares pointers, so an equal copy of a cached frame would fail.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(anim->getFrames()[i].get(), f[i]);
    EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), 0.08f);
    EXPECT_NEAR(anim->getDuration(), 0.24f, 1e-6);

    // Played on a sprite, the second frame shows during the second 0.08 s.
    Sprite* s = Sprite::create();
    scene()->addChild(s);
    s->runAction(Animate::create(anim));
    // 0.1 s lies between 0.08 and 0.16, inside the second frame's slot.
    stepSeconds(0.1);
    EXPECT_TRUE(s->isFrameDisplayed(f[1]));
}

TEST_F(AnimationHelperTest, UnknownNamesAndNonStringsAreSkippedWithALogLine) {
    SpriteFrame* a = addFrame("a.png", 4, 4);
    SpriteFrame* b = addFrame("b.png", 4, 4);
    ObjectArray* list = strings({"a.png", "nope.png"});
    // The bad entries sit between the good ones, so finding b at index 1 shows that skipping
    // neither ends the list nor leaves a gap.
    list->addObject(BoxedInt::create(3));
    list->addObject(BoxedString::create("b.png"));
    Animation* anim = AnimationHelper::createWithFrameArray(list, 0.1f);
    ASSERT_EQ(anim->getFrames().size(), 2u);
    EXPECT_EQ(anim->getFrames()[0].get(), a);
    EXPECT_EQ(anim->getFrames()[1].get(), b);
    EXPECT_TRUE(logged("nope.png"));
    EXPECT_TRUE(logged("not a string"));
}

TEST_F(AnimationHelperTest, FilesBecomeWholeTextureFramesOfTheirOwnThatOutliveTheFrame) {
    std::string wide = writePng("wide.png", 30, 20);
    std::string tall = writePng("tall.png", 12, 40);
    ASSERT_FALSE(wide.empty() || tall.empty());
    // Taken before the load, since only the change in the count matters, not its absolute value.
    const std::size_t cached = TextureCache::instance().count();

    // The RefPtr keeps the animation alive through the step below, which drains the pool.
    RefPtr<Animation> anim =
        AnimationHelper::createWithFileArray(strings({wide, writableDir() + "missing.png", tall}), 0.05f);
    ASSERT_EQ(anim->getFrames().size(), 2u) << "the missing file is skipped";
    EXPECT_TRUE(logged("missing.png"));
    EXPECT_EQ(anim->getFrames()[0]->getRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(anim->getFrames()[1]->getRect(), Rect(0, 0, 12, 40));
    EXPECT_NE(anim->getFrames()[0]->getTexture(), anim->getFrames()[1]->getTexture());
    EXPECT_EQ(TextureCache::instance().count(), cached) << "file frames do not go into the texture cache";
    // Two frames of 0.05 s; a slot kept for the missing file would make it 0.15.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.1f);

    step(); // the autoreleased textures survive the pool drain: the frames hold them
    Texture2D* tex = anim->getFrames()[1]->getTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 12);
    EXPECT_EQ(tex->getPixelsHigh(), 40);
    EXPECT_NE(tex->getId(), 0u);
}

} // namespace
