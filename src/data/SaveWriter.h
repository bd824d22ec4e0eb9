#pragma once
// Writes the save file off the main thread. Each submitted document is turned into styled,
// scrambled text and written through Data's atomic write (temporary file, rename), one write at a
// time and in order; a document submitted while an earlier one waits replaces it, so the last save
// always wins and is always written. drain() waits for the pending writes; the writer drains at
// process exit too, so an exit right after a save loses nothing. A browser page without threads
// writes each save at once instead.

#include <json/json.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SaveWriter {
public:
    static SaveWriter& instance();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Queues `doc` (not changed afterwards by anyone) to be written to the absolute `path`.
    void submit(std::shared_ptr<const Json::Value> doc, const std::string& path);
    /// Waits until everything submitted is written; false if the last write failed.
    bool drain();

private:
    SaveWriter() = default;
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::shared_ptr<const Json::Value> pending_;
    std::string pendingPath_;
    bool writing_ = false;
    bool lastOk_ = true;
    bool stop_ = false;
    std::thread worker_;
};
