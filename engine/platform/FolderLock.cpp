#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

namespace tw {

FolderLock::~FolderLock() {
    unlock();
}

FolderLock::Result FolderLock::lock(const std::string& dir) {
    unlock();
#if defined(__EMSCRIPTEN__)
    (void)dir;
    return Result::Locked;
#else
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Failed;
    // flock belongs to the open file: a second open of the same file, even in this process, is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::Busy : Result::Failed;
    }
    fd_ = fd;
    return Result::Locked;
#endif
}

void FolderLock::unlock() {
    if (fd_ < 0) return;
    ::close(fd_); // closing the last descriptor of the open file drops the lock
    fd_ = -1;
}

} // namespace tw
