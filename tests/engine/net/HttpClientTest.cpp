// The HTTP client against a real local server: outcomes, threads, frames, lifetimes, the body
// cap, the read time-out and shutdown with a stuck request.

#include "engine/net/HttpClient.h"
#include "LocalHttpServer.h"
#include "engine/backend/curl/CurlTransport.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Backends.h"
#include "support/Emulator.h"
#include "tests/engine/EngineTest.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace tw;
using namespace std::chrono_literals;

namespace {

// A callback target that notes what it was given and whether it still exists.
class Probe : public Ref {
public:
    // The flag is optional. When given, it must outlive the probe, since the destructor writes to
    // it.
    explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    // Copies all it needs out of the response, so tests can look at the results after the client
    // has let the response go.
    void onResponse(HttpClient* sender, HttpResponse* response) {
        ++calls;
        thread = std::this_thread::get_id();
        frame = Director::instance()->getTotalFrames();
        client = sender;
        succeed = response->isSucceed();
        code = response->getResponseCode();
        body = response->getResponseDataString();
        bodySize = response->getResponseData().size();
        error = response->getErrorBuffer();
        tag = response->getHttpRequest()->getTag();
        aliveInCallback = destroyed_ == nullptr || !*destroyed_;
        // Runs last, when the fields are already filled in: hooks read calls, send again or
        // destroy the client from here.
        if (onCall) onCall();
    }
    int calls = 0;
    std::thread::id thread;
    uint64_t frame = 0;
    HttpClient* client = nullptr;
    bool succeed = false;
    // No expected outcome is -1, so an untouched probe differs from a transfer that failed without
    // a status, which reports 0.
    long code = -1;
    std::string body;
    std::size_t bodySize = 0;
    std::string error;
    std::string tag;
    bool aliveInCallback = false;
    std::function<void()> onCall;

private:
    bool* destroyed_;
};

// A request that tells when it is gone.
class TrackedRequest : public HttpRequest {
public:
    // Unlike in Probe, the flag is required, because the destructor writes to it unchecked.
    explicit TrackedRequest(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedRequest() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// A transport that answers from a function, to see what the client hands a transport.
class FakeTransport : public HttpTransport {
public:
    std::function<HttpTransferResult(const HttpTransfer&)> answer;
    // A blocking transport may be run on the client's worker thread, so an answer that touches
    // data of the test needs a lock.
    HttpTransferResult perform(const HttpTransfer& t) override { return answer(t); }
};

// A transport like the browser's: start() returns at once and the test finishes each transfer
// later on the main thread, as the page's event loop would.
class DeferredTransport : public HttpTransport {
public:
    // Keeps a copy of the transfer and the completion function, so the test can inspect the one
    // and call the other whenever it likes, even after the client is gone.
    struct Started {
        HttpTransfer transfer;
        std::function<void(HttpTransferResult)> done;
        std::thread::id thread;
    };
    std::vector<Started> started;
    HttpTransferResult perform(const HttpTransfer&) override {
        // The client has to look at isAsynchronous() and choose start(); landing here means it
        // took the blocking path.
        ADD_FAILURE() << "an asynchronous transport is never asked to block";
        return {};
    }
    bool isAsynchronous() const override { return true; }
    void start(const HttpTransfer& t, std::function<void(HttpTransferResult)> done) override {
        started.push_back({t, std::move(done), std::this_thread::get_id()});
    }
    // A completed 200 answer of the given size; passing kCap + 1 gives one byte more than the
    // client accepts.
    static HttpTransferResult ok(std::size_t bytes) {
        HttpTransferResult r;
        r.completed = true;
        r.statusCode = 200;
        r.body.assign(bytes, 'x');
        return r;
    }
};

constexpr std::size_t kCap = HttpClient::kMaxBodyBytes;

// Maps a path to a canned reply and keeps no state, so the order of requests does not matter.
// Unknown paths get an empty 404.
ServerReply route(const std::string& path) {
    ServerReply r;
    if (path == "/ok")
        r.body = "hello";
    else if (path == "/empty")
        r.body = "";
    else if (path == "/missing")
        r = {404, "nope", {}, true, false};
    else if (path == "/boom")
        r = {500, "", {}, true, false};
    else if (path == "/hang")
        r.hang = true;
    else if (path == "/trickle")
        r.trickleMs = 300;
    else if (path == "/to-ok")
        r = {302, "", {"Location: /ok"}, true, false};
    else if (path == "/to-ftp")
        r = {302, "", {"Location: ftp://127.0.0.1/x"}, true, false};
    else if (path == "/to-file")
        r = {302, "", {"Location: file:///x"}, true, false};
    else if (path == "/cap")
        r.body.assign(kCap, 'a');
    else if (path == "/cap+1")
        r.body.assign(kCap + 1, 'a');
    else if (path == "/cap+1-unsized")
        r = {200, std::string(kCap + 1, 'a'), {}, false, false};
    else
        r = {404, "", {}, true, false};
    return r;
}

class HttpClientTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops a client left from before, so every test starts with default time-outs and an
        // empty queue.
        HttpClient::destroyInstance();
        installCurlTransport();
        client = HttpClient::instance();
    }
    void TearDown() override {
        // The client goes first, while the server it may be talking to still exists; the server is
        // a member and is destroyed only after TearDown.
        HttpClient::destroyInstance();
        // Many tests replace or clear the global transport, so it is put back for whatever runs
        // next.
        installCurlTransport();
        EngineTest::TearDown();
    }

