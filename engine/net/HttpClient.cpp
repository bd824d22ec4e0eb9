/*
 * Sends HTTP requests without making the caller wait for the transfer and answers them from the
 * frame loop. send takes one of three routes: an immediate failure, an asynchronous transport, or
 * a queue served by one worker thread. Results from all three meet in done_, which the frame hook
 * empties through dispatchResponses. The mutex guards jobs_, done_ and stopping_. Each request is
 * retained in send and released once, after its callback or when it is dropped.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FrameHooks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace tw {

namespace {
HttpClient* g_instance = nullptr;
bool g_atExitRegistered = false;

// A transport that ignores the cap must not hand a huge body to the game.
void capBody(HttpTransferResult& r) {
    if (r.completed && r.body.size() > HttpClient::kMaxBodyBytes) {
        r.completed = false;
        r.body.clear();
        r.body.shrink_to_fit();
        r.error = "response body over " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
    }
}

bool hasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}
} // namespace

// At exit only the worker is stopped: releasing the pending requests could run destructors of
// game objects whose services are already gone.
void httpClientAtExit() {
    if (g_instance) g_instance->stopWorker();
}

HttpClient* HttpClient::instance() {
    if (!g_instance) {
        g_instance = new HttpClient();
        if (!g_atExitRegistered) {
            // Registered once per process: a client created after destroyInstance is found by the
            // same handler through the global.
            g_atExitRegistered = true;
            std::atexit(httpClientAtExit);
        }
    }
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = g_instance;
    if (!client) return;
    // Cleared first, so the frame hook no longer reaches this client and a later instance() makes
    // a new one.
    g_instance = nullptr;
    client->stopWorker();
    if (client->dispatching_) {
        client->orphaned_ = true; // the running dispatch finishes the job
        return;
    }
    delete client;
}

HttpClient::HttpClient() {
    // The hook goes through the global, not `this`: a hook list copied for the running frame
    // must never reach a client destroyed earlier in that frame.
    frameHook_ = FrameHooks::instance().add([] {
        if (g_instance) g_instance->dispatchResponses();
    });
}

HttpClient::~HttpClient() {
    *alive_ = false; // transfers still running on an asynchronous transport find no client
    // The worker must have ended before dropAll releases the requests. After destroyInstance this
    // second stop finds no thread to join.
    stopWorker();
    FrameHooks::instance().remove(frameHook_);
    dropAll();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = std::max(1, seconds);
}
void HttpClient::setTimeoutForRead(int seconds) {
    readTimeout_ = std::max(1, seconds);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    ++pending_;
    if (!hasWebScheme(request->getUrl())) {
        // Failures go through done_ as well, so the callback never runs inside send but in a later
        // dispatch.
        finishNow(request, "unsupported URL (only http and https): " + request->getUrl());
        return;
    }
    std::shared_ptr<HttpTransport> transport = backends().http;
    if (!transport) {
        finishNow(request, "no transport");
        return;
    }
    if (transport->isAsynchronous()) {
        startAsync(request, transport);
        return;
    }
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The URL travels with the job, so the worker reads nothing from the request object.
        jobs_.push_back(Job{request, std::move(transport), request->getUrl()});
    }
    wake_.notify_one();
}

void HttpClient::finishNow(HttpRequest* request, const std::string& error) {
    Finished f{request, {}};
    f.result.error = error;
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(std::move(f));
}

void HttpClient::startAsync(HttpRequest* request, const std::shared_ptr<HttpTransport>& transport) {
    HttpTransfer transfer;
    transfer.url = request->getUrl();
    transfer.connectTimeoutSeconds = connectTimeout_.load();
    transfer.readTimeoutSeconds = readTimeout_.load();
    transfer.maxBodyBytes = kMaxBodyBytes;
    transfer.abort = nullptr; // the transfer may outlive this client: it learns of that through `alive`
    // The list is used without the lock, so an asynchronous transport has to call back on the
    // thread that calls send.
    started_.push_back(request);
    std::shared_ptr<bool> alive = alive_;
    transport->start(transfer, [this, alive, request](HttpTransferResult result) {
        if (!*alive) return; // the client and its requests are gone
        auto it = std::find(started_.begin(), started_.end(), request);
        // A second callback for a transfer already answered finds no entry and is ignored. A
        // request sent twice has two entries, one for each answer.
        if (it == started_.end()) return;
        started_.erase(it);
        Finished f{request, std::move(result)};
        capBody(f.result);
        std::lock_guard<std::mutex> lock(mutex_);
        done_.push_back(std::move(f));
    });
}

void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    // A running perform is given this flag to end early; otherwise the join would last as long as
    // the transfer.
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over waiting jobs: they stay in jobs_ for dropAll.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpTransfer transfer;
        transfer.url = job.url;
        transfer.connectTimeoutSeconds = connectTimeout_.load();
        transfer.readTimeoutSeconds = readTimeout_.load();
        transfer.maxBodyBytes = kMaxBodyBytes;
        transfer.abort = &abort_;
        // The transfer runs without the lock, so send and dispatchResponses are not held up by it.
        Finished f{job.request, job.transport->perform(transfer)};
        job.transport.reset();
        capBody(f.result);
        std::lock_guard<std::mutex> lock(mutex_);
        done_.push_back(std::move(f));
    }
}

void HttpClient::dispatchResponses() {
    std::deque<Finished> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Callbacks run without the lock, so they may call send; what finishes meanwhile waits for
        // the next dispatch.
        batch.swap(done_);
    }
    dispatching_ = true;
    while (!batch.empty()) {
        Finished f = std::move(batch.front());
        batch.pop_front();
        // A callback has called destroyInstance: if the first of three does so, the other two are
        // released without being answered.
        if (orphaned_) {
            f.request->dropCallback();
            f.request->release();
        } else {
            deliver(f);
        }
    }
    dispatching_ = false;
    // Takes the place of the delete that destroyInstance skipped; no member may be touched after
    // it.
    if (orphaned_) delete this;
}

void HttpClient::deliver(Finished& f) {
    HttpTransferResult& r = f.result;
    auto* response = new HttpResponse(f.request);
    response->setResponseCode(r.statusCode);
    // Only a completed transfer with a status of 200 to 299 succeeds. A 404 gives the error "HTTP
    // status 404", and its body is still handed over below.
    if (!r.completed) {
        response->setErrorBuffer(r.error.empty() ? "transfer failed" : r.error);
    } else if (r.statusCode < 200 || r.statusCode > 299) {
        response->setErrorBuffer("HTTP status " + std::to_string(r.statusCode));
    } else {
        response->setSucceed(true);
    }
    response->setResponseData(std::move(r.body));
    // Counted off before the callback, which therefore no longer sees its own request as pending.
    --pending_;
    f.request->complete(this, response);
    response->release();
    f.request->release();
}

void HttpClient::dropAll() {
    std::deque<Job> jobs;
    std::deque<Finished> done;
    std::deque<HttpRequest*> started;
    // The lists are emptied into locals first, so destructors run by release meet empty lists and
    // an unlocked mutex.
    started.swap(started_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs.swap(jobs_);
        done.swap(done_);
    }
    for (HttpRequest* r : started) {
        r->dropCallback();
        r->release();
    }
    for (Job& j : jobs) {
        j.request->dropCallback();
        j.request->release();
    }
    for (Finished& f : done) {
        f.request->dropCallback();
        f.request->release();
    }
    pending_ = 0;
}

} // namespace tw
