// The headless host: design resolution to pixels, the manual clock and frame steps, injected
// touches and back key, screenshots, and a clean state after it goes.

#include "support/HeadlessFixture.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Touch.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using tw::Director;
using tw::HeadlessHost;
using tw::Point;

namespace {

// Records every touch it gets, with the frame it arrived in.
class TouchRecorder : public tw::Ref, public tw::TouchDelegate {
public:
    struct Event {
        char phase; // b, m, e, c
        int id;
        Point at;
        uint64_t frame;
    };
    bool init() { return true; }
    bool onTouchBegan(tw::Touch* t) override {
        record('b', t);
        return true;
    }
    void onTouchMoved(tw::Touch* t) override { record('m', t); }
    void onTouchEnded(tw::Touch* t) override { record('e', t); }
    void onTouchCancelled(tw::Touch* t) override { record('c', t); }
    tw::Ref* touchOwner() override { return this; }
    std::string phases() const {
        std::string s;
        for (auto& e : events) s += e.phase;
        return s;
    }
    std::vector<Event> events;

private:
    void record(char phase, tw::Touch* t) {
        events.push_back({phase, t->getID(), t->getLocation(), Director::instance()->getTotalFrames()});
    }
};

/// Notes where the last touch began.
class TouchCatcher : public tw::Layer {
public:
    bool onTouchBegan(tw::Touch* t) override {
        where = t->getLocation();
        return true;
    }
    tw::Point where{-1, -1};
};

class BackKeyLayer : public tw::Layer {
public:
    static BackKeyLayer* create() { return tw::createWith<BackKeyLayer>(); }
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

} // namespace

// Window pixels and design points at several screen shapes, under the fixed-height policy and the
// game's expanding one, checked through the director's conversions, through where a coloured layer
// and a full-screen one land, and through a tap given in window pixels.
TEST(HeadlessHostSizes, DesignAreaMapsOntoPixels) {
    struct Case {
        int w, h;
        tw::ResolutionPolicy policy;
        tw::Size visible;
        float originY;
    };
    using P = tw::ResolutionPolicy;
    const Case cases[] = {
        {640, 960, P::FixedHeight, {640, 960}, 0},
        {1080, 1920, P::FixedHeight, {540, 960}, 0},
        {768, 1024, P::FixedHeight, {720, 960}, 0},
        {750, 1334, P::FixedHeight, {540, 960}, 0},
        {1200, 960, P::FixedHeight, {1200, 960}, 0},
        {640, 960, P::Expand, {640, 960}, 0},
        {1200, 960, P::Expand, {1200, 960}, 0},
        {1536, 2048, P::Expand, {720, 960}, 0},
        {1080, 1920, P::Expand, {640, 1137.7778f}, -88.8889f},
        {720, 1280, P::Expand, {640, 1137.7778f}, -88.8889f},
        {1080, 2340, P::Expand, {640, 1386.6667f}, -213.3333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.policy == P::Expand ? " expand" : ""));
        HeadlessHost host(c.w, c.h);
        ASSERT_TRUE(host.ok());
        Director* d = Director::instance();
        d->setDesignResolutionSize(640, 960, c.policy);
        EXPECT_EQ(d->getFrameSize(), tw::Size(c.w, c.h));
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_NEAR(d->getVisibleOrigin().x, 0, 1e-6);
        EXPECT_NEAR(d->getVisibleOrigin().y, c.originY, 1e-3);
        // The design area: the visible area, or its centred 960-point band on a taller screen.
        const tw::Rect area = d->getDesignArea();
        EXPECT_NEAR(area.origin.y, 0, 1e-3);
        EXPECT_NEAR(area.size.height, 960, 1e-3);
        EXPECT_EQ(area.size.width, c.visible.width);

        const float s = static_cast<float>(c.h) / c.visible.height; // pixels per design point
        const float top = c.originY + c.visible.height;
        EXPECT_TRUE(d->convertToDesign(0, 0).fuzzyEquals({0, top}, 1e-3f));
        EXPECT_TRUE(d->convertToDesign(c.w, c.h).fuzzyEquals({c.w / s, c.originY}, 1e-3f));
        EXPECT_TRUE(d->convertToDesign(c.w / 2.f, c.h / 2.f).fuzzyEquals({c.w / 2.f / s, 480}, 1e-2f));
        for (tw::Point p : {tw::Point(0, 0), tw::Point(123.5f, 777.25f), tw::Point(c.w / s, c.originY)})
            EXPECT_TRUE(
                d->convertToDesign(d->convertToPixels(p).x, d->convertToPixels(p).y).fuzzyEquals(p, 1e-2f));

        // A red layer at design (100, 200) of 200 x 100 points, over a blue one covering the screen.
        d->setClearColor({0, 0, 0, 255});
        tw::Scene* scene = tw::Scene::create();
        d->runWithScene(scene);
        scene->addChild(tw::LayerColor::create({0, 0, 255, 255}));
        tw::LayerColor* layer = tw::LayerColor::create({255, 0, 0, 255}, 200, 100);
        layer->setPosition(100, 200);
        scene->addChild(layer);
        host.step();
        tw::Image img;
        ASSERT_TRUE(host.lastFrame(img));
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        auto at = [&](float dx, float dy) {
            // The pixel whose centre shows design point (dx, dy).
            int px = static_cast<int>(std::floor(dx * s));
            int py = static_cast<int>(std::floor(c.h - (dy - c.originY) * s));
            return img.pixel(px, py);
        };
        auto red = [&](float dx, float dy) { return at(dx, dy)[0] == 255; };
        EXPECT_TRUE(red(101, 201));
        EXPECT_TRUE(red(299, 299));
        EXPECT_TRUE(red(200, 250));
        EXPECT_FALSE(red(99, 250));
        EXPECT_FALSE(red(301, 250));
        EXPECT_FALSE(red(200, 199));
        EXPECT_FALSE(red(200, 301));
        // The full-screen layer reaches every corner pixel, beyond the design area on a tall screen.
        for (auto [px, py] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}})
            EXPECT_EQ(img.pixel(px, py)[2], 255) << px << "," << py;

        // A tap at a window pixel arrives at the design point that the pixel shows.
        tw::RefPtr<TouchCatcher> catcher(tw::createWith<TouchCatcher>());
        d->getTouchDispatcher()->addTargetedDelegate(catcher.get(), 0, true);
        host.step();
        host.tapAtPixel(tw::Point(c.w / 4.f, c.h - 1.f), 0);
        EXPECT_TRUE(catcher->where.fuzzyEquals({c.w / 4.f / s, c.originY + 1.f / s}, 1e-2f));
        d->getTouchDispatcher()->removeDelegate(catcher.get());
        host.step();
    }
}

