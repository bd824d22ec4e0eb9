// One headless frame (software renderer into memory): a full-screen picture and 200 small
// sprites, upright (the rectangle path) or turned (the triangle path), and the read-back.

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

using namespace tw;

namespace {

// Measures the software renderer through a headless host: stepping a scene of one background and
// 200 sprites, and copying a finished frame into an image. The picture helper builds both textures
// in memory, so no image file is needed. Each benchmark steps the host once before timing and
// keeps logging off while it runs.
Image gradient(int w, int h, bool holes) {
    Image img = Image::filled(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 128;
            // Round sprites: transparent corners, as tile pictures have.
            int dx = 2 * x - w, dy = 2 * y - h;
            // Doubled offsets from the centre keep the test in integers. For 64x64 the corner
            // gives 4096 + 4096 = 8192 > 4096, so alpha is 0, while the centre gives 0 and stays
            // opaque.
            p[3] = holes && dx * dx + dy * dy > w * h ? 0 : 255;
        }
    return img;
}

// state.range(0): 0 upright sprites, 1 turned sprites; range(1) x range(2) the screen, on which the
// 640x960 design (and its pictures) is drawn scaled to fit the width.
void BM_HeadlessFrameBackgroundAnd200Sprites(benchmark::State& state) {
    setLogToStderr(false);
    const bool turned = state.range(0) != 0;
    HeadlessHost host(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    Director* d = Director::instance();
    d->setDesignResolutionSize(640, 960, ResolutionPolicy::Expand);
    Scene* scene = Scene::create();
    d->runWithScene(scene);

    Texture2D* bg = Texture2D::createWithImage(gradient(640, 960, false));
    Texture2D* tile = Texture2D::createWithImage(gradient(64, 64, true));
    Sprite* back = Sprite::createWithTexture(bg);
    back->setPosition(320, 480);
    scene->addChild(back);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        s->setPosition(static_cast<float>(next() % 640), static_cast<float>(next() % 960));
        if (turned) s->setRotation(static_cast<float>(next() % 360));
        scene->addChild(s);
    }
    host.step();
    // One sprite steps to and fro, so that every frame is drawn (an unchanged one is shown again).
    Sprite* nudged = static_cast<Sprite*>(scene->getChildren().back());
    float dx = 1;
    for (auto _ : state) {
        nudged->setPosition(nudged->getPosition().x + dx, nudged->getPosition().y);
        dx = -dx;
        host.step();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    setLogToStderr(true);
}
BENCHMARK(BM_HeadlessFrameBackgroundAnd200Sprites)
    ->Args({0, 640, 960})
    ->Args({1, 640, 960})
    ->Args({0, 1080, 2340})
    ->Args({0, 1440, 3200})
    ->Args({1, 1440, 3200})
    ->ArgNames({"turned", "w", "h"})
    ->Unit(benchmark::kMillisecond);

// Reading a 640x960 frame back as RGBA (every screenshot pays this).
void BM_HeadlessReadBack(benchmark::State& state) {
    setLogToStderr(false);
    HeadlessHost host(640, 960);
    Director::instance()->runWithScene(Scene::create());
    host.step();
    Image img;
    for (auto _ : state) {
        host.lastFrame(img);
        benchmark::DoNotOptimize(img.rgba.data());
    }
    setLogToStderr(true);
}
BENCHMARK(BM_HeadlessReadBack)->Unit(benchmark::kMillisecond);

} // namespace
