#pragma once
// The process's HTTP client: GET requests performed one after another on one worker thread (or,
// with an asynchronous transport, started on the main thread), each completion delivered on the
// main thread in a later frame. Requests go through the installed transport, backends().http.
//
// Threads: send, the setters, dispatchResponses and destroyInstance are main-thread calls.
// The worker touches no Ref object; it only sees copies of the URL and the time-outs.
// Lifetime contract: send retains the request (and through it the callback target) until its
// callback has run. destroyInstance aborts the running transfer, joins the worker and lets go
// of every pending request without calling it back. At process exit the worker is joined too.

#include "engine/net/HttpTransport.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tw {

class HttpRequest;

class HttpClient {
public:
    /// The shared client, created on first use (it registers its delivery as a frame hook).
    static HttpClient* instance();
    /// Shuts the shared client down (see the lifetime contract); the next instance makes a new one.
    static void destroyInstance();

    /// Queues a GET. Only http and https URLs are fetched; any other fails without a transfer.
    /// The callback always runs later, from dispatchResponses, never inside send.
    void send(HttpRequest* request);

    /// Seconds to wait for the connection (default 30); applies to transfers that start afterwards.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_.load(); }
    /// Seconds without any data before a transfer fails (default 60); applies to transfers
    /// that start afterwards.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return readTimeout_.load(); }

    /// Runs the callbacks of every response finished so far (the frame hook calls this at the
    /// start of each frame). Responses that finish during the call wait for the next one.
    void dispatchResponses();

    /// Requests sent whose callback has not run yet.
    std::size_t pendingCount() const { return pending_; }

    /// Bodies longer than this fail the request.
    static constexpr std::size_t kMaxBodyBytes = 8u << 20;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        HttpRequest* request; // retained by send, released on the main thread
        std::shared_ptr<HttpTransport> transport;
        std::string url;
    };
    struct Finished {
        HttpRequest* request;
        HttpTransferResult result;
    };

    HttpClient();
    ~HttpClient();
    void startAsync(HttpRequest* request, const std::shared_ptr<HttpTransport>& transport);
    void startWorker();
    void stopWorker();
    void workerLoop();
    void finishNow(HttpRequest* request, const std::string& error);
    void deliver(Finished& finished);
    void dropAll();

    std::atomic<int> connectTimeout_{30};
    std::atomic<int> readTimeout_{60};
    std::atomic<bool> abort_{false};

    std::mutex mutex_; // guards jobs_, done_ and stopping_
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Finished> done_;
    bool stopping_ = false;
    std::thread worker_;

    std::deque<HttpRequest*> started_; // started on an asynchronous transport, not yet done
    std::shared_ptr<bool> alive_{std::make_shared<bool>(true)}; // false once destroyed

    std::size_t pending_ = 0; // main thread only
    int frameHook_ = 0;
    bool dispatching_ = false;
    bool orphaned_ = false; // destroyInstance ran inside a callback: delete after the dispatch

    friend void httpClientAtExit();
};

} // namespace tw
