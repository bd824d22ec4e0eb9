/*
 * Drives GameEffectsLayer through the message center and checks which sprites, sounds and log
 * lines follow. A test puts a layer holding a copy of the board grid on the stage, posts a record
 * with a type and a cell number, and advances the stage frame by frame. The post is handled at
 * once, so children can be counted before the next step, while frame changes, the delayed sound
 * and the removal of finished sprites need steps. Subscription follows the stage: a layer hears
 * nothing before it is added or after it is removed. The last test checks rendered pixels and a
 * golden picture.
 */
#include "support/WidgetFixture.h"

#include "play/GameEffectsLayer.h"

#include "board/Grid.h"
#include "common/Messages.h"
#include "data/Data.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tw;

namespace {

// Shares one grid between the layer under test and the expected positions, so both sides compute
// cell centres from the same geometry.
class GameEffectsLayerTest : public WidgetTest {
protected:
    // The base fixture has to be up before the director is asked for the visible area from which
    // the grid is derived.
    void SetUp() override {
        WidgetTest::SetUp();
        useGameResources();
        Director* d = Director::instance();
        grid = Grid::forVisibleArea(d->getVisibleOrigin(), d->getVisibleSize());
    }

    // The grid goes in before the layer joins the scene, because from then on it hears posts and
    // needs the grid to place sprites.
    GameEffectsLayer* addLayer() {
        GameEffectsLayer* l = GameEffectsLayer::create();
        l->initGridData(grid);
        addToScene(l);
        return l;
    }
    // Both values are boxed integers under fixed keys. The layer rejects a record that lacks "gnp"
    // or carries its type as text, as MalformedRecordsAreIgnoredWithALogLine shows.
    static void post(int type, int gnp) {
        Dictionary* d = Dictionary::create();
        d->setObject(BoxedInt::create(type), "type");
        d->setObject(BoxedInt::create(gnp), "gnp");
        MessageCenter::instance().post(msg::Effect, d);
    }
    // A cell number is row times ten plus column, so 23 is column 3, row 2, the same cell as
    // CellPos(3, 2).
    Point centre(int gnp) const { return grid.centreOf(CellPos::fromGnp(gnp)); }
    static SpriteFrame* frame(const char* pattern, int i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        return SpriteFrameCache::instance().spriteFrameByName(name);
    }
    int bombSounds() { return host().audio()->count("effect.play sound/bomb1.mp3"); }
    // rfind with start 0 can match only at the beginning of the entry, so this is a prefix test.
    // Its bool result adds 0 or 1 to the count, whichever sound file was played.
    std::size_t effectSounds() {
        std::size_t n = 0;
        for (const std::string& e : host().audio()->entries()) n += e.rfind("effect.play", 0) == 0;
        return n;
    }

