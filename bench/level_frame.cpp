// CPU time of one headless frame at the busiest moment of a level: a full board of 64 tiles (tile
// picture plus fruit face each), a link path being drawn by the lightning layer, a bomb effect
// playing, and the HUD with its clock ticking, all from the generated resources. The board is made
// of plain sprites laid out on the game's grid, so the figure covers drawing and the per-frame work
// of the level-loop layers, not the board's link search.
//
// The resources are looked up in the build's "res" folder beside the bench folder of this program.

#include "play/GameEffectsLayer.h"
#include "play/GameUILayer.h"
#include "play/LightingLayer.h"

#include "board/Grid.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/StrExt.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using tw::Point;

namespace {

fs::path resourceDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path res = exe.parent_path().parent_path() / "res";
        if (fs::exists(res / "action1.plist")) return res;
    }
    return fs::current_path() / "res";
}

constexpr const char* kLevelDoc =
    R"({"link":{"content":{},"info":{"contentID":[1,2],)"
    R"("2":{"type":2,"time":120,"startime1":20,"startime2":40,"startime3":70}}}})";

/// The process state one run needs: resources, a writable folder, the level data.
struct World {
    fs::path writable;
    bool ok = false;
    World() {
        tw::setLogToStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "tw-bench-level-XXXXXX").string();
        if (mkdtemp(tmpl.data())) writable = tmpl;
        const fs::path res = resourceDir();
        ok = !writable.empty() && fs::exists(res / "action1.plist");
        tw::FileUtils::instance().setResourceRoot(res.string());
        tw::FileUtils::instance().setWritablePath(writable.string() + "/");
        Data::installDescrambler();
    }
    ~World() {
        GlobalData::Clean();
        std::error_code ec;
        if (!writable.empty()) fs::remove_all(writable, ec);
    }
};

/// A level screen: board background, 64 tiles, lightning, effects and (optionally) the HUD.
struct LevelScreen {
    Grid grid;
    tw::ObjectArray* path = nullptr; // retained
    int frame = 0;

    void build(bool withBoard, bool withHud) {
        tw::Director* d = tw::Director::instance();
        d->setAnimationInterval(1.0 / 60.0);
        d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
        for (const char* sheet : {"action1.plist", "action2.plist", "action3.plist"})
            tw::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        GlobalData::Clean();
        GlobalData::instance()->refreshGameJsonData(kLevelDoc);
        GlobalData::instance()->setLv(2);

        tw::Scene* scene = tw::Scene::create();
        d->runWithScene(scene);
        tw::Layer* board = tw::Layer::create();
        scene->addChild(board);
        grid = Grid::forVisibleArea(d->getVisibleOrigin(), d->getVisibleSize());

        if (withBoard) {
            if (tw::Sprite* bg = tw::Sprite::create("bg.jpg")) {
                bg->setPosition(Point(320, 480));
                board->addChild(bg);
            }
            tw::Node* tiles = tw::Node::create();
            board->addChild(tiles);
            for (int row = 1; row <= 8; ++row)
                for (int col = 1; col <= 8; ++col) {
                    tw::Sprite* tile = tw::Sprite::create("0.png");
                    if (!tile) continue;
                    tile->setPosition(grid.centreOf(CellPos(col, row)));
                    const int fruit = 1 + (row * 8 + col) % 24;
                    if (tw::Sprite* face =
                            tw::Sprite::create(StrExt::stringWithFormat("fruit_%d.png", fruit))) {
                        face->setPosition(
                            Point(tile->getContentSize().width / 2, tile->getContentSize().height / 2));
                        tile->addChild(face, 0, 1);
                    }
                    tiles->addChild(tile, 0, CellPos(col, row).gnp());
                }
            if (LightingLayer* lighting = LightingLayer::create()) {
                lighting->initGrid(grid);
                board->addChild(lighting);
            }
            if (GameEffectsLayer* fx = GameEffectsLayer::create()) {
                fx->initGridData(grid);
                board->addChild(fx);
            }
            // A pair joined with two turns: first tile, two corners, second tile.
            path = tw::ObjectArray::create();
            path->retain();
            for (CellPos c : {CellPos(1, 1), CellPos(0, 1), CellPos(0, 8), CellPos(1, 8)})
                path->addObject(tw::Boxed<CellPos>::create(c));
        }
        if (withHud) {
            if (GameUILayer* hud = GameUILayer::create()) {
                hud->initGrid(grid);
                board->addChild(hud);
            }
            tw::MessageCenter::instance().post(msg::GameStatus, tw::BoxedInt::create(0));
        }
    }
    ~LevelScreen() {
        if (path) path->release();
    }
    /// Keeps a path and an effect on screen all the time (each lasts about half a second).
    void feed() {
        if (!path || frame++ % 30 != 0) return;
        tw::MessageCenter::instance().post(msg::KeyPoint, path);
        tw::Dictionary* fx = tw::Dictionary::create();
        fx->setObject(tw::BoxedInt::create(GameEffectsLayer::kBomb), "type");
        fx->setObject(tw::BoxedInt::create(CellPos(4, 4).gnp()), "gnp");
        tw::MessageCenter::instance().post(msg::Effect, fx);
    }
};

// state.range(0): 1 with the board (tiles, path, effect), 0 without. state.range(1): 1 with the HUD.
void BM_LevelFrame(benchmark::State& state) {
    World world;
    if (!world.ok) {
        state.SkipWithError("the generated resources were not found");
        return;
    }
    {
        tw::HeadlessHost host(640, 960);
        LevelScreen screen;
        screen.build(state.range(0) != 0, state.range(1) != 0);
        host.step(2);
        for (auto _ : state) {
            screen.feed();
            host.step();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
}

} // namespace

BENCHMARK(BM_LevelFrame)
    ->ArgNames({"board", "hud"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