    /// Sends a GET to `url` with `probe` as its target; the test keeps no reference to the request.
    void get(const std::string& url, Probe* probe, const std::string& tag = "") {
        HttpRequest* req = HttpRequest::create();
        req->setUrl(url);
        req->setRequestType(HttpRequest::Type::GET);
        req->setTag(tag);
        req->setResponseCallback(probe, &Probe::onResponse);
        client->send(req);
    }
    /// Runs frames until `done` holds or `seconds` pass.
    bool stepUntil(const std::function<bool()>& done, double seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            step();
            // Gives the worker and the server time to get on, instead of spinning through frames.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    LocalHttpServer server{route};
    HttpClient* client = nullptr;
};

// One URL with what the callback should see. A code of 0 stands for a transfer that got no HTTP
// status at all.
struct OutcomeCase {
    std::string name;
    std::string
        path; // "/..." goes to the local server, "@refused" to a closed port, else the URL as it stands
    bool succeed;
    long code;
    std::string body;
    std::string errorPart; // must appear in the error text of a failure ("": any text)
};
// Failure messages name the case, not its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with the table of cases, so every case gets its own server and client.
class HttpOutcomeTest : public HttpClientTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HttpOutcomeTest, DeliversStatusBodyAndError) {
    const OutcomeCase& c = GetParam();
    std::string url = c.path;
    if (c.path == "@refused")
        url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/";
    else if (!c.path.empty() && c.path[0] == '/')
        url = server.url(c.path);
    RefPtr<Probe> probe(new Probe());
    // new leaves a count of one and the RefPtr adds another, so this brings it back to one.
    probe->release(); // the RefPtr holds the only reference
    get(url, probe.get());
    ASSERT_TRUE(stepUntil([&] { return probe->calls > 0; }));
    // A few frames more, to catch an answer that is delivered twice.
    step(3);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->succeed, c.succeed);
    EXPECT_EQ(probe->code, c.code);
    EXPECT_EQ(probe->body, c.body);
    // Success comes with an empty error text and failure with a non-empty one, whether or not the
    // case names a part to look for.
    if (c.succeed) {
        EXPECT_EQ(probe->error, "");
    } else if (!c.errorPart.empty()) {
        EXPECT_NE(probe->error.find(c.errorPart), std::string::npos) << probe->error;
    }
    if (!c.succeed) {
        EXPECT_FALSE(probe->error.empty());
    }
    EXPECT_EQ(client->pendingCount(), 0u);
}

