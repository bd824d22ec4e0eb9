#include "data/SaveWriter.h"

#include "data/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <filesystem>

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

std::string SaveWriter::saveText(const Json::Value& doc) {
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    std::string text = Json::writeString(compact, doc);
    if (text.size() <= kIndentedUpTo) return Data::styledText(doc);
    // A save the next start would refuse as too large is never written.
    if (text.size() > tw::FileUtils::kMaxFileSize) {
        tw::logLine(
            "---*** the save has grown to %zu bytes, past the %zu the game reads back; not written ***---",
            text.size(), tw::FileUtils::kMaxFileSize);
        return {};
    }
    return text;
}

SaveWriter::Problem SaveWriter::problemOf(int error) {
    switch (error) {
    case 0:
        return Problem::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Problem::DiskFull;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENOTEMPTY:
        return Problem::Folder;
    case EACCES:
    case EPERM:
    case EROFS:
        return Problem::Permission;
    default:
        return Problem::Failed;
    }
}

SaveWriter::Problem SaveWriter::protectedProblem(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) ? Problem::Folder : Problem::Permission;
}

void SaveWriter::noteRead(const std::string& path) {
    // A save that could be neither read nor moved aside is never written: the player is told at once.
    if (Data::isProtected(path)) problem_.store(protectedProblem(path), std::memory_order_release);
    std::lock_guard<std::mutex> lock(stampMutex_);
    stamps_[path] = SaveFileStamp::of(path);
}

bool SaveWriter::write(const Json::Value& doc, const std::string& path) {
    const std::string text = saveText(doc);
    if (text.empty()) {
        problem_.store(Problem::TooLarge, std::memory_order_release);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(stampMutex_);
        auto known = stamps_.find(path);
        const SaveFileStamp now = SaveFileStamp::of(path);
        if (known != stamps_.end() && now.exists && !(now == known->second)) {
            // Someone else's save (another copy moved in, a restored backup): kept, never overwritten.
            const std::string kept = Data::keepAside(path, Data::kExternalSuffix);
            if (kept.empty()) {
                tw::logLine("---*** %s was replaced while the game ran and cannot be moved aside; not "
                            "overwritten ***---",
                            path.c_str());
                problem_.store(Problem::Permission, std::memory_order_release);
                return false;
            }
            tw::logLine("---*** %s was replaced while the game ran; that file is kept as %s, the game's own "
                        "progress is saved ***---",
                        path.c_str(), kept.c_str());
        }
    }
    const bool ok = Data::writeJsonToPath(text, path, true);
    Problem p = Problem::None;
    if (!ok && Data::isProtected(path)) {
        p = protectedProblem(path);
    } else if (!ok) {
        p = problemOf(tw::FileUtils::lastWriteError());
    }
    if (!ok && p == Problem::None) p = Problem::Failed;
    if (ok) {
        std::lock_guard<std::mutex> lock(stampMutex_);
        stamps_[path] = SaveFileStamp::of(path);
    }
    problem_.store(p, std::memory_order_release);
    return ok;
}

void SaveWriter::submit(std::shared_ptr<const Json::Value> doc, const std::string& path) {
    if (!kWriteOnWorker) {
        const bool ok = doc && write(*doc, path);
        std::lock_guard<std::mutex> lock(mutex_);
        lastOk_ = ok;
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The save waiting for another file (a run before, in the same process) is written first:
        // only a later save of the same file replaces it.
        idle_.wait(lock, [&] { return !pending_ || pendingPath_ == path; });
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

bool SaveWriter::writeNow(const Json::Value& doc, const std::string& path) {
    drain(); // an older queued save must not land after this one
    const bool ok = write(doc, path);
    std::lock_guard<std::mutex> lock(mutex_);
    lastOk_ = ok;
    return ok;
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
        const bool ok = write(*doc, path);
        doc.reset();
        lock.lock();
        writing_ = false;
        lastOk_ = ok;
        idle_.notify_all();
    }
}