    Grid grid;
};

struct EffectCase {
    int type;
    const char* pattern;
    int frames;
    float delay;
    int z;
    bool startsEmpty; // hit and bomb start from an empty sprite, ice debris from its first frame
    bool sound;       // "sound/bomb1.mp3" 0.2 s in
};

// Frames times delay gives the lifetime: 0.48 s for type 1, 0.44 s for type 2 and 0.84 s for type
// 101. The step counts in the tests below rest on these figures.
const EffectCase kCases[] = {
    {1, "Hit_%d.png", 12, 0.04f, 1, true, true},
    {2, "bomb_%d.png", 11, 0.04f, 0, true, false},
    {101, "IceDebris_%d.png", 14, 0.06f, 0, false, false},
};

TEST_F(GameEffectsLayerTest, EveryFrameOfEveryEffectIsInTheSheets) {
    for (const EffectCase& c : kCases)
        for (int i = 0; i < c.frames; ++i) EXPECT_NE(frame(c.pattern, i), nullptr) << c.pattern << " " << i;
}

TEST_F(GameEffectsLayerTest, EachEffectPlaysItsFramesOnceAtTheCellCentreAndRemovesItself) {
    for (const EffectCase& c : kCases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        GameEffectsLayer* l = addLayer();
        // Sounds are counted per case, so entries left by the previous case must go first.
        host().audio()->clear();
        const int gnp = 34; // column 4, row 3
        post(c.type, gnp);
        ASSERT_EQ(l->getChildrenCount(), 1u);
        auto* s = dynamic_cast<Sprite*>(l->getChildren()[0]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPosition(), centre(gnp));
        EXPECT_EQ(s->getPosition(), Point(32 + 4 * 64, 891.5f - 3 * 81)); // cell (4,3) of the game grid
        EXPECT_EQ(s->getZOrder(), c.z);
        EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
        if (c.startsEmpty)
            EXPECT_EQ(s->getTexture(), nullptr);
        else
            EXPECT_TRUE(s->isFrameDisplayed(frame(c.pattern, 0)));

        // Frame by frame: at time t the frame int(t / delay) shows.
        const int total = static_cast<int>(std::ceil(c.frames * c.delay * 60.f - 1e-3f));
        // The total is the lifetime in 60ths of a second, rounded up: 12 * 0.04 * 60 = 28.8 gives
        // 29 for the hit. The loop takes 27 steps and so ends while the sprite must still be
        // there.
        for (int f = 1; f < total - 1; ++f) {
            step();
            const float t = f / 60.f;
            // The small addend keeps rounding from losing a picture on an exact boundary: at f =
            // 12, 0.2 / 0.04 should give 5, not 4.
            const int shown = std::min(c.frames - 1, static_cast<int>(t / c.delay + 1e-4f));
            // The picture before the expected one also passes, so a change may come slightly late
            // but not early.
            bool ok = s->isFrameDisplayed(frame(c.pattern, shown)) ||
                      s->isFrameDisplayed(frame(c.pattern, std::max(0, shown - 1)));
            EXPECT_TRUE(ok) << "frame " << f << " should show picture " << shown;
            ASSERT_EQ(s->getParent(), l) << "gone early, at frame " << f;
        }
        // For the hit this makes 27 + 3 = 30 steps, or 0.5 s, just past its 0.48 s.
        step(3);
        EXPECT_EQ(l->getChildrenCount(), 0u) << "still there after " << c.frames * c.delay << " s";
        EXPECT_EQ(bombSounds(), c.sound ? 1 : 0);
        EXPECT_EQ(effectSounds(), c.sound ? 1u : 0u);
        // A layer left on the stage would also hear the next case's post.
        l->removeFromParent();
    }
}

TEST_F(GameEffectsLayerTest, HitSoundComesOnceAFifthOfASecondInWhileTheFlashRuns) {
    GameEffectsLayer* l = addLayer();
    post(1, 55);
    // Eleven steps are 0.183 s, just short of the sound. Two more make 0.217 s, past it but well
    // inside the 0.48 s flash.
    step(11);
    EXPECT_EQ(bombSounds(), 0);
    step(2);
    EXPECT_EQ(bombSounds(), 1);
    EXPECT_EQ(l->getChildrenCount(), 1u) << "the flash is still running";
    step(60);
    EXPECT_EQ(bombSounds(), 1);
    EXPECT_EQ(l->getChildrenCount(), 0u);
}

TEST_F(GameEffectsLayerTest, DelayedSoundPlaysOnlyForABoxedOne) {
    GameEffectsLayer* l = addLayer();
    // The method is called directly here, so the 0.2 s wait plays no part and an accepted value
    // sounds at once.
    l->delayTimePlaySound(BoxedInt::create(0));
    l->delayTimePlaySound(BoxedInt::create(2));
    l->delayTimePlaySound(BoxedString::create("1"));
    l->delayTimePlaySound(nullptr);
    EXPECT_EQ(bombSounds(), 0);
    l->delayTimePlaySound(BoxedInt::create(1));
    EXPECT_EQ(bombSounds(), 1);
}

TEST_F(GameEffectsLayerTest, OtherTypesShowAndPlayNothing) {
    GameEffectsLayer* l = addLayer();
    for (int type : {0, 3, 102, 103, -1, 1000}) {
        post(type, 44);
        EXPECT_EQ(l->getChildrenCount(), 0u) << "type " << type;
        // No action on the layer means that no delayed sound is waiting there either.
        EXPECT_EQ(l->numberOfRunningActions(), 0u) << "type " << type;
    }
    step(30);
    EXPECT_EQ(effectSounds(), 0u);
}

TEST_F(GameEffectsLayerTest, ACrackedShellThrowsShardsThatFlyOffAndGo) {
    GameEffectsLayer* l = addLayer();
    post(100, 44);
    ASSERT_EQ(l->getChildrenCount(), static_cast<std::size_t>(GameEffectsLayer::kShellShards));
    std::vector<Point> start;
    for (Node* c : l->getChildren()) start.push_back(c->getPosition());
    // A quarter of a second is inside the 0.45 s flight. The shard count is unchanged, so index i
    // still pairs each shard with its start position.
    step(15);
    ASSERT_EQ(l->getChildrenCount(), static_cast<std::size_t>(GameEffectsLayer::kShellShards));
    for (std::size_t i = 0; i < start.size(); ++i) {
        Node* c = l->getChildren()[i];
        EXPECT_GT(c->getPosition().distance(start[i]), 10.f) << i;
        EXPECT_LT(c->getOpacity(), 255) << i;
    }
    step(20);
    EXPECT_EQ(l->getChildrenCount(), 0u) << "gone after 0.45 s";
    EXPECT_EQ(effectSounds(), 0u);
}

TEST_F(GameEffectsLayerTest, TwoEffectsOnOneCellPlaySideBySideEachRemovingItsOwnSprite) {
    GameEffectsLayer* l = addLayer();
    post(2, 23);
    step(10);
    post(2, 23);
    ASSERT_EQ(l->getChildrenCount(), 2u);
    // The references keep both sprites alive after the layer drops them, so getParent can still be
    // asked.
    RefPtr<Node> first = l->getChildren()[0], second = l->getChildren()[1];
    EXPECT_EQ(first->getPosition(), second->getPosition());
    // The first sprite has now run 10 + 18 = 28 steps, past its 26.4, and the second only 18.
    step(18); // the first is over (0.44 s), the second is not
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), l);
    step(10);
    EXPECT_EQ(second->getParent(), nullptr);

    // A hit and an ice break on one cell: both shown, the hit above; each keeps its own timing.
    post(101, 23);
    post(1, 23);
    ASSERT_EQ(l->getChildrenCount(), 2u);
    Node* top = l->getChildren()[1];
    EXPECT_EQ(top->getZOrder(), 1);
    // Thirty steps outlast the hit (28.8) but not the ice (50.4). The 25 that follow bring the ice
    // to 55.
    step(30);
    EXPECT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(l->getChildren()[0]->getZOrder(), 0);
    step(25);
    EXPECT_EQ(l->getChildrenCount(), 0u);
    EXPECT_EQ(bombSounds(), 1);
}

