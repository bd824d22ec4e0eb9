// One headless frame of a full game screen built from the UI widgets: a full-screen background,
// 64 tiles each with a face sprite, ten labels (bitmap font, character map, system font), a
// nine-slice panel, a bar progress display and an inverted clipping node dimming the screen
// around two holes. Target: under 4 ms per frame on the software renderer.

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tw;
namespace fs = std::filesystem;

namespace {

Image picture(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool round) {
    Image img = Image::filled(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(std::min(255, r + (x * 40) / w));
            p[1] = static_cast<uint8_t>(std::min(255, g + (y * 40) / h));
            p[2] = b;
            const int dx = 2 * x - w, dy = 2 * y - h;
            p[3] = round && dx * dx + dy * dy > w * h ? 0 : 255;
        }
    return img;
}

// A bitmap font of the ten digits (12 x 20 cells) and a character map of the same digits,
// written into a temporary folder for the run.
struct Fonts {
    fs::path dir;
    std::string fnt, digits;
    Fonts() {
        std::string tmpl = (fs::temp_directory_path() / "tw-bench-ui-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        Image page = picture(120, 20, 230, 200, 40, false);
        backends().images->savePng(page, (dir / "digits_0.png").string().c_str());
        std::ofstream f(dir / "digits.fnt");
        f << "info face=\"bench\" size=20\ncommon lineHeight=22 base=18 scaleW=120 scaleH=20 pages=1\n"
          << "page id=0 file=\"digits_0.png\"\nchars count=11\n";
        for (int i = 0; i < 10; ++i)
            f << "char id=" << 48 + i << " x=" << 12 * i
              << " y=0 width=12 height=20 xoffset=0 yoffset=1 xadvance=13 page=0\n";
        f << "char id=58 x=0 y=0 width=4 height=20 xoffset=0 yoffset=1 xadvance=5 page=0\n";
        fnt = (dir / "digits.fnt").string();
        digits = (dir / "digits_0.png").string();
    }
    ~Fonts() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct Screen {
    LabelBMFont* timer = nullptr;
    ProgressTimer* bar = nullptr;
};

// overlay: 0 none, 1 the guide's dimming in an inverted clipping node, 2 the same dimming layer
// without the clipping node (to tell the clip's cost from the fill's).
Screen buildScreen(Scene* scene, const Fonts& fonts, int overlay) {
    Screen out;
    Sprite* back =
        Sprite::createWithTexture(Texture2D::createWithImage(picture(640, 960, 20, 60, 90, false)));
    back->setPosition(320, 480);
    scene->addChild(back);

    // 8 x 8 tiles on a 64 x 81 grid, each with its fruit face from a shared sheet.
    Texture2D* tile = Texture2D::createWithImage(picture(64, 81, 200, 180, 150, true));
    Texture2D* faces = Texture2D::createWithImage(picture(192, 96, 40, 160, 60, true));
    Node* board = Node::create();
    scene->addChild(board);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            Sprite* t = Sprite::createWithTexture(tile);
            t->setPosition(64.f + 64 * col, 200.f + 81 * row);
            const int f = (row * 8 + col) % 8;
            Sprite* face = Sprite::createWithTexture(faces, Rect(48.f * (f % 4), 48.f * (f / 4), 48, 48));
            face->setPosition(32, 44);
            t->addChild(face, 0, 1);
            board->addChild(t, 0, 10 * (row + 1) + col + 1);
        }

    // The HUD's labels and bar, a dialog panel with its text.
    out.timer = LabelBMFont::create("60", fonts.fnt);
    out.timer->setPosition(100, 920);
    scene->addChild(out.timer);
    for (int i = 0; i < 3; ++i) {
        LabelBMFont* count = LabelBMFont::create("12", fonts.fnt);
        count->setPosition(200.f + 150 * i, 60);
        scene->addChild(count);
    }
    for (int i = 0; i < 3; ++i) {
        LabelAtlas* level =
            LabelAtlas::create(std::to_string(10 + i).append(":05"), fonts.digits, 12, 20, '0');
        level->setPosition(140.f + 180 * i, 20);
        scene->addChild(level);
    }
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(
        Texture2D::createWithImage(picture(60, 60, 240, 220, 180, false)), Rect(0, 0, 60, 60)));
    panel->setContentSize(Size(420, 160));
    panel->setPosition(320, 110);
    scene->addChild(panel);
    LabelTTF* guide =
        LabelTTF::create("点击两个相同的水果，如果它们之间可以用不超过两个拐角的线连起来，就可以消除它们。",
                         "", 20, Size(270, 0), TextHAlign::Left, TextVAlign::Center);
    guide->setColor(Color3B{128, 103, 50});
    guide->setPosition(210, 80);
    panel->addChild(guide);
    LabelTTF* title = LabelTTF::create("Level 12", "", 32);
    title->setPosition(320, 870);
    scene->addChild(title);
    LabelTTF* best = LabelTTF::create("Best 00:42", "", 24);
    best->setPosition(540, 870);
    scene->addChild(best);