// A 404 counts as a failure but still delivers its body. A redirect to another scheme is not
// followed and leaves the 302 of the redirect itself, while URLs refused up front give 0.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HttpOutcomeTest,
    ::testing::Values(OutcomeCase{"ok", "/ok", true, 200, "hello", ""},
                      OutcomeCase{"emptyBody", "/empty", true, 200, "", ""},
                      OutcomeCase{"notFound", "/missing", false, 404, "nope", "404"},
                      OutcomeCase{"serverError", "/boom", false, 500, "", "500"},
                      OutcomeCase{"redirectSameScheme", "/to-ok", true, 200, "hello", ""},
                      OutcomeCase{"redirectToFtp", "/to-ftp", false, 302, "", "\"ftp\" not supported"},
                      OutcomeCase{"redirectToFile", "/to-file", false, 302, "", "\"file\" not supported"},
                      OutcomeCase{"refused", "@refused", false, 0, "", "connect"},
                      OutcomeCase{"ftpUrl", "ftp://127.0.0.1/x", false, 0, "", "unsupported URL"},
                      OutcomeCase{"fileUrl", "file:///x", false, 0, "", "unsupported URL"},
                      OutcomeCase{"noScheme", "127.0.0.1/ok", false, 0, "", "unsupported URL"},
                      OutcomeCase{"emptyUrl", "", false, 0, "", "unsupported URL"},
                      OutcomeCase{"schemeOnly", "http://", false, 0, "", "unsupported URL"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return i.param.name; });

TEST_F(HttpClientTest, RejectedUrlsNeverReachTheNetwork) {
    // Both URLs point at the real port of the local server, so a request that slipped through
    // would be counted as a connection. "HTTPX" begins like a valid scheme, which a plain prefix
    // comparison would accept.
    Probe* probe = new Probe();
    get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok", probe);
    get("HTTPX://127.0.0.1:" + std::to_string(server.port()) + "/ok", probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 2; }));
    EXPECT_EQ(server.connections(), 0);
    // Upper-case schemes are still http.
    get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 3; }));
    EXPECT_TRUE(probe->succeed);
    probe->release();
}

TEST_F(HttpClientTest, CallbackRunsOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    Probe* probe = new Probe();
    // Moves the frame count off its starting value before it is noted, so the later comparison is
    // with a real frame.
    step();
    const uint64_t sendFrame = Director::instance()->getTotalFrames();
    get(server.url("/ok"), probe);
    // Give the worker ample time to finish: the answer must still wait for a frame.
    std::this_thread::sleep_for(300ms);
    // No frame has run since the send, so even a finished answer has to be waiting still.
    EXPECT_EQ(probe->calls, 0);
    step();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->thread, mainThread);
    EXPECT_GT(probe->frame, sendFrame);
    EXPECT_EQ(probe->client, client);
    probe->release();
}

TEST_F(HttpClientTest, ImmediateFailuresAlsoWaitForTheNextDelivery) {
    // Without a transport both requests fail at once, which makes the answers ready before any
    // frame runs.
    backends().http = nullptr;
    Probe* probe = new Probe();
    get(server.url("/ok"), probe, "first");
    get("gopher://x/", probe, "second");
    EXPECT_EQ(probe->calls, 0); // never inside send
    EXPECT_EQ(client->pendingCount(), 2u);
    // Delivers directly, without a frame. Both answers come in one pass and in the order sent, so
    // the probe ends up holding the second.
    client->dispatchResponses();
    EXPECT_EQ(probe->calls, 2);
    EXPECT_EQ(probe->tag, "second");
    EXPECT_FALSE(probe->succeed);
    // The URL is checked before the transport: with both at fault, the error names the URL.
    EXPECT_NE(probe->error.find("unsupported URL"), std::string::npos);
    EXPECT_EQ(client->pendingCount(), 0u);
    probe->release();
}

