// The window host on SDL's display-less "dummy" video driver: SDL events in, touches, back key,
// background calls and frames out.

#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Backends.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using tw::Director;
using tw::Point;

namespace {

// Takes touches from the dispatcher and writes each callback down as a letter, b, m, e or c, with
// its id and design position. Tests compare the whole sequence through phases() first and then
// look at single events.
class Recorder : public tw::Ref, public tw::TouchDelegate {
public:
    struct Event {
        char phase;
        int id;
        Point at;
    };
    bool init() { return true; }
    // Returning true claims the touch, which is what lets its later moves, end or cancel arrive
    // here too.
    bool onTouchBegan(tw::Touch* t) override {
        events.push_back({'b', t->getID(), t->getLocation()});
        return true;
    }
    void onTouchMoved(tw::Touch* t) override { events.push_back({'m', t->getID(), t->getLocation()}); }
    void onTouchEnded(tw::Touch* t) override { events.push_back({'e', t->getID(), t->getLocation()}); }
    void onTouchCancelled(tw::Touch* t) override { events.push_back({'c', t->getID(), t->getLocation()}); }
    tw::Ref* touchOwner() override { return this; }
    std::string phases() const {
        std::string s;
        for (auto& e : events) s += e.phase;
        return s;
    }
    std::vector<Event> events;
};

class RecordingApp : public tw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        calls += 'B';
        Director::instance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls += 'F';
        Director::instance()->startAnimation();
    }
    std::string calls;
};

// Counts back key presses, so that a repeated or foreign key shows up as a wrong number.
class BackLayer : public tw::Layer {
public:
    static BackLayer* create() { return tw::createWith<BackLayer>(); }
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver needs no display. TW_TEST_VIDEO_DRIVER=x11 (under xvfb-run) runs the
        // same tests on a real window and, where there is one, a GPU renderer.
        const char* driver = std::getenv("TW_TEST_VIDEO_DRIVER");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver && *driver ? driver : "dummy",
                                SDL_HINT_OVERRIDE);
        tw::WindowOptions o;
        o.width = 320;
        o.height = 480;
        o.fitToDisplay = false;
        o.vsync = false;
        ASSERT_TRUE(host.open(o));
        Director* d = Director::instance();
        d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
        rec = tw::createWith<Recorder>();
        d->getTouchDispatcher()->addTargetedDelegate(rec.get(), 0, true);
        windowId = SDL_GetWindowID(host.window());
    }
    void TearDown() override {
        Director::instance()->reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId, e.motion.which = which, e.motion.x = x, e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = windowId, e.button.which = which, e.button.button = button, e.button.x = x,
            e.button.y = y;
        }
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y, e.tfinger.windowID = windowId;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        push(e);
    }
    void key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        push(e);
    }
    void simple(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }

    tw::SdlWindowHost host;
    tw::RefPtr<Recorder> rec;
    Uint32 windowId = 0;
};

} // namespace

TEST_F(WindowTest, OpensAndInstallsItsBackends) {
    EXPECT_EQ(tw::backends().render, host.renderBackend());
    EXPECT_EQ(tw::backends().images, host.imageCodec());
    EXPECT_EQ(Director::instance()->getFrameSize(), tw::Size(320, 480));
    EXPECT_EQ(Director::instance()->getVisibleSize(), tw::Size(640, 960));
}

TEST_F(WindowTest, MouseBecomesTouchZeroInDesignPoints) {
    // The window is half the design size: window (50, 100) is design (100, 960 - 200).
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    // Window (60, 110) becomes (120, 960 - 220) = (120, 740), and the release at (70, 120) becomes
    // (140, 720).
    mouse(SDL_MOUSEMOTION, 60, 110);
    mouse(SDL_MOUSEBUTTONUP, 70, 120);
    mouse(SDL_MOUSEMOTION, 80, 130); // no button held: not a touch
    host.pumpEvents();
    // Fatal, because the lines below index into the events and need exactly three of them.
    ASSERT_EQ(rec->phases(), "bme");
    EXPECT_EQ(rec->events[0].at, Point(100, 760));
    EXPECT_EQ(rec->events[1].at, Point(120, 740));
    EXPECT_EQ(rec->events[2].at, Point(140, 720));
    for (auto& e : rec->events) EXPECT_EQ(e.id, 0);

    // Mouse events made up from fingers and other buttons are not touches.
    rec->events.clear();
    // SDL can produce mouse events from a finger and marks them with this id. Accepting them would
    // report the same finger twice, once as a finger and once as touch 0.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT);
    host.pumpEvents();
    EXPECT_EQ(rec->phases(), "");
}

