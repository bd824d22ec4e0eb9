// Sprite batch nodes: sprites of the batch's texture only, drawn in one batch.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/SpriteBatchNode.h"

using namespace tw;

namespace {

// Checks which children a batch node accepts and how many draw calls they cost. Each test starts
// with two solid 8 x 8 pictures, yellow and green, saved as separate files so that their sprites
// have different textures. Engine log lines are collected in a vector, which lets a test count
// refusals as well as the children that remain.
class SpriteBatchNodeTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
        star = uitest::savePng(uitest::blank(8, 8, Color4B{255, 255, 0, 255}), writableDir() + "star.png");
        other = uitest::savePng(uitest::blank(8, 8, Color4B{0, 255, 0, 255}), writableDir() + "other.png");
    }
    void TearDown() override {
        // The sink lambda captures this, so it must be removed before the fixture and its log
        // vector are destroyed.
        setLogSink({});
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    std::string star, other;
    std::vector<std::string> log;
};

TEST_F(SpriteBatchNodeTest, TakesOnlySpritesOfItsTexture) {
    SpriteBatchNode* batch = SpriteBatchNode::create(star, 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), TextureCache::instance().addImage(star));
    EXPECT_EQ(batch->getCapacity(), 29u);
    batch->addChild(Sprite::create(star));
    batch->addChild(Sprite::create(star), 2, 7);
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);
    // Accepted children log nothing, so the three lines counted below come from the three refused
    // ones, one each.
    EXPECT_TRUE(log.empty());

    batch->addChild(Sprite::create(other));
    batch->addChild(Node::create(), 0, 9);
    batch->addChild(Sprite::create()); // no texture at all
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(log.size(), 3u);
    // Failed creations come after the log count, so anything they log cannot disturb it.
    EXPECT_EQ(SpriteBatchNode::create(writableDir() + "absent.png"), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteBatchNodeTest, ChildrenDrawInOneBatch) {
    SpriteBatchNode* batch = SpriteBatchNode::create(star);
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < 29; ++i) {
        Sprite* s = Sprite::create(star);
        // Centres run from x 20 to 580; at 20 apart, 8-pixel squares (about 11.3 across the
        // diagonal) never overlap at any angle.
        s->setPosition(20.f + 20 * i, 100);
        s->setRotation(i * 10.f); // rotated stars too
        batch->addChild(s);
    }
    addToScene(batch);
    step();
    EXPECT_EQ(Director::instance()->getRenderer()->drawCallCount(), 1);
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    // A square's centre stays covered however it is rotated, so one pixel per star is enough to
    // show that it was drawn.
    for (int i = 0; i < 29; ++i)
        EXPECT_TRUE(uitest::near(uitest::at(frame, 20 + 20 * i, 100), {255, 255, 0, 255}));
}

} // namespace
