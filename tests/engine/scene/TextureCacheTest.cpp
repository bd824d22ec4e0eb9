#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

#include <string>
#include <vector>

using namespace tw;

// Preloading: pictures decode on the worker, upload during frames, and are kept until first use.
class TextureCacheTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        TextureCache::instance().setDecodeObserver(
            [this](const std::string& path, double) { mainDecodes.push_back(path); });
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        TextureCache::instance().setDecodeObserver({});
        HeadlessTest::TearDown();
    }
    // A w x h PNG in the writable folder; its absolute path.
    std::string picture(const std::string& name, int w, int h) {
        const std::string path = writableDir() + name;
        EXPECT_TRUE(
            host().imageCodec()->savePng(Image::filled(w, h, Color4B{10, 20, 30, 255}), path.c_str()));
        return path;
    }
    // Steps until every preload is uploaded (at most `limit` frames at a window's pace: a frame that
    // repeats the last one takes no time, and the worker needs real seconds).
    bool stepUntilUploaded(int limit = 120) {
        for (int i = 0; i < limit && TextureCache::instance().pendingPreloads() > 0; ++i) {
            host().paceWhilePreloading();
            step();
        }
        return TextureCache::instance().pendingPreloads() == 0;
    }
    std::vector<std::string> mainDecodes, lines;
};

TEST_F(TextureCacheTest, PreloadedPicturesAreUploadedInFramesAndKeptUntilTheirFirstUse) {
    TextureCache& cache = TextureCache::instance();
    const std::string a = picture("a.png", 40, 30), b = picture("b.png", 8, 8);
    cache.preload({a, b, a});
    ASSERT_TRUE(stepUntilUploaded());
    EXPECT_EQ(cache.keptPreloads(), 2u);
    ASSERT_NE(cache.textureForKey(a), nullptr);

    // A screen change drops unused textures, but not preloads nobody has used yet.
    cache.removeUnusedTextures();
    EXPECT_NE(cache.textureForKey(a), nullptr);
    EXPECT_NE(cache.textureForKey(b), nullptr);

    Sprite* s = Sprite::create(a);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize().width, 40);
    EXPECT_TRUE(mainDecodes.empty()) << "the preload served the sprite";
    EXPECT_EQ(cache.keptPreloads(), 1u);

    // Used once, it is an ordinary texture: dropped when nothing holds it any more.
    step(); // the autorelease pool lets go of the sprite
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey(a), nullptr);
    EXPECT_NE(cache.textureForKey(b), nullptr);

    // Asking again for a cached picture keeps it for the next screen.
    ASSERT_NE(cache.addImage(b), nullptr);
    cache.preload({b});
    cache.removeUnusedTextures();
    EXPECT_NE(cache.textureForKey(b), nullptr);

    // A screen change that no longer needs a preload lets it go, uploaded or still queued.
    const std::string c = picture("c.png", 4, 4);
    cache.preload({c});
    cache.dropPreloadsExcept({a});
    cache.removeUnusedTextures();
    ASSERT_TRUE(stepUntilUploaded());
    EXPECT_EQ(cache.textureForKey(b), nullptr);
    EXPECT_EQ(cache.keptPreloads(), 0u);
}

TEST_F(TextureCacheTest, APictureAskedForBeforeItsPreloadFinishedStillComesWhole) {
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) paths.push_back(picture("p" + std::to_string(i) + ".png", 64 + i, 32));
    cache.preload(paths);
    // No frame has run: each is queued, being decoded or decoded, and must come out right either way.
    for (int i = 11; i >= 0; --i) {
        Texture2D* t = cache.addImage(paths[static_cast<std::size_t>(i)]);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->getPixelsWide(), 64 + i);
    }
    EXPECT_TRUE(stepUntilUploaded());
    EXPECT_EQ(cache.count(), 12u);
}

TEST_F(TextureCacheTest, BrokenPreloadsAreLoggedAndPendingOnesGoWithTheCache) {
    TextureCache& cache = TextureCache::instance();
    cache.preload({writableDir() + "missing.png"});
    ASSERT_TRUE(stepUntilUploaded());
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(cache.addImage(writableDir() + "missing.png"), nullptr);

    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) paths.push_back(picture("q" + std::to_string(i) + ".png", 200, 200));
    cache.preload(paths);
    cache.removeAllTextures(); // while the worker is busy
    EXPECT_EQ(cache.pendingPreloads(), 0u);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.keptPreloads(), 0u);
}
