#pragma once
// The diagnostic log: one line per call, to stderr and to an optional sink (tests capture it).

#include <functional>
#include <string>

namespace tw {

/// printf-style log line.
void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Sends every line also to `sink` (empty function: none). Returns the previous sink.
std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink);
/// Whether lines also go to stderr (tests may silence it).
void setLogToStderr(bool on);
/// Appends every line to the file at `path` as well (empty path: none).
void setLogFile(const std::string& path);

} // namespace tw
