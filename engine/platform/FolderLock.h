#pragma once
// One process per folder: an advisory lock on a file inside the folder, held for as long as the
// object lives. The system drops the lock when the process ends in any way, a kill included, so a
// lock is never left behind. A browser page has no such lock (its tab lock stands in).

#include <string>

namespace tw {

class FolderLock {
public:
    /// Name of the lock file inside the folder.
    static constexpr const char* kFileName = ".tarnwick.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { Locked, Busy, Failed };
    /// Takes the lock of `dir` without waiting: Busy when another process (or another FolderLock of
    /// this one) holds it, Failed when the lock file cannot be opened.
    Result lock(const std::string& dir);
    /// Gives the lock up (the destructor does too).
    void unlock();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tw