// One finger plays: a second one put down meanwhile (or the mouse) is ignored, never a second tap.
TEST_F(WindowTest, TheFirstFingerIsTheTouchAndASecondOneIsIgnored) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
    finger(SDL_FINGERMOTION, 91, 0.2f, 0.8f);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    finger(SDL_FINGERMOTION, 77, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 91, 0.2f, 0.8f);
    finger(SDL_FINGERMOTION, 5, 0.2f, 0.8f); // a finger never put down
    finger(SDL_FINGERDOWN, 12, 0.0f, 0.0f);  // once the first is up, the next finger plays
    host.pumpEvents();
    ASSERT_EQ(rec->phases(), "bmeb");
    EXPECT_EQ(rec->events[0].id, 1);
    EXPECT_TRUE(rec->events[0].at.fuzzyEquals({320, 720}, 1e-3f));
    EXPECT_TRUE(rec->events[1].at.fuzzyEquals({128, 768}, 1e-3f));
    EXPECT_EQ(rec->events[2].id, 1);
    EXPECT_EQ(rec->events[3].id, 1);
    EXPECT_TRUE(rec->events[3].at.fuzzyEquals({0, 960}, 1e-3f));
}

TEST_F(WindowTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    tw::Scene* scene = tw::Scene::create();
    Director::instance()->runWithScene(scene);
    BackLayer* layer = BackLayer::create();
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    key(SDLK_ESCAPE);
    key(SDLK_AC_BACK);
    key(SDLK_ESCAPE, 1); // auto-repeat is not another press
    key(SDLK_a);
    host.pumpEvents();
    EXPECT_EQ(layer->presses, 2);
}

TEST_F(WindowTest, MinimiseAndMobileEventsSendTheApplicationToTheBackgroundOnce) {
    // Nothing passes this object to the host. Constructing it is enough for the background and
    // foreground calls to find it.
    RecordingApp app;
    mouse(SDL_MOUSEBUTTONDOWN, 50, 100); // a touch in progress is cancelled on the way out
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    simple(SDL_APP_WILLENTERBACKGROUND); // already there
    mouse(SDL_MOUSEBUTTONUP, 50, 100);   // the cancelled touch's end does not arrive
    // The four events are handled in order within one pump. The first change of state cancels the
    // touch and calls the application; the second request finds it in the background already and
    // adds no further B.
    host.pumpEvents();
    EXPECT_EQ(app.calls, "B");
    EXPECT_TRUE(host.isInBackground());
    EXPECT_EQ(rec->phases(), "bc");

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    simple(SDL_APP_DIDENTERFOREGROUND); // already back
    host.pumpEvents();
    EXPECT_EQ(app.calls, "BF");

    // The mobile pair alone must make a full round trip too. The restore that follows arrives in
    // the foreground and so adds no third F.
    simple(SDL_APP_WILLENTERBACKGROUND);
    simple(SDL_APP_DIDENTERFOREGROUND);
    windowEvent(SDL_WINDOWEVENT_RESTORED); // a restore without a minimise (un-maximise)
    host.pumpEvents();
    EXPECT_EQ(app.calls, "BFBF");
    EXPECT_FALSE(host.isInBackground());
}

TEST_F(WindowTest, RunDrawsFramesUntilTheLimitTheDirectorOrTheWindowEndsIt) {
    Director* d = Director::instance();
    d->setClearColor({0, 0, 0, 255});
    tw::Scene* scene = tw::Scene::create();
    d->runWithScene(scene);
    scene->addChild(tw::LayerColor::create({0, 255, 0, 255}, 320, 960));
    host.setCaptureFrames(true);
    d->setAnimationInterval(1.0 / 240); // keep the test quick
    EXPECT_EQ(host.run(5), 5);
    EXPECT_EQ(d->getTotalFrames(), 5u);
    EXPECT_EQ(host.renderBackend()->framesFinished(), 5);

    tw::Image img;
    ASSERT_TRUE(host.renderBackend()->readPixels(img));
    ASSERT_EQ(img.width, 320);
    EXPECT_EQ(img.pixel(10, 10)[1], 255) << "left half green";
    EXPECT_EQ(img.pixel(300, 10)[1], 0) << "right half clear";

    d->end();
    EXPECT_EQ(host.run(100), 0);
    d->reset();

    simple(SDL_QUIT);
    EXPECT_EQ(host.run(100), 0);
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(WindowTest, ResizingUpdatesTheFrameSize) {
    SDL_SetWindowSize(host.window(), 400, 480);
    host.pumpEvents();
    Director* d = Director::instance();
    EXPECT_EQ(d->getFrameSize(), tw::Size(400, 480));
    EXPECT_EQ(d->getVisibleSize(), tw::Size(800, 960));
    // Touches follow the new shape.
    mouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    host.pumpEvents();
    ASSERT_EQ(rec->phases(), "b");
    EXPECT_EQ(rec->events[0].at, Point(800, 480));
}

// A window taller than 2:3 under the game's policy: the width fits, the 640 x 960 area is centred,
// and mouse and fingers land on the design points drawn under them, also below y = 0.
TEST_F(WindowTest, ATallWindowMapsTouchesOntoTheCentredDesignArea) {
    Director* d = Director::instance();
    d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::Expand);
    SDL_SetWindowSize(host.window(), 320, 640);
    host.pumpEvents();
    EXPECT_EQ(d->getFrameSize(), tw::Size(320, 640));
    EXPECT_EQ(d->getVisibleSize(), tw::Size(640, 1280));
    EXPECT_EQ(d->getVisibleOrigin(), Point(0, -160));
    mouse(SDL_MOUSEBUTTONDOWN, 160, 320);  // the window's centre is the design area's
    mouse(SDL_MOUSEBUTTONUP, 10, 630);     // near the bottom, below the design area
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.0f); // the top edge, above it
    host.pumpEvents();
    ASSERT_EQ(rec->phases(), "beb");
    EXPECT_EQ(rec->events[0].at, Point(320, 480));
    EXPECT_EQ(rec->events[1].at, Point(20, -140));
    EXPECT_TRUE(rec->events[2].at.fuzzyEquals({320, 1120}, 1e-3f));
}

