// What a designer with a large level file meets in the level editor: a file of 2,000 full 8 x 8
// levels (about 12 MB, made here with a fixed seed), read at the editor's start (time and memory),
// one level saved into it (the main thread's part, and until the file is on disk), and the worst
// frame of the board editor while the placement is switched and the level is saved through the
// dialog, and of the level list while a level is duplicated, moved and deleted. The baseline is a
// plain frame of the same board editor, so the figures read as frames.
//
// The resources are looked up in the build's "res" folder beside the bench folder of this program.

#include "EditorBenchFolder.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "editor/EditorAsk.h"
#include "editor/LevelCheck.h"
#include "editor/LevelSave.h"
#include "editor/ToolsData.h"
#include "editor/ToolsDialog.h"
#include "editor/ToolsFrontLayer.h"
#include "editor/ToolsLayer.h"
#include "editor/ToolsScene.h"
#include "widgets/BaseButton.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/LabelTTF.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 2000;

// Full boards of 8 kinds dealt with a fixed seed, a shell on every ninth tile.
Json::Value bigDocument() {
    Json::Value doc;
    tw::random::seed(2026);
    for (int lv = 1; lv <= kLevels; ++lv) {
        const std::string key = std::to_string(lv);
        std::vector<int> ids;
        for (int i = 0; i < 64; ++i) ids.push_back(1 + (i / 2) % 8);
        for (int i = 63; i > 0; --i) std::swap(ids[i], ids[tw::random::next31() % (i + 1)]);
        for (int i = 0; i < 64; ++i) {
            Json::Value& cell = doc["link"]["content"][key]
                                   ["(" + std::to_string(1 + i % 8) + "," + std::to_string(1 + i / 8) + ")"];
            cell["image"] = "fruit_" + std::to_string(ids[i]) + ".png";
            cell["type"] = 10;
            cell["id"] = ids[i];
        }
        Json::Value& info = doc["link"]["info"][key];
        info["type"] = 1 + lv % 2;
        info["time"] = 120;
        info["startime1"] = 20;
        info["startime2"] = 40;
        info["startime3"] = 60;
        doc["link"]["info"]["contentID"].append(lv);
    }
    return doc;
}

long residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            in >> kib;
            return kib;
        }
    return 0;
}