TEST_F(HttpClientTest, WithoutATransportEveryRequestFails) {
    backends().http = nullptr;
    Probe* probe = new Probe();
    get(server.url("/ok"), probe);
    client->dispatchResponses();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(probe->succeed);
    EXPECT_EQ(probe->error, "no transport");
    EXPECT_EQ(server.connections(), 0);
    probe->release();
}

TEST_F(HttpClientTest, ASendFromACallbackIsAnsweredInALaterDelivery) {
    backends().http = nullptr; // every answer is ready at once
    Probe* probe = new Probe();
    probe->onCall = [&] {
        // Sends again only on the first call; without the condition each answer would cause
        // another request.
        if (probe->calls == 1) get(server.url("/ok"), probe);
    };
    get(server.url("/ok"), probe);
    client->dispatchResponses();
    // One pass delivers just the answers that were ready when it began. If it went on until none
    // were left, a callback that keeps sending could hold up the frame for good.
    EXPECT_EQ(probe->calls, 1);
    client->dispatchResponses();
    EXPECT_EQ(probe->calls, 2);
    probe->release();
}

TEST_F(HttpClientTest, TargetAndRequestStayAliveUntilTheCallbackRan) {
    bool probeGone = false;
    bool requestGone = false;
    Probe* probe = new Probe(&probeGone);
    auto* req = new TrackedRequest(&requestGone);
    req->setUrl(server.url("/ok"));
    req->setResponseCallback(probe, &Probe::onResponse);
    // The request holds its target, which is what keeps the probe alive once the test has let go.
    EXPECT_EQ(req->getTarget(), probe);
    client->send(req);
    req->release();   // the caller lets go of the request right after send
    probe->release(); // and of the only outside reference to the target
    // Empties the pool so that no pending autorelease can be what keeps the two objects alive.
    AutoreleasePool::instance().drain();
    EXPECT_FALSE(probeGone);
    EXPECT_FALSE(requestGone);
    // Waits on the flag and not on probe->calls, because the probe is deleted as soon as its
    // callback has run.
    ASSERT_TRUE(stepUntil([&] { return probeGone; }));
    EXPECT_TRUE(requestGone);
}

TEST_F(HttpClientTest, ACallbackThatKeepsTheResponseKeepsItsRequest) {
    // Holds on to the response beyond the callback, as a game object might.
    struct Keeper : Ref {
        RefPtr<HttpResponse> kept;
        void onResponse(HttpClient*, HttpResponse* r) { kept = r; }
    };
    auto* keeper = new Keeper();
    bool requestGone = false;
    auto* req = new TrackedRequest(&requestGone);
    req->setUrl(server.url("/ok"));
    req->setTag("kept");
    req->setResponseCallback(keeper, &Keeper::onResponse);
    client->send(req);
    req->release();
    ASSERT_TRUE(stepUntil([&] { return static_cast<bool>(keeper->kept); }));
    EXPECT_FALSE(requestGone);
    EXPECT_EQ(keeper->kept->getHttpRequest()->getTag(), "kept");
    // Otherwise keeper, response and request would hold each other in a ring and none of them
    // would be freed.
    EXPECT_EQ(keeper->kept->getHttpRequest()->getTarget(), nullptr); // the target is let go after the call
    EXPECT_EQ(keeper->getReferenceCount(), 1u);
    // The response held the last reference to its request, so dropping the one frees the other.
    keeper->kept = nullptr;
    EXPECT_TRUE(requestGone);
    keeper->release();
}