TEST_F(GameEffectsLayerTest, EffectsGoWithTheBoardAndTheSoundWithThem) {
    Node* board = Node::create();
    addToScene(board);
    GameEffectsLayer* l = GameEffectsLayer::create();
    l->initGridData(grid);
    board->addChild(l);
    post(1, 12);
    // Five steps are 0.083 s, so the board leaves before the sound is due at 0.2 s.
    step(5);
    board->removeFromParent();
    step(40);
    EXPECT_EQ(bombSounds(), 0);
}

TEST_F(GameEffectsLayerTest, HearsEffectsOnlyWhileOnTheStage) {
    GameEffectsLayer* l = GameEffectsLayer::create();
    RefPtr<GameEffectsLayer> keep(l);
    l->initGridData(grid);
    post(2, 45);
    EXPECT_EQ(l->getChildrenCount(), 0u);
    addToScene(l);
    post(2, 45);
    EXPECT_EQ(l->getChildrenCount(), 1u);
    l->removeFromParent();
    post(2, 45);
    // The count stays at 1 because the sprite from the middle post is still a child: no step has
    // run to finish it.
    EXPECT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(MessageCenter::instance().subscriberCount(msg::Effect), 0u);
}

TEST_F(GameEffectsLayerTest, MalformedRecordsAreIgnoredWithALogLine) {
    log.clear();
    GameEffectsLayer* l = addLayer();
    MessageCenter& mc = MessageCenter::instance();
    mc.post(msg::Effect, nullptr);
    mc.post(msg::Effect, BoxedInt::create(2));
    Dictionary* noGnp = Dictionary::create();
    noGnp->setObject(BoxedInt::create(2), "type");
    mc.post(msg::Effect, noGnp);
    Dictionary* textType = Dictionary::create();
    textType->setObject(BoxedString::create("2"), "type");
    textType->setObject(BoxedInt::create(11), "gnp");
    mc.post(msg::Effect, textType);
    EXPECT_EQ(l->getChildrenCount(), 0u);
    // One line per bad record, and none from adding the layer, since the log was cleared before
    // that.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(GameEffectsLayerTest, GridCopyIsTheOneGiven) {
    GameEffectsLayer* l = GameEffectsLayer::create();
    // Its cell size and origin differ from the fixture's grid, so a layer that worked out its own
    // grid would put the sprite elsewhere.
    Grid other(Point(10, 10), Point(0, 900), 50.f, 60.f);
    l->initGridData(other);
    EXPECT_EQ(l->getGrid().centreOf(CellPos(3, 2)), other.centreOf(CellPos(3, 2)));
    EXPECT_EQ(l->getGrid().GetOriginGcp(), other.GetOriginGcp());
    addToScene(l);
    post(2, 23);
    ASSERT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(l->getChildren()[0]->getPosition(), other.centreOf(CellPos(3, 2)));
}

