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
    // Steps until every preload is uploaded: waits for the worker's decodes, not for a count of
    // frames (a loaded machine decodes slower than any such count allows).
    bool stepUntilUploaded() {
        TextureCache& cache = TextureCache::instance();
        while (cache.pendingPreloads() > 0) {
            cache.waitForDecodes();
            step();
        }
        return true;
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

// 24 fruit pictures of 261 KB each took 6.9 GB: the pictures held together stay within a budget,
// and the one that would pass it is refused with a line.
TEST_F(TextureCacheTest, PicturesPastTheTotalBudgetAreRefusedWithALine) {
    TextureCache& cache = TextureCache::instance();
    cache.setPictureBudget(std::size_t(1) << 20); // the game's 512 MiB, scaled down
    const int side = 256;                         // 256 KiB decoded
    const std::size_t each = std::size_t(side) * side * 4;
    const std::size_t fit = (std::size_t(1) << 20) / each;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i <= fit; ++i)
        paths.push_back(picture("big" + std::to_string(i) + ".png", side, side));
    for (std::size_t i = 0; i < fit; ++i) ASSERT_NE(cache.addImage(paths[i]), nullptr) << i;
    EXPECT_LE(cache.pictureBytes(), std::size_t(1) << 20);
    lines.clear();
    EXPECT_EQ(cache.addImage(paths[fit]), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("would pass 1 MiB"), std::string::npos) << lines[0];
    cache.removeAllTextures();
    EXPECT_NE(cache.addImage(paths[fit]), nullptr) << "room again once the others are gone";
    cache.removeAllTextures();
    cache.setPictureBudget(TextureCache::kMaxPictureBytes);
}

// A picture far larger than it is ever drawn costs memory for nothing: it is said in one line when it
// goes, unless one of its draws used it at a fair share of its size (an animation may start small).
TEST_F(TextureCacheTest, APictureFarLargerThanItIsEverDrawnIsSaidOnceWhenItGoes) {
    TextureCache& cache = TextureCache::instance();
    const std::string big = picture("big.png", 1024, 1024), small = picture("small.png", 256, 256);
    struct Case {
        const char* name;
        std::string path;
        std::vector<float> scales; // one frame at each
        bool said;
    };
    const Case cases[] = {
        {"drawn at a fifth a side", big, {0.2f}, true},
        {"grown from a speck to its size", big, {0.02f, 0.5f, 1.f}, false},
        {"drawn at a third a side", big, {0.34f}, false},
        {"a small picture drawn smaller", small, {0.05f}, false},
        {"never drawn", big, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        Sprite* s = Sprite::create(c.path);
        ASSERT_NE(s, nullptr);
        s->setPosition(Point(320, 480));
        if (c.scales.empty()) s->setVisible(false);
        addToScene(s);
        for (float k : c.scales) {
            s->setScale(k);
            step();
        }
        step();
        s->removeFromParent();
        cache.removeAllTextures();
        int said = 0;
        for (const std::string& l : lines)
            if (l.find("was drawn at most at") != std::string::npos && l.find(c.path) != std::string::npos)
                ++said;
        EXPECT_EQ(said, c.said ? 1 : 0);
    }
}
