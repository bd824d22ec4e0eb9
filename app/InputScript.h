#pragma once
// The text form of a run's recorded input: what --record writes and --replay reads. One item a
// line, easy to write and edit by hand (formatHelp() is the description that heads every
// recording). A line that does not follow the form is an error with its line number: a replay
// never guesses what a broken line meant.

#include "InputEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class InputScript {
public:
    /// Parses the text form into `out` (replacing its contents). On a malformed line: false,
    /// `error` = "line N: what is wrong", `errorLine` (if given) = N; `out` then holds whatever was read
    /// before the bad line.
    static bool parse(const std::string& text, InputScript& out, std::string& error,
                      int* errorLine = nullptr);
    /// Reads and parses the file at `path`; a file that cannot be read is an error with line 0.
    static bool load(const std::string& path, InputScript& out, std::string& error, int* errorLine = nullptr);

    /// The comment lines (each starting with "# ") that describe the form, ending in a newline.
    static const char* formatHelp();
    /// One event as its line (no newline): "12 began 0 320 480.5", "40 back".
    static std::string formatEvent(const InputEvent& e);
    /// The "flags" line (no newline); values with spaces or quotes are quoted.
    static std::string formatFlags(const std::vector<std::string>& flags);
    /// The "clock" line (no newline).
    static std::string formatClock(int64_t seconds);
    /// The whole text form: help, clock, flags, events, end (those that are present).
    std::string toText() const;

    /// Frame of the last event; 0 without events.
    long lastEventFrame() const { return events.empty() ? 0 : events.back().frame; }

    bool hasClock = false;          ///< whether a "clock" line was given
    int64_t clock = 0;              ///< start of the recorded run's clock, whole seconds since 1970
    bool hasFlags = false;          ///< whether a "flags" line was given
    std::vector<std::string> flags; ///< the recorded run's host flags
    long endFrame = 0;              ///< last frame the recorded run drew ("end" line); 0: not given
    std::vector<InputEvent> events; ///< in frame order; events of one frame in arrival order
};
