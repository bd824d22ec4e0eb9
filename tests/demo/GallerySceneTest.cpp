#include "support/HeadlessFixture.h"

#include "data/Data.h"
#include "demo/GalleryScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"

using namespace tw;

// The gallery builds every widget from the generated resources without one error line, and draws
// the clipping holes (undimmed fruit) between dimmed ones.
using GallerySceneTest = HeadlessTest;

TEST_F(GallerySceneTest, EveryWidgetLoadsAndTheHolesShowThrough) {
    Data::installDescrambler();
    std::vector<std::string> errors;
    setLogSink([&](const std::string& l) {
        if (l.find("rror") != std::string::npos) errors.push_back(l);
    });
    GalleryScene* g = GalleryScene::create();
    ASSERT_NE(g, nullptr);
    Director::instance()->runWithScene(g);
    host().step(30);
    setLogSink({});
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(screenshot().empty());

    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    // Row of fruit at design y = 150 (window row 960 - 150); hole at slot 1, dimmed slot 2.
    auto lum = [&](float x) {
        const uint8_t* p = frame.pixel(static_cast<int>(x), 960 - 150);
        return p[0] + p[1] + p[2];
    };
    float cx = 320;
    EXPECT_GT(lum(cx - 200 + 80), lum(cx - 200 + 160))
        << "the hole is brighter than the dimmed fruit next to it";
}
