/*
 * Turns printf-style calls into one line and writes it to stderr, to each open log file and to the
 * sink. logLine and tellLine differ only in the flag they pass to emit, which lets the diagnostics
 * setting keep the former off stderr; files and sink get both.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tw {
namespace {
std::function<void(const std::string&)>& sinkRef() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool g_toStderr = true;
bool g_diagnosticsToStderr = true;
std::vector<FILE*> g_files;

// The first pass only measures, on a copy because reading a va_list uses it up; the second fills a
// buffer with room for the terminator. "abc" measures 3 and takes 4 chars. A format error gives an
// empty line.
std::string formatted(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    return line;
}

void emit(const std::string& line, bool told) {
    // Lines may come from worker threads too (the save writer); one at a time reaches the outputs.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (g_toStderr && (told || g_diagnosticsToStderr)) std::fprintf(stderr, "%s\n", line.c_str());
    for (FILE* f : g_files) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fflush(f);
    }
    // The sink runs with the lock held, so it must not log: the mutex is not recursive.
    if (sinkRef()) sinkRef()(line);
}
} // namespace

void logLine(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatted(fmt, args);
    va_end(args);
    emit(line, false);
}

void tellLine(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatted(fmt, args);
    va_end(args);
    emit(line, true);
}

std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink) {
    auto old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

void setLogToStderr(bool on) {
    g_toStderr = on;
}

bool setDiagnosticsToStderr(bool on) {
    bool old = g_diagnosticsToStderr;
    g_diagnosticsToStderr = on;
    return old;
}

void setLogFile(const std::string& path) {
    setLogFiles(path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path});
}

void setLogFiles(const std::vector<std::string>& paths) {
    for (FILE* f : g_files) std::fclose(f);
    g_files.clear();
    // A path that cannot be opened is skipped without notice.
    for (const std::string& p : paths)
        if (FILE* f = std::fopen(p.c_str(), "a")) g_files.push_back(f);
}

} // namespace tw