TEST(HeadlessHostLifetime, LeavesNothingBehind) {
    std::string dir = (std::filesystem::temp_directory_path() / "tw-headless-lifetime").string();
    std::filesystem::create_directories(dir);
    std::string png = dir + "/t.png";
    {
        HeadlessHost host(64, 64);
        EXPECT_EQ(tw::backends().render, host.renderBackend());
        EXPECT_EQ(tw::backends().images, host.imageCodec());
        EXPECT_TRUE(tw::clock::isManual());
        tw::Image img;
        img.width = img.height = 2;
        img.rgba.assign(16, 255);
        ASSERT_TRUE(host.imageCodec()->savePng(img, png.c_str()));
        ASSERT_TRUE(tw::TextureCache::instance().addImage(png));
        Director::instance()->runWithScene(tw::Scene::create());
        host.step(3);
        EXPECT_EQ(host.renderBackend()->textureCount(), 1u);
    }
    EXPECT_EQ(tw::backends().render, nullptr);
    EXPECT_EQ(tw::backends().images, nullptr);
    EXPECT_FALSE(tw::clock::isManual());
    EXPECT_EQ(Director::instance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::instance()->getTotalFrames(), 0u);
    EXPECT_EQ(tw::TextureCache::instance().count(), 0u) << "cached textures of a gone backend";
    std::filesystem::remove_all(dir);
}

TEST_F(HeadlessTest, ClockAdvancesOneIntervalPerFrame) {
    EXPECT_DOUBLE_EQ(host().time(), HeadlessHost::kDefaultStartTime);
    EXPECT_EQ(tw::clock::seconds(), static_cast<int64_t>(HeadlessHost::kDefaultStartTime));
    // Whole seconds tick over exactly every 60 frames, for minutes on end (rules count them).
    const auto start = static_cast<int64_t>(HeadlessHost::kDefaultStartTime);
    for (int f = 1; f <= 600; ++f) {
        step();
        ASSERT_EQ(tw::clock::seconds(), start + f / 60) << "frame " << f;
    }
    EXPECT_NEAR(host().time(), HeadlessHost::kDefaultStartTime + 10.0, 1e-6);
    EXPECT_EQ(Director::instance()->getTotalFrames(), 600u);

    host().setTime(100.25);
    stepSeconds(0.5);
    EXPECT_EQ(Director::instance()->getTotalFrames(), 630u) << "0.5 s is 30 frames";
    EXPECT_NEAR(host().time(), 100.75, 1e-6);

    // A clock set from outside the host is counted on from.
    tw::clock::setManual(5000);
    step(30);
    EXPECT_NEAR(host().time(), 5000.5, 1e-9);

    // While the loop is stopped frames do not run, but the clock still moves with the steps.
    Director::instance()->stopAnimation();
    step(10);
    EXPECT_EQ(Director::instance()->getTotalFrames(), 660u);
    EXPECT_NEAR(host().time(), 5000.5 + 10 / 60.0, 1e-6);
    Director::instance()->startAnimation();
}