    Sprite* barPicture =
        Sprite::createWithTexture(Texture2D::createWithImage(picture(300, 24, 90, 200, 60, false)));
    out.bar = ProgressTimer::create(barPicture);
    out.bar->setMidpoint(Point(0, 0));
    out.bar->setBarChangeRate(Point(1, 0));
    out.bar->setPercentage(100);
    out.bar->setPosition(380, 920);
    scene->addChild(out.bar);

    if (overlay == 2) scene->addChild(LayerColor::create(Color4B{10, 10, 10, 150}), 5);
    if (overlay == 1) {
        // The guide's dimming: an inverted clip around two tile-sized holes.
        Node* stencil = Node::create();
        for (int i = 0; i < 2; ++i) {
            Sprite* hole = Sprite::createWithTexture(tile);
            hole->setPosition(128.f + 192 * i, 443);
            stencil->addChild(hole, 0, i + 1);
        }
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(true);
        clip->addChild(LayerColor::create(Color4B{10, 10, 10, 150}), 0, 1);
        scene->addChild(clip, 5);
    }
    return out;
}

// state.range(0): the overlay (see buildScreen). state.range(1): 1 updates the timer label and
// the bar every frame, as the level clock does.
void BM_UiScreenFrame(benchmark::State& state) {
    setLogToStderr(false);
    {
        HeadlessHost host(640, 960);
        installTtfTextRasterizer();
        Director* d = Director::instance();
        d->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedHeight);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        Fonts fonts;
        Screen screen = buildScreen(scene, fonts, static_cast<int>(state.range(0)));
        const bool ticking = state.range(1) != 0;
        host.step();
        int frame = 0;
        for (auto _ : state) {
            if (ticking) {
                ++frame;
                screen.timer->setString(std::to_string(60 - (frame / 60) % 60));
                screen.bar->setPercentage(100.f - static_cast<float>(frame % 6000) / 60.f);
            }
            host.step();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        d->reset();
        uninstallTtfTextRasterizer();
        BMFontConfiguration::purgeCache();
    }
    setLogToStderr(true);
}
BENCHMARK(BM_UiScreenFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

// Re-rendering a wrapped system-font label (what a text change of the guide's box costs).
void BM_LabelTTFWrappedSetString(benchmark::State& state) {
    setLogToStderr(false);
    {
        HeadlessHost host(640, 960);
        installTtfTextRasterizer();
        LabelTTF* l = LabelTTF::create("", "", 20, Size(270, 0), TextHAlign::Left, TextVAlign::Center);
        l->retain();
        const std::string texts[2] = {
            "点击两个相同的水果，如果它们之间可以用不超过两个拐角的线连起来，就可以消除它们。",
            "Tap two tiles with the same fruit; if a path with at most two turns joins "
            "them, both are removed."};
        int i = 0;
        for (auto _ : state) l->setString(texts[i++ & 1]);
        l->release();
        uninstallTtfTextRasterizer();
    }
    setLogToStderr(true);
}
BENCHMARK(BM_LabelTTFWrappedSetString)->Unit(benchmark::kMicrosecond);

} // namespace
