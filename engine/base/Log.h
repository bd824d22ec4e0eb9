#pragma once
// The diagnostic log: one line per call, to stderr, to the log files and to an optional sink (tests
// capture it). A host for players keeps the diagnostics off the terminal (setDiagnosticsToStderr);
// lines the person at the terminal needs (what went wrong, what the run wrote) are told with
// tellLine and reach it anyway.

#include <functional>
#include <string>
#include <vector>

namespace tw {

/// printf-style diagnostic line.
void logLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// printf-style line for the person at the terminal: to stderr even when the diagnostics are kept
/// off it, and to the files and the sink like every line.
void tellLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Sends every line also to `sink` (empty function: none). Returns the previous sink.
std::function<void(const std::string&)> setLogSink(std::function<void(const std::string&)> sink);
/// Whether lines go to stderr at all (tests may silence it).
void setLogToStderr(bool on);
/// Whether logLine's diagnostics go to stderr (on by default); told lines always do. Returns the
/// previous setting.
bool setDiagnosticsToStderr(bool on);
/// Appends every line to the file at `path` as well (empty path: none), in place of the files
/// given before.
void setLogFile(const std::string& path);
/// The same for several files (each line goes to all of them).
void setLogFiles(const std::vector<std::string>& paths);

} // namespace tw
