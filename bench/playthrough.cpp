// Frame times of whole levels played headless through the real screens (PlayBot.h): each of the
// levels 1 (with the new-player guide), 24, 57, 66 and the hard dealt 103 and 120 from the logo on,
// as a fresh process would, through the title, the map, the start dialog, the countdown, every item,
// the level-clear banner, the results panel and "next"; then, in the same process, home to the map,
// a scroll down and back, the level after it from its button, a pause, that level to its results
// and "next". Reports the median, the 99th percentile and the worst of all frames, logo included
// (wall time, and the main thread's processor time, which a busy machine disturbs less), the
// title's first frame, and the worst frame of each screen.
//
// Run with --benchmark_repetitions=N for medians of repeated runs; set TW_BENCH_FRAMES=1 (or N) to
// print the ten (or N) slowest frames with their screens, TW_BENCH_DECODES=1 to list the pictures
// the main thread decoded itself.

#include "PlayBot.h"
#include "ScreenSizes.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>

namespace {

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

void BM_PlayThrough(benchmark::State& state) {
    std::vector<playbot::FrameTime> all;
    std::vector<playbot::MainDecode> decodes;
    for (auto _ : state) {
        all.clear();
        decodes.clear();
        // Each from a fresh process, then the level after it from the map in the same process; and
        // the hard dealt levels.
        for (int level : {1, 24, 57, 66, 103, 120}) {
            playbot::PlayBot bot(level, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
            if (!bot.run() || !bot.againFromTheMap()) {
                state.SkipWithError(bot.failure().c_str());
                return;
            }
            all.insert(all.end(), bot.frames().begin(), bot.frames().end());
            decodes.insert(decodes.end(), bot.mainDecodes().begin(), bot.mainDecodes().end());
        }
    }
    std::vector<double> frames, cpu;
    std::map<playbot::Phase, double> worst;
    double titleFirst = 0;
    for (const playbot::FrameTime& f : all) {
        frames.push_back(f.ms);
        cpu.push_back(f.cpuMs);
        worst[f.phase] = std::max(worst[f.phase], f.ms);
        if (f.phase == playbot::Phase::TitleFirst) titleFirst = std::max(titleFirst, f.ms);
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["worst_ms"] = percentile(frames, 1.0);
    state.counters["title_first_ms"] = titleFirst;
    state.counters["cpu_median_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["cpu_worst_ms"] = percentile(cpu, 1.0);
    for (auto [phase, ms] : worst) state.counters[std::string("worst_") + playbot::phaseName(phase)] = ms;
    // Pictures the main thread decoded: every one is a hitch a preload would avoid.
    double decodeMs = 0;
    int decodeCount = 0;
    for (const playbot::MainDecode& d : decodes) {
        decodeMs += d.ms;
        ++decodeCount;
        if (std::getenv("TW_BENCH_DECODES"))
            std::fprintf(stderr, "decode %s %s %.2f ms\n", playbot::phaseName(d.phase), d.path.c_str(), d.ms);
    }
    state.counters["main_decodes"] = decodeCount;
    state.counters["main_decode_ms"] = decodeMs;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    if (const char* list = std::getenv("TW_BENCH_FRAMES")) {
        // The slowest frames: ten, or as many as the variable says.
        const std::size_t count = static_cast<std::size_t>(std::max(10, std::atoi(list)));
        std::vector<std::pair<double, std::size_t>> slow;
        for (std::size_t i = 0; i < all.size(); ++i) slow.push_back({all[i].ms, i});
        std::sort(slow.rbegin(), slow.rend());
        for (std::size_t k = 0; k < std::min(count, slow.size()); ++k)
            std::fprintf(stderr, "frame %zu %s %.2f ms (main thread %.2f ms)\n", slow[k].second,
                         playbot::phaseName(all[slow[k].second].phase), slow[k].first,
                         all[slow[k].second].cpuMs);
    }
}

} // namespace

BENCHMARK(BM_PlayThrough)->Apply(atScreenSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
