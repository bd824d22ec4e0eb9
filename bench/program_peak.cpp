// The real program's peak memory: the game itself, headless under --autoplay for 20,000 frames
// (about 5.5 minutes of play: titles, maps, start dialogs, boards with items, pauses, lost levels,
// results), at the design's size, a tall phone and a large one. Reports the child process's peak
// resident set, which is what a phone's memory watchdog looks at.

#include "ScreenSizes.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the program with `args` and waits; its peak resident set in MiB, or -1 when it failed.
double runForPeak(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

void BM_ProgramPeak(benchmark::State& state) {
    const std::string program = std::string(TW_BUILD_DIR) + "/app/tarnwick";
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    std::string dir = (fs::temp_directory_path() / "tw-bench-peak-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        peak = runForPeak(
            {program, "--headless", "--autoplay", "--frames", "20000", "--size", size, "--data-dir", dir});
        if (peak < 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["peak_MiB"] = peak;
}

} // namespace

BENCHMARK(BM_ProgramPeak)->Apply(atScreenSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
