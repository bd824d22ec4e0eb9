#pragma once
// Writes a run's input in the text form of InputScript while the run goes on: the header with
// the clock and the flags first, then one line per event, each flushed at once (a run that
// crashes keeps what it got), and the end line when the run stops.

#include "InputEvent.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class InputRecorder {
public:
    /// Starts the text with the format description, the clock line and the flags line.
    InputRecorder(int64_t clock, const std::vector<std::string>& flags);
    /// Closes the file (without an end line if close() was not called).
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates (or truncates) `path`, writes the text so far and keeps writing to it; false with
    /// `error` when the file cannot be written.
    bool openFile(const std::string& path, std::string& error);

    /// Events recorded from now on belong to `frame` (the first frame is 1, which is the start value).
    void setFrame(long frame) { frame_ = frame; }
    long frame() const { return frame_; }
    /// Records an event at the current frame (the event's own frame is ignored).
    void record(InputKind kind, int id = 0, tw::Point at = {});
    void record(const InputEvent& e) { record(e.kind, e.id, e.at); }
    /// Writes the end line (the last frame the run drew, when at least one ran) and closes the file.
    /// Nothing is recorded after it.
    void close(long lastFrame);

    /// Everything written so far.
    const std::string& text() const { return text_; }
    /// Events recorded so far.
    std::size_t eventCount() const { return events_; }

private:
    void append(const std::string& line);

    std::string text_;
    std::ofstream file_;
    std::string path_;
    long frame_ = 1;
    std::size_t events_ = 0;
    long lastEventFrame_ = 0;
    bool closed_ = false;
    bool writeFailed_ = false;
};
