#pragma once
// Sends the process's stderr to /dev/null for the lifetime of the object. The backends wrap the
// device probing of SDL and the sound libraries in it, which print straight to stderr, and then
// say in one log line of their own what came of it (logging inside the scope is lost).

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace tw {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace tw
