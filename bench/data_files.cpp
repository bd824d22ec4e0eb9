// Data costs: loading a 200-level game.json into both forms, and one save cycle on a 200-level save.

#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonDic.h"
#include "data/LevelData.h"
#include "data/Uncompress.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "menus/GetOnlineDataLayer.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A level document of `levels` full 8 x 8 boards, the shape the game reads.
std::string bigGameJson(int levels) {
    Json::Value root;
    for (int lv = 1; lv <= levels; ++lv) {
        Json::Value content(Json::objectValue);
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) {
                Json::Value cell;
                int id = 1 + (r * 8 + c + lv) % 20;
                cell["id"] = id;
                char image[32];
                std::snprintf(image, sizeof image, "fruit_%d.png", id);
                cell["image"] = image;
                cell["type"] = 10;
                if ((r + c + lv) % 9 == 0) {
                    cell["jg"]["id"] = 100;
                    cell["jg"]["image"] = "cover_shell.png";
                    cell["jg"]["type"] = 100;
                }
                char key[16];
                std::snprintf(key, sizeof key, "(%d,%d)", c, r);
                content[key] = cell;
            }
        std::string key = std::to_string(lv);
        root["link"]["content"][key] = content;
        Json::Value info;
        info["type"] = 1;
        info["time"] = 120;
        info["starTime1"] = 30;
        info["starTime2"] = 60;
        info["starTime3"] = 90;
        root["link"]["info"][key] = info;
        root["link"]["contentID"].append(lv);
    }
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, root);
}

std::string scratchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tw-bench-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

} // namespace

// Inflate + parse + dictionary tree of a compressed 200-level game.json (target: under 20 ms).
static void BM_LoadGameJson200Levels(benchmark::State& state) {
    tw::setLogToStderr(false);
    std::string dir = scratchDir();
    std::string text = bigGameJson(200);
    std::vector<uint8_t> packed = Uncompress::compressData(text);
    std::ofstream(dir + "game.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    state.counters["json_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        Json::Value v = Data::readJsonCompressData(dir, "game.json");
        tw::Dictionary* dic = tw::Dictionary::create();
        JsonDic::parseJsonToDic(dic, v);
        benchmark::DoNotOptimize(dic->count());
        tw::AutoreleasePool::instance().drain();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadGameJson200Levels)->Unit(benchmark::kMillisecond);

// The two halves of the load: inflate + parse, and the dictionary tree.
static void BM_LoadGameJsonParts(benchmark::State& state) {
    std::string text = bigGameJson(200);
    Json::Value v;
    Data::parseJsonText(text, v);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            Json::Value parsed;
            Data::parseJsonText(text, parsed);
            benchmark::DoNotOptimize(parsed.size());
        } else {
            tw::Dictionary* dic = tw::Dictionary::create();
            JsonDic::parseJsonToDic(dic, v);
            benchmark::DoNotOptimize(dic->count());
            tw::AutoreleasePool::instance().drain();
        }
    }
}
BENCHMARK(BM_LoadGameJsonParts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One read-modify-write cycle on a save holding 200 level records, on the main thread (target: under
// 0.5 ms). Mode 0: the text cycle (styled text handed back and parsed, no disk); 1: the text cycle
// with its synchronous write (flush); 2: the value cycle (a copy changed and handed back with
// saveDataValue); 3: the in-place cycle (editData). In modes 2 and 3 the write runs on the save
// writer and is waited for outside the timing, so each cycle finds the writer idle as a player's
// next action would. The time is the calling thread's processor time of one cycle (a busy machine
// disturbs it less than wall time; mode 1's disk wait does not count).
static void BM_SaveCycle200Levels(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    tw::setLogToStderr(false);
    std::string dir = scratchDir();
    tw::FileUtils::instance().setWritablePath(dir);
    tw::FileUtils::instance().setResourceRoot(dir);
    Data::installDescrambler();
    GlobalData::Clean();
    GlobalData* g = GlobalData::instance();
    Json::Value save = GlobalData::firstStartData();
    for (int lv = 1; lv <= 200; ++lv) {
        Json::Value rec;
        rec["star"] = 1 + lv % 3;
        rec["bestTime"] = 30 + lv % 50;
        rec["award1"]["type"] = 5;
        rec["award1"]["count"] = 20;
        save["level"][std::to_string(lv)] = rec;
    }
    g->saveDataValue(save);
    GlobalData::finishSaves();
    int n = 0;
    auto threadSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const double t0 = threadSeconds();
        if (mode == 3) {
            g->editData([&](Json::Value& v) {
                v["items"]["coin"] = ++n;
                return true;
            });
        } else {
            Json::Value v = g->getDataJsonValue();
            v["items"]["coin"] = ++n;
            if (mode == 2) {
                g->saveDataValue(std::move(v));
            } else {
                g->saveDataToDisk(v.toStyledString());
                if (mode == 1) g->flush();
            }
        }
        state.SetIterationTime(threadSeconds() - t0);
        GlobalData::finishSaves(); // the writer's part, off the main thread: not timed
    }
    GlobalData::Clean();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCycle200Levels)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The online fetch's work on a downloaded level document of about 8 MB (the size a designer's
// server sent), on the main thread: Arg 0 checks and installs it with one parse and one tree
// (GetOnlineDataLayer::replaceLevelData); Arg 1 is the earlier path as the baseline, a parse and a
// tree to check it, then GlobalData::refreshGameJsonData parsing and converting it again.
static void BM_OnlineFetchLevelDocument(benchmark::State& state) {
    tw::setLogToStderr(false);
    std::string dir = scratchDir();
    tw::FileUtils::instance().setWritablePath(dir);
    tw::FileUtils::instance().setResourceRoot(dir);
    GlobalData::Clean();
    GlobalData* g = GlobalData::instance();
    // The generator lists the levels under "link"; the game reads them under "link"/"info".
    Json::Value doc;
    Data::parseJsonText(bigGameJson(2150), doc);
    doc["link"]["info"]["contentID"] = doc["link"]["contentID"];
    doc["link"].removeMember("contentID");
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    const std::string text = Json::writeString(w, doc);
    state.counters["json_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        bool ok = false;
        if (state.range(0) == 0) {
            ok = GetOnlineDataLayer::replaceLevelData(text);
        } else {
            Json::Value v;
            ok = Data::parseJsonText(text, v) && v.isObject();
            tw::Dictionary* dic = tw::Dictionary::create();
            JsonDic::parseJsonToDic(dic, v);
            ok = ok && LevelData::levelCount(dic) > 0 && g->refreshGameJsonData(text);
        }
        if (!ok) state.SkipWithError("the document was refused");
        tw::AutoreleasePool::instance().drain();
    }
    GlobalData::Clean();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OnlineFetchLevelDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