TEST_F(HttpClientTest, RequestsAreAnsweredInTheOrderSent) {
    std::vector<std::string> order;
    struct Recorder : Ref {
        // Points at the vector in the test body, which outlives the recorder's use of it.
        std::vector<std::string>* order;
        void onResponse(HttpClient*, HttpResponse* r) {
            order->push_back(r->getHttpRequest()->getTag() + ":" + std::to_string(r->getResponseCode()));
        }
    };
    auto* rec = new Recorder();
    rec->order = &order;
    const char* paths[] = {"/ok", "/missing", "/empty", "/boom"};
    for (const char* p : paths) {
        HttpRequest* req = HttpRequest::create();
        req->setUrl(server.url(p));
        req->setTag(p);
        req->setResponseCallback(rec, &Recorder::onResponse);
        client->send(req);
    }
    // Counted before any frame has run, so all four are still pending, whatever the worker has
    // done by now.
    EXPECT_EQ(client->pendingCount(), 4u);
    ASSERT_TRUE(stepUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/ok:200", "/missing:404", "/empty:200", "/boom:500"}));
    EXPECT_EQ(client->pendingCount(), 0u);
    rec->release();
}

TEST_F(HttpClientTest, BodiesAreCappedAtEightMebibytes) {
    struct Case {
        const char* path;
        bool succeed;
        std::size_t size;
    } cases[] = {{"/cap", true, kCap}, {"/cap+1", false, 0}, {"/cap+1-unsized", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new probe for each case, so calls starts from zero again.
        Probe* probe = new Probe();
        get(server.url(c.path), probe);
        ASSERT_TRUE(stepUntil([&] { return probe->calls == 1; }));
        EXPECT_EQ(probe->succeed, c.succeed) << probe->error;
        // A refused body is dropped whole; the callback does not get the first part of it.
        EXPECT_EQ(probe->bodySize, c.size);
        if (!c.succeed) {
            EXPECT_NE(probe->error.find("body over"), std::string::npos) << probe->error;
        }
        probe->release();
    }
}

TEST_F(HttpClientTest, AnOversizedBodyFromAnyTransportIsRefused) {
    auto fake = std::make_shared<FakeTransport>();
    // This transport ignores the limit it was given and reports success, so the refusal has to
    // come from the client's own check.
    fake->answer = [](const HttpTransfer&) {
        HttpTransferResult r;
        r.completed = true;
        r.statusCode = 200;
        r.body.assign(kCap + 1, 'x');
        return r;
    };
    backends().http = fake;
    Probe* probe = new Probe();
    get("http://example.invalid/", probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 1; }));
    EXPECT_FALSE(probe->succeed);
    EXPECT_EQ(probe->bodySize, 0u);
    probe->release();
}

TEST_F(HttpClientTest, TimeOutsAndCapReachTheTransport) {
    std::mutex m;
    std::vector<HttpTransfer> seen;
    auto fake = std::make_shared<FakeTransport>();
    fake->answer = [&](const HttpTransfer& t) {
        // The answer may run on the worker while the test body owns the vector, so both sides take
        // the lock.
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(t);
        HttpTransferResult r;
        r.completed = true;
        r.statusCode = 200;
        return r;
    };
    backends().http = fake;
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    Probe* probe = new Probe();
    get("http://example.invalid/a", probe);
    // The first answer has to be in before the time-outs change, or the first transfer might pick
    // up the new values.
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 1; }));
    client->setTimeoutForConnect(7);
    client->setTimeoutForRead(15);
    get("https://example.invalid/b", probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 2; }));
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].url, "http://example.invalid/a");
    EXPECT_EQ(seen[0].connectTimeoutSeconds, 30);
    EXPECT_EQ(seen[0].readTimeoutSeconds, 60);
    EXPECT_EQ(seen[1].url, "https://example.invalid/b");
    // New values apply to requests sent after the change, while the first transfer above kept the
    // defaults of 30 and 60.
    EXPECT_EQ(seen[1].connectTimeoutSeconds, 7);
    EXPECT_EQ(seen[1].readTimeoutSeconds, 15);
    EXPECT_EQ(seen[1].maxBodyBytes, kCap);
    // The transport needs this to notice that the client wants a running transfer stopped.
    ASSERT_NE(seen[1].abort, nullptr);
    probe->release();
}

