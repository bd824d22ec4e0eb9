// Engine core costs: tag lookup, and one headless frame of a busy scene.

#include "engine/actions/Actions.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

using namespace tw;

// Both benchmarks build their nodes ahead of the timed loop, so the loop measures only the tag
// lookup or the host's frame step.
static void BM_GetChildByTag100(benchmark::State& state) {
    Node* parent = Node::create();
    // Holds the parent through the timed loop; the release after the loop balances it.
    parent->retain();
    for (int i = 0; i < 100; ++i) parent->addChild(Node::create(), 0, i * 7);
    int tag = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parent->getChildByTag(tag));
        // Walks the tags 0, 7, ... 693 in the order they were added, then wraps (700 % 700 = 0),
        // so every lookup has a match and near and far children count equally.
        tag = (tag + 7) % 700;
    }
    parent->release();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_GetChildByTag100);

// 200 sprites of a 64x81 texture, 50 of them under running actions; update and draw per frame.
static void BM_HeadlessFrame200Sprites50Actions(benchmark::State& state) {
    setLogToStderr(false);
    HeadlessHost host(640, 960);
    Director::instance()->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedHeight);
    Image img;
    img.width = 64;
    img.height = 81;
    // Four bytes per pixel, alpha included, so the sprites are partly transparent.
    img.rgba.assign(64 * 81 * 4, 200);
    Texture2D* tex = Texture2D::createWithImage(img);
    Scene* scene = Scene::create();
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        // Ten columns by twenty rows: sprite 199 lands at (608, 914), and rows 46 apart overlap
        // the 81-high pictures.
        s->setPosition(32.f + (i % 10) * 64.f, 40.f + (i / 10) * 46.f);
        scene->addChild(s);
        if (i % 4 == 0)
            s->runAction(RepeatForever::create(Sequence::create(
                {RotateBy::create(0.5f, 90), ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.f)})));
    }
    Director::instance()->runWithScene(scene);
    for (auto _ : state) host.step(1);
}
BENCHMARK(BM_HeadlessFrame200Sprites50Actions)->Unit(benchmark::kMillisecond);
