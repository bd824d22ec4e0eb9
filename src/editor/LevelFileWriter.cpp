/*
 * Takes a level's text parts to disk through one writer thread and a single waiting slot. submit()
 * fills the slot and wakes loop(), which moves the parts out, joins and writes them with the mutex
 * released, then leaves the outcome for takeOutcome(). The mutex guards the slot, its path, both
 * flags and the outcome; wake_ tells the worker of work or the end, and idle_ tells drain() that
 * nothing is left.
 */
#include "editor/LevelFileWriter.h"

#include "data/Data.h"
#include "engine/platform/FileUtils.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
std::atomic<bool> s_synchronous{false};
} // namespace

bool LevelFileWriter::threadsAvailable() {
    return kThreads;
}

void LevelFileWriter::setSynchronous(bool on) {
    s_synchronous.store(on);
}

LevelFileWriter::~LevelFileWriter() {
    drain();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

LevelFileWriter::Outcome LevelFileWriter::write(const std::string& text, const std::string& path) {
    Outcome out;
    out.path = path;
    out.bytes = text.size();
    if (path.empty()) {
        out.reason = "no level file is named";
        return out;
    }
    std::error_code ec;
    // A failure here stays in ec; the write that follows decides the outcome.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    out.ok = Data::writeJsonToPath(text, path, false);
    if (!out.ok) {
        const int err = tw::FileUtils::lastWriteError();
        out.reason = err ? std::strerror(err) : "it holds data that could not be read and is kept";
    }
    out.stamp = SaveFileStamp::of(path);
    return out;
}

void LevelFileWriter::submit(LevelFileText::Parts parts, const std::string& path) {
    if (!kThreads || s_synchronous.load()) {
        // Waits out an earlier threaded write, which could otherwise land after this one and put
        // older text back.
        drain();
        Outcome out = write(parts.join(), path);
        std::lock_guard<std::mutex> lock(mutex_);
        outcome_ = std::move(out);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(parts);
        pendingPath_ = path;
        if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

void LevelFileWriter::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || pending_; });
        // Gets past the wait with an empty slot only when stop_ is set, so a queued write is
        // carried out before the thread ends.
        if (!pending_) return;
        LevelFileText::Parts parts = std::move(*pending_);
        pending_.reset();
        // Copied because submit() may set another path while the mutex is released.
        const std::string path = pendingPath_;
        writing_ = true;
        lock.unlock();
        Outcome out = write(parts.join(), path);
        lock.lock();
        writing_ = false;
        outcome_ = std::move(out);
        // A submit during the write refills the slot, so waiters sleep on until that one is done
        // too.
        if (!pending_) idle_.notify_all();
    }
}

void LevelFileWriter::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return !pending_ && !writing_; });
}

bool LevelFileWriter::busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_ || writing_;
}

std::optional<LevelFileWriter::Outcome> LevelFileWriter::takeOutcome() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<Outcome> out = std::move(outcome_);
    outcome_.reset();
    return out;
}