TEST_F(GameEffectsLayerTest, ScreenshotMidwayShowsEachEffectCentredOnItsCell) {
    GameEffectsLayer* l = addLayer();
    // Far-apart cells so that the pictures cannot overlap.
    const int cells[3] = {22, 27, 74};
    step();
    post(2, cells[0]);
    post(1, cells[1]);
    post(101, cells[2]);
    step(12); // 0.2 s: every effect is mid-way
    ASSERT_EQ(l->getChildrenCount(), 3u);
    Image img;
    ASSERT_TRUE(host().lastFrame(img));
    EXPECT_FALSE(screenshot("black").empty());
    // The centroid of the drawn pixels around each cell lies on the cell's centre.
    for (int gnp : cells) {
        SCOPED_TRACE("cell " + std::to_string(gnp));
        const Point c = centre(gnp);
        double sx = 0, sy = 0, sw = 0;
        for (int dy = -90; dy <= 90; ++dy)
            for (int dx = -90; dx <= 90; ++dx) {
                // Image rows count from the top while scene y counts from the bottom, hence the
                // flip.
                const int x = int(c.x) + dx, y = img.height - 1 - (int(c.y) + dy);
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const uint8_t* px = &img.rgba[(std::size_t(y) * img.width + x) * 4];
                // Brightness serves as the weight, so black background pixels add nothing and only
                // the drawn effect pulls the centroid.
                const double w = px[0] + px[1] + px[2];
                sx += w * dx;
                sy += w * dy;
                sw += w;
            }
        // The threshold equals 200 fully white pixels. It also guarantees a non-zero divisor for
        // the two checks below.
        ASSERT_GT(sw, 255.0 * 3 * 200) << "too little drawn around the cell";
        EXPECT_NEAR(sx / sw, 0.0, 8.0);
        EXPECT_NEAR(sy / sw, 0.0, 8.0);
    }

    // The same moment over the board picture and fruit tiles, for the eye.
    ASSERT_NE(addBoardBackground(), nullptr);
    for (int gnp = 11; gnp <= 88; ++gnp) {
        // Numbers ending in 0 or 9 are not among the columns 1 to 8. The first two effect cells
        // stay without a tile, while the ice cell gets a fixed fruit under its debris.
        if (gnp % 10 == 0 || gnp % 10 == 9 || gnp == cells[0] || gnp == cells[1]) continue;
        const std::string face =
            gnp == cells[2] ? "fruit_4.png" : "fruit_" + std::to_string(1 + gnp % 7) + ".png";
        if (Sprite* tile = Sprite::create(face)) {
            tile->setPosition(centre(gnp));
            scene()->addChild(tile, -1);
        }
    }
    post(2, cells[0]);
    post(1, cells[1]);
    post(101, cells[2]);
    step(12);
    expectGolden("play/effects_midway.png", "board");
}

} // namespace
