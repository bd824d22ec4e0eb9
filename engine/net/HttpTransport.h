#pragma once
// The seam between the HTTP client and the library that moves the bytes (libcurl on the
// desktop, the browser's fetch on the web). A blocking transport is called on the client's worker
// thread only, one transfer at a time; an asynchronous one is started on the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

/// What the worker asks a transport to fetch.
struct HttpTransfer {
    std::string url;                // http or https, already checked
    int connectTimeoutSeconds = 30; // give up when no connection after this long
    int readTimeoutSeconds = 60;    // give up when no data arrives for this long
    /// The whole request, however slowly its bytes keep coming, ends after this long.
    int totalTimeoutSeconds() const { return connectTimeoutSeconds + readTimeoutSeconds; }
    std::size_t maxBodyBytes = 0;             // a longer body fails the transfer
    const std::atomic<bool>* abort = nullptr; // becomes true when the client shuts down
};

/// What came back. `completed` is false when no HTTP response arrived in full.
struct HttpTransferResult {
    bool completed = false;
    long statusCode = 0;
    std::vector<uint8_t> body;
    std::string error; // why the transfer failed; empty when completed
};

/// A way of performing GET transfers; implementations must return soon after `abort` turns true.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    /// Performs one GET, blocking the calling (worker) thread until it ends.
    virtual HttpTransferResult perform(const HttpTransfer& transfer) = 0;

    /// True for a transport that cannot block a thread (a browser): the client then runs no
    /// worker and starts each transfer with start() on the main thread instead of perform().
    virtual bool isAsynchronous() const { return false; }
    /// Starts one GET and returns at once; `done` runs exactly once, later, on the main thread.
    virtual void start(const HttpTransfer& transfer, std::function<void(HttpTransferResult)> done) {
        done(perform(transfer));
    }
};

} // namespace tw