TEST_F(HttpClientTest, AServerThatNeverAnswersHitsTheReadTimeOut) {
    client->setTimeoutForRead(1);
    Probe* probe = new Probe();
    get(server.url("/hang"), probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 1; }, 30));
    EXPECT_FALSE(probe->succeed);
    // The connection was made but no status line came back, so the code stays 0.
    EXPECT_EQ(probe->code, 0);
    EXPECT_NE(probe->error.find("timed out"), std::string::npos) << probe->error;
    // The worker is free again afterwards.
    get(server.url("/ok"), probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 2; }));
    EXPECT_TRUE(probe->succeed);
    probe->release();
}

// A byte now and then satisfies the read time-out; the whole request still has an end.
TEST_F(HttpClientTest, AServerThatTricklesBytesHitsTheOverallTimeOut) {
    client->setTimeoutForConnect(1);
    // The server sends something every 300 ms, well inside this one second, so the read time-out
    // alone would not end the request.
    client->setTimeoutForRead(1);
    Probe* probe = new Probe();
    get(server.url("/trickle"), probe);
    ASSERT_TRUE(stepUntil([&] { return probe->calls == 1; }, 20));
    EXPECT_FALSE(probe->succeed);
    EXPECT_NE(probe->error.find("timed out"), std::string::npos) << probe->error;
    probe->release();
}

