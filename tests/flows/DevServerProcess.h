#pragma once
// tools/devserver run as a designer runs it: a real process on a free loopback port, stopped when
// the object goes. TW_PYTHON and TW_DEVSERVER come from the build.

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class DevServerProcess {
public:
    explicit DevServerProcess(const std::vector<std::string>& flags) {
        int out[2];
        if (::pipe(out) != 0) return;
        std::vector<std::string> args = {TW_PYTHON, TW_DEVSERVER, "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // Only async-signal-safe calls between fork and exec: the test process has threads.
            const int quiet = ::open("/dev/null", O_WRONLY); // the request lines
            if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line names the address: "devserver: serving http://127.0.0.1:PORT".
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const std::string prefix = "devserver: serving ";
        if (line.rfind(prefix, 0) == 0) url_ = line.substr(prefix.size());
    }
    ~DevServerProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    /// "http://127.0.0.1:PORT", empty when the server did not start.
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};
