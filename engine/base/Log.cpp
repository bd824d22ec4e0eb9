/*
 * Formats each printf-style line once, then writes the same text to stderr, a file and a sink,
 * each controlled by its own setter.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tw {
namespace {
// A function-local static is built on first use, so even logging during static initialisation
// finds a constructed sink.
std::function<void(const std::string&)>& sinkRef() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool g_toStderr = true;
FILE* g_file = nullptr;
} // namespace

void logLine(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Measuring consumes the argument list, so the real print below needs its own.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // "abc" gives n = 3 and needs 4 bytes for the terminator, which assign leaves out.
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    // Lines may come from worker threads too (the save writer); one at a time reaches the outputs.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (g_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s\n", line.c_str());
        std::fflush(g_file);
    }
    // Runs with the mutex held, so a sink must not call logLine.
    if (sinkRef()) sinkRef()(line);
}

std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink) {
    auto old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

void setLogToStderr(bool on) {
    g_toStderr = on;
}

void setLogFile(const std::string& path) {
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

} // namespace tw
