#pragma once
// Writes the editor's level file off the main thread, so a save of a large file never stops a frame.
// The writer joins the text from its parts, writes it through Data's atomic write (temporary file,
// rename) and notes the file's stamp right after; a write submitted while an earlier one waits
// replaces it, so the last save always wins. A failed write keeps the reason (the system's words)
// for the editor to show. Synchronous mode (tests, recorded runs, a browser page without threads)
// writes at once on the calling thread.
//
// Lifetime: owned by ToolsData; its destructor waits for the pending write.

#include "data/SaveFileStamp.h"
#include "editor/LevelFileText.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class LevelFileWriter {
public:
    /// What a finished write gave.
    struct Outcome {
        bool ok = false;
        std::string path;
        std::string reason;  ///< why it failed, empty when ok
        SaveFileStamp stamp; ///< the file right after the write
        std::size_t bytes = 0;
    };

    LevelFileWriter() = default;
    ~LevelFileWriter();
    LevelFileWriter(const LevelFileWriter&) = delete;
    LevelFileWriter& operator=(const LevelFileWriter&) = delete;

    /// Writes at once on the calling thread (true) or on the writer thread (false, the default).
    static void setSynchronous(bool on);
    /// Whether this build can run work on threads of its own (not a browser page without threads).
    static bool threadsAvailable();

    /// Queues `parts` to be written to the absolute `path`.
    void submit(LevelFileText::Parts parts, const std::string& path);
    /// Waits until nothing is queued or being written.
    void drain();
    /// Whether a write is queued or running.
    bool busy();
    /// The outcome of a write finished since the last call, if any (main thread).
    std::optional<Outcome> takeOutcome();

    /// Writes `text` to `path` now; the outcome says how it went.
    static Outcome write(const std::string& text, const std::string& path);

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<LevelFileText::Parts> pending_;
    std::string pendingPath_;
    bool writing_ = false;
    bool stop_ = false;
    std::optional<Outcome> outcome_;
    std::thread worker_;
};