TEST_F(HeadlessTest, InjectedTouchesArriveInDesignPointsOnTheDocumentedFrames) {
    tw::RefPtr<TouchRecorder> rec(tw::createWith<TouchRecorder>());
    Director::instance()->getTouchDispatcher()->addTargetedDelegate(rec.get(), 0, true);
    step();

    // A tap: down now, up one frame later, nothing stepped after the up.
    uint64_t f0 = Director::instance()->getTotalFrames();
    tap({100, 700});
    ASSERT_EQ(rec->phases(), "be");
    EXPECT_EQ(rec->events[0].frame, f0);
    EXPECT_EQ(rec->events[1].frame, f0 + 1);
    for (auto& e : rec->events) {
        EXPECT_EQ(e.at, Point(100, 700));
        EXPECT_EQ(e.id, 0);
    }

    // holdFrames 0: both in the same frame; 3: three frames apart.
    rec->events.clear();
    tap({5, 6}, 0);
    tap({7, 8}, 3);
    ASSERT_EQ(rec->phases(), "bebe");
    EXPECT_EQ(rec->events[0].frame, rec->events[1].frame);
    EXPECT_EQ(rec->events[3].frame - rec->events[2].frame, 3u);

    // A drag moves in even steps, one frame each, and ends where it was going.
    rec->events.clear();
    host().drag({0, 0}, {40, 80}, 4);
    ASSERT_EQ(rec->phases(), "bmmmme");
    EXPECT_EQ(rec->events[1].at, Point(10, 20));
    EXPECT_EQ(rec->events[4].at, Point(40, 80));
    EXPECT_EQ(rec->events[5].at, Point(40, 80));

    // Two touches at once keep their ids apart.
    rec->events.clear();
    host().touchBegan({1, 1}, 0);
    host().touchBegan({2, 2}, 1);
    host().touchMoved({3, 3}, 1);
    host().touchCancelled({3, 3}, 1);
    host().touchEnded({1, 1}, 0);
    ASSERT_EQ(rec->phases(), "bbmce");
    EXPECT_EQ(rec->events[2].id, 1);
    EXPECT_EQ(rec->events[4].id, 0);
    Director::instance()->getTouchDispatcher()->removeDelegate(rec.get());
}

TEST_F(HeadlessTest, BackKeyReachesLayersThatAskedForIt) {
    BackKeyLayer* asked = BackKeyLayer::create();
    BackKeyLayer* notAsked = BackKeyLayer::create();
    asked->setKeypadEnabled(true);
    addToScene(asked);
    addToScene(notAsked);
    backKey();
    EXPECT_EQ(asked->presses, 1);
    EXPECT_EQ(notAsked->presses, 0);
    asked->retain();
    asked->removeFromParent();
    backKey();
    EXPECT_EQ(asked->presses, 1) << "off the stage, no back key";
    asked->release();
}

TEST_F(HeadlessTest, ScreenshotIsThePngOfTheLastFrame) {
    std::vector<std::string> lines;
    auto old = tw::setLogSink([&](const std::string& l) { lines.push_back(l); });
    tw::setLogToStderr(false);
    std::string early = writableDir() + "early.png";
    EXPECT_FALSE(host().saveScreenshot(early)) << "no frame drawn yet";
    EXPECT_FALSE(std::filesystem::exists(early));
    EXPECT_EQ(lines.size(), 1u);
    tw::setLogToStderr(true);
    tw::setLogSink(old);

    Director::instance()->setClearColor({10, 20, 30, 255});
    tw::LayerColor* layer = tw::LayerColor::create({250, 200, 0, 255}, 320, 480);
    addToScene(layer);
    step(2);
    std::string path = screenshot();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.find("HeadlessTest.ScreenshotIsThePngOfTheLastFrame.png"), std::string::npos);

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    tw::Image fromFile, frame;
    ASSERT_TRUE(host().imageCodec()->decode(bytes.data(), bytes.size(), fromFile));
    ASSERT_TRUE(host().lastFrame(frame));
    EXPECT_EQ(fromFile.width, 640);
    EXPECT_EQ(fromFile.height, 960);
    EXPECT_TRUE(fromFile.rgba == frame.rgba);
    // The layer fills the lower-left quarter (design y up, pixel y down).
    const uint8_t* inside = frame.pixel(100, 900);
    const uint8_t* outside = frame.pixel(500, 100);
    EXPECT_EQ(std::vector<int>(inside, inside + 4), (std::vector<int>{250, 200, 0, 255}));
    EXPECT_EQ(std::vector<int>(outside, outside + 4), (std::vector<int>{10, 20, 30, 255}));
}

TEST_F(HeadlessTest, FixtureGivesEachTestItsOwnWritableDirectory) {
    static std::string previous;
    EXPECT_EQ(tw::FileUtils::instance().getWritablePath(), writableDir());
    EXPECT_TRUE(std::filesystem::is_directory(writableDir()));
    EXPECT_NE(writableDir(), previous);
    previous = writableDir();
    EXPECT_EQ(tw::FileUtils::instance().getResourceRoot(), std::string(TW_RES_DIR) + "/");
}