// The window's renderer (a GPU one when there is a display) and the off-screen software one
// draw the same scene alike: upright, mirrored, turned, tinted, faded and additive sprites.
TEST_F(WindowTest, WindowAndOffscreenBackendsDrawTheSameFrame) {
    auto buildScene = [] {
        tw::Image img;
        img.width = 16;
        img.height = 16;
        img.rgba.resize(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = x < 8 ? 250 : 30, p[1] = y < 8 ? 220 : 40, p[2] = 90, p[3] = (x + y) % 7 ? 255 : 0;
            }
        tw::Texture2D* tex = tw::Texture2D::createWithImage(img, false);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(tw::LayerColor::create({40, 90, 160, 255}, 640, 480));
        struct Place {
            float x, y, scale, rot;
            bool flip;
            tw::Color3B tint;
            uint8_t opacity;
            bool add;
        };
        const Place places[] = {{160, 720, 10, 0, false, {255, 255, 255}, 255, false},
                                {480, 720, 10, 0, true, {255, 128, 0}, 255, false},
                                {160, 240, 8, 30, false, {255, 255, 255}, 255, false},
                                {480, 240, 10, 0, false, {255, 255, 255}, 128, false},
                                {480, 400, 6, 0, false, {255, 255, 255}, 200, true}};
        for (const Place& p : places) {
            tw::Sprite* s = tw::Sprite::createWithTexture(tex);
            s->setPosition(p.x, p.y);
            s->setScale(p.scale);
            s->setRotation(p.rot);
            s->setFlipX(p.flip);
            s->setColor(p.tint);
            s->setOpacity(p.opacity);
            if (p.add) s->setBlendMode(tw::BlendMode::Additive);
            scene->addChild(s);
        }
        return scene;
    };
    Director* d = Director::instance();
    d->setClearColor({0, 0, 0, 255});

    host.setCaptureFrames(true);
    d->runWithScene(buildScene());
    d->drawScene();
    tw::Image window;
    ASSERT_TRUE(host.renderBackend()->readPixels(window));
    d->reset();

    auto offscreen = tw::SdlRenderBackend::createOffscreen(window.width, window.height);
    ASSERT_TRUE(offscreen);
    tw::backends().render = offscreen.get();
    d->runWithScene(buildScene());
    d->drawScene();
    tw::Image soft;
    ASSERT_TRUE(offscreen->readPixels(soft));
    d->reset();
    tw::backends().render = host.renderBackend();

    ASSERT_EQ(window.width, soft.width);
    ASSERT_EQ(window.height, soft.height);
    // Edges of the turned sprite may land a pixel apart; everything else must match closely.
    long off = 0;
    for (std::size_t i = 0; i < window.rgba.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(window.rgba[i + k] - soft.rgba[i + k]));
        off += worst > 6;
    }
    EXPECT_LT(off, static_cast<long>(window.rgba.size() / 4 / 100)) << "more than 1% of the pixels differ";
}

namespace {

// A window asked for larger than the display (also by --size) opens at the largest size that fits,
// with the same aspect, and says so once.
TEST(WindowFitTest, AWindowLargerThanTheDisplayIsFittedKeepingItsAspect) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::vector<std::string> log;
    tw::setLogToStderr(false);
    tw::setLogSink([&log](const std::string& l) { log.push_back(l); });
    {
        tw::SdlWindowHost host;
        tw::WindowOptions o;
        o.width = 4000;
        o.height = 6000;
        o.vsync = false;
        ASSERT_TRUE(host.open(o));
        SDL_Rect usable;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        int w = 0, h = 0;
        SDL_GetWindowSize(host.window(), &w, &h);
        EXPECT_LE(w, usable.w);
        EXPECT_LE(h, usable.h);
        EXPECT_NEAR(double(w) / h, 4000.0 / 6000.0, 0.01);
        int said = 0;
        for (const std::string& l : log) said += l.find("4000x6000 does not fit") != std::string::npos;
        EXPECT_EQ(said, 1);
        Director::instance()->reset();
    }
    tw::setLogSink({});
    tw::setLogToStderr(true);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

} // namespace
