// What the level editor's save dialog asks of the solver: the verdict and suggested clock of a
// level (the figures tarnwick_levelcheck prints), on the shipped levels read from the build's
// packaged game.json, on full 8 x 8 boards as a designer may draw them, and on full boards with ice and
// bonus covers. The baseline is one
// headless frame of the board editor showing the largest shipped level, so the verdict's cost reads
// as a number of frames whatever the machine's speed.
//
// The resources are looked up in the build's "res" folder beside the bench folder of this program.

#include "EditorBenchFolder.h"
#include "LevelReport.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "editor/ToolsData.h"
#include "editor/ToolsScene.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct World {
    editorbench::Folder folder{"tw-bench-editor"};
    Json::Value doc;
    bool ok =
        !folder.writable.empty() && Data::readJsonCompressFile("game.json", doc) == Data::ReadStatus::Ok;
};

World& world() {
    static World w;
    return w;
}

// state.range(0): the shipped level.
void BM_ShippedLevelVerdict(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("the generated resources were not found");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    long nodes = 0;
    for (auto _ : state) {
        const leveltools::LevelReport r = leveltools::LevelReport::make(world().doc, level);
        nodes = r.proof.nodes;
        benchmark::DoNotOptimize(r.verdict());
    }
    state.counters["states"] = static_cast<double>(nodes);
}

// The shipped level on which the solver works hardest (most states searched), found once.
void BM_HardestShippedLevelVerdict(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("the generated resources were not found");
        return;
    }
    int hardest = 1;
    long most = -1;
    for (int level : leveltools::LevelFile::levelNumbers(world().doc)) {
        const long nodes = leveltools::LevelReport::make(world().doc, level).proof.nodes;
        if (nodes > most) {
            most = nodes;
            hardest = level;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(leveltools::LevelReport::make(world().doc, hardest).verdict());
    state.counters["level"] = hardest;
    state.counters["states"] = static_cast<double>(most);
}

// Every shipped level once: the whole campaign through the dialog's check.
void BM_CampaignVerdicts(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("the generated resources were not found");
        return;
    }
    const std::vector<int> levels = leveltools::LevelFile::levelNumbers(world().doc);
    for (auto _ : state)
        for (int level : levels)
            benchmark::DoNotOptimize(leveltools::LevelReport::make(world().doc, level).verdict());
    state.counters["levels"] = static_cast<double>(levels.size());
}

// A full 8 x 8 board of `kinds` fruit kinds dealt at random from `seed`, as a designer may draw one,
// with `ice` iced tiles and `bonus` bonus covers on tiles drawn at random too; placement fixed.
Json::Value fullBoard(int kinds, long seed, int ice = 0, int bonus = 0) {
    Json::Value doc;
    tw::random::seed(seed);
    std::vector<int> ids;
    for (int i = 0; i < 64; ++i) ids.push_back(1 + (i / 2) % kinds);
    for (int i = 63; i > 0; --i) std::swap(ids[i], ids[tw::random::next31() % (i + 1)]);
    std::vector<int> covers(64, 0);
    for (int i = 0; i < ice + bonus && i < 64; ++i) covers[i] = i < ice ? 101 : 102;
    for (int i = 63; i > 0; --i) std::swap(covers[i], covers[tw::random::next31() % (i + 1)]);
    for (int i = 0; i < 64; ++i) {
        Json::Value& cell = doc["link"]["content"]["1"]
                               ["(" + std::to_string(1 + i % 8) + "," + std::to_string(1 + i / 8) + ")"];
        cell["image"] = "fruit_" + std::to_string(ids[i]) + ".png";
        cell["type"] = 10;
        cell["id"] = ids[i];
        if (covers[i] != 0) {
            cell["jg"]["image"] = covers[i] == 101 ? "cover_ice.png" : "cover_bonus.png";
            cell["jg"]["type"] = covers[i];
            cell["jg"]["id"] = covers[i];
        }
    }
    doc["link"]["info"]["contentID"].append(1);
    return doc;
}

// A full board of `state.range(0)` kinds: a designer's busiest board, with the default search budget.
void BM_FullBoardVerdict(benchmark::State& state) {
    const Json::Value doc = fullBoard(static_cast<int>(state.range(0)), 12345);
    long nodes = 0;
    std::string verdict;
    for (auto _ : state) {
        const leveltools::LevelReport r = leveltools::LevelReport::make(doc, 1);
        nodes = r.proof.nodes;
        verdict = leveltools::LevelSolver::verdictName(r.proof.verdict);
    }
    state.counters["states"] = static_cast<double>(nodes);
    state.SetLabel(verdict);
}

// Twenty full boards (seeds 1..20) of `state.range(0)` kinds with `range(1)` iced tiles and
// `range(2)` bonus covers, the boards a designer draws: the time of all twenty, how many got a
// verdict (not "unknown") and the slowest one.
void BM_ShuffledBoardsVerdict(benchmark::State& state) {
    std::vector<Json::Value> boards;
    for (long seed = 1; seed <= 20; ++seed)
        boards.push_back(fullBoard(static_cast<int>(state.range(0)), seed, static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2))));
    int decided = 0;
    double slowest = 0;
    for (auto _ : state) {
        decided = 0;
        slowest = 0;
        for (const Json::Value& doc : boards) {
            const auto start = std::chrono::steady_clock::now();
            const leveltools::LevelReport r = leveltools::LevelReport::make(doc, 1);
            slowest = std::max(
                slowest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            decided += r.verdict().kind != LevelVerdict::Kind::Unknown;
        }
    }
    state.counters["decided"] = decided;
    state.counters["slowest_ms"] = slowest;
}

// The baseline: one frame of the board editor with the last shipped level on it.
void BM_BoardEditorFrame(benchmark::State& state) {
    if (!world().ok) {
        state.SkipWithError("the generated resources were not found");
        return;
    }
    {
        tw::HeadlessHost host(640, 960);
        tw::Director* d = tw::Director::instance();
        d->setAnimationInterval(1.0 / 60.0);
        d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
        ToolsData::Clean();
        ToolsData::setLevelFile((world().folder.writable / "levels.json").string());
        ToolsData::instance()->saveDataToDisk(Data::styledText(world().doc));
        ToolsScene* scene = ToolsScene::create();
        d->runWithScene(scene);
        host.step();
        ToolsData::instance()->setLvAndIsNew(leveltools::LevelFile::levelNumbers(world().doc).back(), false);
        tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(1));
        host.step(2);
        for (auto _ : state) host.step();
    }
    ToolsData::Clean();
}

} // namespace

BENCHMARK(BM_ShippedLevelVerdict)
    ->ArgName("level")
    ->Arg(2)
    ->Arg(20)
    ->Arg(45)
    ->Arg(66)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardestShippedLevelVerdict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CampaignVerdicts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoardVerdict)
    ->ArgName("kinds")
    ->Arg(32)
    ->Arg(16)
    ->Arg(8)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ShuffledBoardsVerdict)
    ->ArgNames({"kinds", "ice", "bonus"})
    ->Args({6, 0, 0})
    ->Args({8, 8, 4})
    ->Args({6, 10, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BoardEditorFrame)->Unit(benchmark::kMillisecond);