TEST_F(HttpClientTest, ShutdownAbortsAStuckRequestAndReleasesEverything) {
    // Much longer than the 20 s allowed below, so a shutdown that sat out the time-out would be
    // noticed.
    client->setTimeoutForRead(120);
    bool stuckGone = false, queuedGone = false, doneGone = false;
    auto* stuck = new Probe(&stuckGone);
    auto* queued = new Probe(&queuedGone);
    auto* done = new Probe(&doneGone);
    get(server.url("/hang"), stuck);
    get(server.url("/ok"), queued); // waits behind the stuck one
    // Waits until the server has seen the connection, so the first request really is in progress
    // and the second is queued behind it.
    ASSERT_TRUE(stepUntil([&] { return server.connections() == 1; }));
    // Makes the third request fail at once. No frame runs after this, so its answer is ready but
    // undelivered when the client goes.
    backends().http = nullptr;
    get(server.url("/ok"), done); // finished, never delivered
    stuck->release();
    queued->release();
    done->release();
    // The test has given up its references, so from here on only the client keeps the three probes
    // alive.
    EXPECT_FALSE(stuckGone || queuedGone || doneGone);

    auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 20.0) << "shutdown waited for the read time-out";
    EXPECT_TRUE(stuckGone);
    EXPECT_TRUE(queuedGone);
    EXPECT_TRUE(doneGone);
    step(2); // the frame hook must not touch the destroyed client
    // Still the one stuck connection: the queued request was dropped and not sent during shutdown.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(HttpClientTest, ProcessExitDoesNotWaitForAStuckRequest) {
    if (emulator::active()) GTEST_SKIP() << "the child run cannot start under the emulator";
    // The client and the server have threads of their own, and a plain fork copies only the
    // calling one. This style starts the test program afresh for the child, which then builds its
    // own fixture.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with a request in progress and a read time-out of 300 s. Exit code 7 shows
    // that it got through its normal exit; a wait for the worker would hang here.
    EXPECT_EXIT(
        {
            client->setTimeoutForRead(300);
            get(server.url("/hang"), new Probe());
            while (server.connections() == 0) std::this_thread::sleep_for(5ms);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(HttpClientTest, DestroyingTheClientFromACallbackDropsTheRest) {
    backends().http = nullptr;
    bool secondGone = false;
    auto* first = new Probe();
    auto* second = new Probe(&secondGone);
    // Destroys the client in the middle of its own delivery pass, with the second answer of that
    // pass still to come.
    first->onCall = [] { HttpClient::destroyInstance(); };
    get(server.url("/a"), first);
    get(server.url("/b"), second);
    // Leaves the client as the only holder, so the flag turns true once the client drops the
    // request.
    second->release();
    step();
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(secondGone); // dropped without a call
    first->release();
    // A fresh client works as before.
    client = HttpClient::instance();
    installCurlTransport();
    auto* third = new Probe();
    get(server.url("/ok"), third);
    ASSERT_TRUE(stepUntil([&] { return third->calls == 1; }));
    EXPECT_TRUE(third->succeed);
    third->release();
}

TEST_F(HttpClientTest, ACallbackWithoutTargetAndAPlainFunction) {
    int calls = 0;
    long code = 0;
    HttpRequest* req = HttpRequest::create();
    req->setUrl(server.url("/missing"));
    req->setResponseCallback([&](HttpClient*, HttpResponse* r) {
        ++calls;
        code = r->getResponseCode();
    });
    int userData = 42;
    // The client only carries this pointer along; the integer belongs to the test and has to
    // outlive the request.
    req->setUserData(&userData);
    EXPECT_EQ(req->getUserData(), &userData);
    client->send(req);
    ASSERT_TRUE(stepUntil([&] { return calls == 1; }));
    EXPECT_EQ(code, 404);
    // A request without any callback is fine too.
    HttpRequest* silent = HttpRequest::create();
    silent->setUrl(server.url("/ok"));
    client->send(silent);
    // With no callback to observe, the pending count is the only sign that the request has
    // finished.
    ASSERT_TRUE(stepUntil([&] { return client->pendingCount() == 0; }));
}

} // namespace

TEST_F(HttpClientTest, AnAsynchronousTransportIsStartedOnTheMainThreadAndAnsweredInALaterFrame) {
    auto fake = std::make_shared<DeferredTransport>();
    backends().http = fake;
    auto* probe = new Probe();
    get("http://example.invalid/a", probe, "a");
    get("http://example.invalid/b", probe, "b");
    // Both were started inside send, before any frame and without waiting for each other, unlike
    // the requests that queue for the worker.
    ASSERT_EQ(fake->started.size(), 2u);
    EXPECT_EQ(fake->started[0].thread, std::this_thread::get_id());
    EXPECT_EQ(fake->started[1].transfer.url, "http://example.invalid/b");
    EXPECT_EQ(fake->started[1].transfer.maxBodyBytes, kCap);
    // Finished out of order: each answer arrives with the next delivery, the oversized one refused.
    fake->started[1].done(DeferredTransport::ok(3));
    // Finishing a transfer only queues its answer; the callback still waits for the next frame,
    // though this is the main thread already.
    EXPECT_EQ(probe->calls, 0);
    step();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->tag, "b");
    EXPECT_EQ(probe->body, "xxx");
    // One byte over the limit, so the client's own size check covers asynchronous transports as
    // well.
    fake->started[0].done(DeferredTransport::ok(kCap + 1));
    step();
    EXPECT_EQ(probe->calls, 2);
    EXPECT_EQ(probe->tag, "a");
    EXPECT_FALSE(probe->succeed);
    EXPECT_EQ(client->pendingCount(), 0u);
    probe->release();
}

TEST_F(HttpClientTest, ShutdownLetsGoOfAsynchronousTransfersAndIgnoresTheirLateAnswers) {
    auto fake = std::make_shared<DeferredTransport>();
    backends().http = fake;
    bool gone = false;
    auto* probe = new Probe(&gone);
    get("http://example.invalid/late", probe);
    probe->release();
    EXPECT_FALSE(gone);
    HttpClient::destroyInstance();
    // The client lets go of the target at shutdown, although the transport still holds the
    // completion function of the unfinished transfer.
    EXPECT_TRUE(gone);
    ASSERT_EQ(fake->started.size(), 1u);
    // The completion function has outlived the client it was made for, so it must find that out
    // and drop the answer.
    fake->started[0].done(DeferredTransport::ok(1)); // the page answers after the client is gone
    step(2);
    client = HttpClient::instance();
    // The late answer has not turned up in the new client either.
    EXPECT_EQ(client->pendingCount(), 0u);
}