struct World {
    editorbench::Folder folder{"tw-bench-editor-file"};
    fs::path file = folder.writable / "big.json";
    std::string text = Data::styledText(bigDocument());
    bool ok = !folder.writable.empty();
    World() { reset(); }
    /// The level file as it was made.
    void reset() const { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
};

World& world() {
    static World w;
    return w;
}

std::vector<LevelCell> pairAt(int id) {
    std::vector<LevelCell> cells(2);
    for (int i = 0; i < 2; ++i) {
        cells[i].col = 1 + i;
        cells[i].row = 1;
        cells[i].key = "(" + std::to_string(1 + i) + ",1)";
        cells[i].tile.image = "fruit_" + std::to_string(id) + ".png";
        cells[i].tile.type = 10;
        cells[i].tile.id = id;
    }
    return cells;
}

// The editor's start with the file: the store reads and parses it. Counters: the file's size and
// the memory the store holds once it is read (resident growth of the first read).
void BM_LoadLevelFile(benchmark::State& state) {
    ToolsData::Clean();
    ToolsData::setLevelFile(world().file.string());
    long grown = -1;
    for (auto _ : state) {
        const long before = residentKiB();
        ToolsData::instance();
        state.PauseTiming();
        ToolsData::instance()->drainWrites(); // also lets the background work finish
        if (grown < 0) grown = residentKiB() - before;
        ToolsData::Clean();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(world().text.size()) / 1e6;
    state.counters["held_MB"] = static_cast<double>(grown) / 1024.0;
}

// One level saved into the file: state.range(0) 0 is the main thread's part (what a frame pays),
// 1 the whole save until the file is on disk.
void BM_SaveOneLevel(benchmark::State& state) {
    world().reset();
    ToolsData::Clean();
    ToolsData::setLevelFile(world().file.string());
    ToolsData* store = ToolsData::instance();
    store->drainWrites();
    int n = 0;
    for (auto _ : state) {
        store->setLvAndIsNew(1000, false);
        LevelSave::saveLevel(store, pairAt(1 + n++ % 8), 2, 60, 10, 20, 30);
        if (state.range(0) == 1) {
            store->drainWrites();
        } else {
            state.PauseTiming();
            store->drainWrites();
            state.ResumeTiming();
        }
    }
    ToolsData::Clean();
    world().reset();
}

BaseButton* buttonOf(tw::Node* root, int id) {
    for (tw::Node* n : root->getChildren()) {
        if (auto* b = dynamic_cast<BaseButton*>(n); b && b->getID() == id) return b;
        if (BaseButton* b = buttonOf(n, id)) return b;
    }
    return nullptr;
}

tw::Point centreOf(tw::Node* n) {
    const tw::Size s = n->getContentSize();
    return n->convertToWorldSpace(tw::Point(s.width * 0.5f, s.height * 0.5f));
}

// The editor on the big file in a headless 640 x 960 window, on its list or on level 1000's board,
// the solver answering at once.
struct EditorOnBigFile {
    tw::HeadlessHost host{640, 960};
    ToolsScene* scene = nullptr;
    explicit EditorOnBigFile(bool board) {
        world().reset();
        tw::Director* d = tw::Director::instance();
        d->setAnimationInterval(1.0 / 60.0);
        d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
        ToolsData::Clean();
        ToolsData::setLevelFile(world().file.string());
        LevelCheck::setChecker(
            [](const Json::Value&, int, const std::atomic<bool>&) { return LevelVerdict(); });
        LevelCheck::setSynchronous(true);
        scene = ToolsScene::create();
        d->runWithScene(scene);
        host.step();
        ToolsData::instance()->drainWrites();
        if (!board) return;
        ToolsData::instance()->setLvAndIsNew(1000, false);
        tw::MessageCenter::instance().post(msg::ChangeLayer, tw::BoxedInt::create(1));
        host.step(2);
    }
    ~EditorOnBigFile() {
        tw::Director::instance()->reset();
        LevelCheck::setChecker({});
        LevelCheck::setSynchronous(false);
        ToolsData::Clean();
        world().reset();
    }
    /// Taps button `id` (of the dialog when `inDialog`); the worst frame of the release goes to `worst`.
    bool timedTap(int id, double* worst, bool inDialog = false) {
        tw::Node* holder = scene->getContentHolder();
        tw::Node* root = inDialog ? static_cast<tw::Node*>(tw::findNode<ToolsDialog>(holder)) : holder;
        BaseButton* b = root ? buttonOf(root, id) : nullptr;
        if (!b) return false;
        const tw::Point at = centreOf(b);
        host.touchBegan(at);
        host.step();
        const auto t0 = std::chrono::steady_clock::now();
        host.touchEnded(at);
        host.step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (worst) *worst = std::max(*worst, ms);
        host.step();
        return true;
    }
};

// The board editor on level 1000 of the file: Fixed, Random, Save, OK. Each iteration is one such
// round; the counters are the worst frame of a placement tap, of the Save tap that opens the dialog
// (the solver answers at once here) and of the OK tap that saves.
void BM_EditorFramesBigFile(benchmark::State& state) {
    double placement = 0, save = 0, dialog = 0;
    {
        EditorOnBigFile editor(true);
        for (auto _ : state) {
            if (!editor.timedTap(ToolsLayer::kFixed, &placement) ||
                !editor.timedTap(ToolsLayer::kRandom, &placement) ||
                !editor.timedTap(ToolsLayer::kSave, &dialog) ||
                !editor.timedTap(ToolsDialog::kConfirm, &save, true)) {
                state.SkipWithError("a button of the board editor was not found");
                break;
            }
            state.PauseTiming();
            ToolsData::instance()->drainWrites();
            state.ResumeTiming();
        }
    }
    state.counters["placement_frame_ms"] = placement;
    state.counters["save_frame_ms"] = save;
    state.counters["dialog_frame_ms"] = dialog;
}

// The level list on the big file: level 1000 chosen, then Duplicate, Move down, Move up and Delete
// (answered) by taps; the counter is the worst frame of those taps.
void BM_ListEditsBigFile(benchmark::State& state) {
    double worst = 0;
    {
        EditorOnBigFile editor(false);
        auto* list = dynamic_cast<ToolsFrontLayer*>(editor.scene->getContentHolder()->getChildren().at(0));
        auto tapControl = [&](int id) {
            BaseButton* b = list ? list->getControl(id) : nullptr;
            if (!b) return false;
            const tw::Point at = centreOf(b);
            editor.host.touchBegan(at);
            editor.host.step();
            const auto t0 = std::chrono::steady_clock::now();
            editor.host.touchEnded(at);
            editor.host.step();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            editor.host.step();
            return true;
        };
        if (!list || !tapControl(ToolsFrontLayer::kArrange)) {
            state.SkipWithError("the level list was not found");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            list->showPage(999 / ToolsFrontLayer::kPageEntries, false);
            state.ResumeTiming();
            // Duplicate and move the copy about; delete it again after its question.
            tapControl(ToolsFrontLayer::kMoveDown); // nothing chosen yet: no edit
            if (list->getChosen() == 0) {
                BaseButton* level = tw::findNode<BaseButton>(list, [](BaseButton* b) {
                    auto* name = dynamic_cast<tw::LabelTTF*>(b->getBtnName());
                    return name && name->getString() == "1000";
                });
                if (!level) {
                    state.SkipWithError("level 1000 was not on its page");
                    break;
                }
                editor.host.tap(centreOf(level));
                editor.host.step();
            }
            tapControl(ToolsFrontLayer::kDuplicate);
            tapControl(ToolsFrontLayer::kMoveDown);
            tapControl(ToolsFrontLayer::kMoveUp);
            tapControl(ToolsFrontLayer::kDelete);
            if (auto* ask = tw::findNode<EditorAsk>(list)) ask->choose(0);
            editor.host.step();
            state.PauseTiming();
            ToolsData::instance()->drainWrites();
            state.ResumeTiming();
        }
    }
    state.counters["worst_tap_frame_ms"] = worst;
}

// The baseline: one frame of the same board editor doing nothing.
void BM_BoardEditorFrame(benchmark::State& state) {
    EditorOnBigFile editor(true);
    for (auto _ : state) editor.host.step();
}

} // namespace

BENCHMARK(BM_LoadLevelFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveOneLevel)->ArgName("to_disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorFramesBigFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListEditsBigFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoardEditorFrame)->Unit(benchmark::kMillisecond);
