#pragma once
// Writes the save file off the main thread. Each submitted document is turned into text (indented,
// or compact for a large save), scrambled and written through Data's atomic write (temporary file,
// rename), one write at a time and in order; a document submitted while an earlier one of the same
// file waits replaces it, so the last save always wins and is always written (one of another file
// is written first). drain() waits for the pending writes; the writer drains at process exit too,
// so an exit right after a save loses nothing. A browser page without threads writes each save at
// once instead.
//
// Before each write the file on disk must still be the one the game last read or wrote: a save
// that someone else put there meanwhile is kept aside as data.json.external[.N] and ours is written.
// The outcome of the last write (problem()) is what the game tells the player.

#include "data/SaveFileStamp.h"

#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SaveWriter {
public:
    /// Why the last save did not reach the disk.
    enum class Problem {
        None,       ///< the last save was written
        DiskFull,   ///< no space left (or over a quota)
        Folder,     ///< the folder is gone, or the save's name is taken by a folder
        Permission, ///< no permission, a read-only disk, or a save that could not be read and is kept
        TooLarge,   ///< the save grew past what the game can read back
        Failed,     ///< another input/output error
    };
    /// Saves up to this size are written indented; larger ones compact (a third of the size).
    static constexpr std::size_t kIndentedUpTo = 1u << 20;

    static SaveWriter& instance();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues `doc` (not changed afterwards by anyone) to be written to the absolute `path`.
    void submit(std::shared_ptr<const Json::Value> doc, const std::string& path);
    /// Waits until everything submitted is written; false if the last write failed.
    bool drain();
    /// Writes `doc` to `path` on the calling thread, after what is queued, with the same checks.
    bool writeNow(const Json::Value& doc, const std::string& path);

    /// Remembers the file at `path` as it is now on disk: the game has just read it.
    void noteRead(const std::string& path);
    /// The outcome of the last finished write (any thread).
    Problem problem() const { return problem_.load(std::memory_order_acquire); }
    /// Forgets the last outcome (a fresh store of the next run starts with nothing to tell).
    void forgetProblem() { problem_.store(Problem::None, std::memory_order_release); }
    /// The text a save is written as; empty (with a log line) when it is too large to be read back.
    static std::string saveText(const Json::Value& doc);
    /// The problem an errno of a failed write stands for.
    static Problem problemOf(int error);

private:
    SaveWriter() = default;
    void loop();
    /// The checked write itself: the file on disk, then the text, then the new stamp.
    bool write(const Json::Value& doc, const std::string& path);
    /// Why a protected save path is never written: a folder in its place, else no permission.
    static Problem protectedProblem(const std::string& path);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::shared_ptr<const Json::Value> pending_;
    std::string pendingPath_;
    bool writing_ = false;
    bool lastOk_ = true;
    bool stop_ = false;
    std::thread worker_;
    std::atomic<Problem> problem_{Problem::None};
    std::mutex stampMutex_;
    std::map<std::string, SaveFileStamp> stamps_; // what each save path held when last read or written
};
