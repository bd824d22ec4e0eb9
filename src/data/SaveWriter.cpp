#include "data/SaveWriter.h"

#include "data/Data.h"

namespace {
// A browser page built without threads writes each save at once, on the main thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWriteOnWorker = false;
#else
constexpr bool kWriteOnWorker = true;
#endif
} // namespace

SaveWriter& SaveWriter::instance() {
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() {
    drain();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SaveWriter::submit(std::shared_ptr<const Json::Value> doc, const std::string& path) {
    if (!kWriteOnWorker) {
        const bool ok = doc && Data::writeJsonToPath(Data::styledText(*doc), path, true);
        std::lock_guard<std::mutex> lock(mutex_);
        lastOk_ = ok;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(doc);
        pendingPath_ = path;
        if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

bool SaveWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return !pending_ && !writing_; });
    return lastOk_;
}

void SaveWriter::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || pending_; });
        if (!pending_) return; // stopping with nothing left to write
        std::shared_ptr<const Json::Value> doc = std::move(pending_);
        pending_.reset();
        const std::string path = pendingPath_;
        writing_ = true;
        lock.unlock();
        const bool ok = Data::writeJsonToPath(Data::styledText(*doc), path, true);
        doc.reset();
        lock.lock();
        writing_ = false;
        lastOk_ = ok;
        idle_.notify_all();
    }
}
