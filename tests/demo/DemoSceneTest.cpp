#include "support/HeadlessFixture.h"

#include "demo/DemoScene.h"
#include "demo/GalleryScene.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

#include "engine/director/Director.h"
#include <cstdlib>

using namespace tw;

using DemoSceneTest = HeadlessTest;

// The demo scene after one second of frames, against a stored picture (small differences allowed).
TEST_F(DemoSceneTest, MatchesStoredScreenshotAndFollowsATouch) {
    DemoScene* demo = DemoScene::create();
    ASSERT_NE(demo, nullptr);
    Director::instance()->runWithScene(demo);
    step(60);
    expectGolden("demo/demo_frame60.png", "frame60", 1, {24, 0.005});

    tap(Point(120, 300));
    step(40);
    EXPECT_TRUE(demo->getCursor()->getPosition().fuzzyEquals(Point(120, 300), 0.5f));

    tap(Point(560, 40)); // the gallery link
    step(1);
    EXPECT_NE(dynamic_cast<GalleryScene*>(Director::instance()->getRunningScene()), nullptr);
}
