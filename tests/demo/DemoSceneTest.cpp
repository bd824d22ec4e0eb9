#include "support/HeadlessFixture.h"

#include "demo/DemoScene.h"
#include "demo/GalleryScene.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

#include <cstdlib>

using namespace tw;

using DemoSceneTest = HeadlessTest;

// The demo scene after one second of frames, against a stored picture (small differences allowed).
TEST_F(DemoSceneTest, MatchesStoredScreenshotAndFollowsATouch) {
    DemoScene* demo = DemoScene::create();
    ASSERT_NE(demo, nullptr);
    Director::instance()->runWithScene(demo);
    step(60);
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    std::string shot = screenshot("frame60");

    const std::string golden = std::string(TW_TEST_DATA_DIR) + "/demo/demo_frame60.png";
    std::vector<uint8_t> bytes = FileUtils::instance().getData(golden, ReadMode::Raw);
    ASSERT_FALSE(bytes.empty()) << "missing " << golden << " (a fresh one is at " << shot << ")";
    Image ref;
    ASSERT_TRUE(backends().images->decode(bytes.data(), bytes.size(), ref));
    ASSERT_EQ(ref.width, frame.width);
    ASSERT_EQ(ref.height, frame.height);
    std::size_t off = 0;
    for (std::size_t i = 0; i < ref.rgba.size(); ++i)
        if (std::abs(int(ref.rgba[i]) - int(frame.rgba[i])) > 24) ++off;
    EXPECT_LT(off, ref.rgba.size() / 200) << "compare " << shot << " with " << golden;

    tap(Point(120, 300));
    step(40);
    EXPECT_TRUE(demo->getCursor()->getPosition().fuzzyEquals(Point(120, 300), 0.5f));

    tap(Point(560, 40)); // the gallery link
    step(1);
    EXPECT_NE(dynamic_cast<GalleryScene*>(Director::instance()->getRunningScene()), nullptr);
}
