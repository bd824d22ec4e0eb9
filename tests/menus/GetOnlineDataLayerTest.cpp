// The development screen that replaces the level data from a server: the button, the request it
// sends, what a good download changes and that every kind of failed download changes nothing.

#include "support/LevelLoopFixture.h"

#include "data/LevelData.h"
#include "menus/GetOnlineDataLayer.h"
#include "widgets/BaseButton.h"

#include "engine/backend/curl/CurlTransport.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Backends.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelTTF.h"

#include "engine/net/LocalHttpServer.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Answers every transfer with a canned result and writes down what it was asked.
class FakeTransport : public tw::HttpTransport {
public:
    explicit FakeTransport(tw::HttpTransferResult result) : result_(std::move(result)) {}
    // Each call records the URL before it may wait, so urls() already lists a request that is
    // still pending. The wait gives up the mutex while it sleeps, which lets the test thread call
    // urls() or release() in the meantime. The same canned result answers every call.
    tw::HttpTransferResult perform(const tw::HttpTransfer& t) override {
        std::unique_lock<std::mutex> lock(mutex_);
        urls_.push_back(t.url);
        readTimeouts_.push_back(t.readTimeoutSeconds);
        opened_.wait(lock, [&] { return !held_ || (t.abort && t.abort->load()); });
        return result_;
    }
    /// While held, transfers wait (the request stays pending) until release.
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    // The lock ends before the notify, so a woken transfer can take the mutex at once. Setting
    // held_ under the mutex keeps a transfer that is just about to wait from missing the change.
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        opened_.notify_all();
    }
    // Returns a copy made under the lock, so the test can compare it while transfers still append
    // to the list.
    std::vector<std::string> urls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }

private:
    tw::HttpTransferResult result_;
    // Guards urls_, readTimeouts_ and held_, which the test and the transferring thread share.
    // result_ needs no guard because it is set once, in the constructor, and only copied
    // afterwards.
    std::mutex mutex_;
    std::vector<std::string> urls_;
    std::vector<int> readTimeouts_;
    std::condition_variable opened_;
    bool held_ = false;
};

// completed means that an HTTP answer arrived, whatever its status, so a 404 or 500 built here is
// a completed transfer too.
tw::HttpTransferResult reply(long status, const std::string& body) {
    tw::HttpTransferResult r;
    r.completed = true;
    r.statusCode = status;
    r.body.assign(body.begin(), body.end());
    return r;
}

// Unlike reply(), this sets neither completed nor a status: the transfer broke before any HTTP
// answer, and the error text is all there is to show.
tw::HttpTransferResult brokenTransfer(const std::string& why) {
    tw::HttpTransferResult r;
    r.error = why;
    return r;
}

// Two levels, unlike the three the fixture starts with.
constexpr const char* kServerLevels = R"({"link":{"content":{},"info":{"contentID":[1,2],
    "1":{"type":1,"time":90,"startime1":10,"startime2":20,"startime3":30},
    "2":{"type":2,"time":95,"startime1":11,"startime2":21,"startime3":31}}}})";

} // namespace

// Builds on the three-level fixture and adds control of the process-wide HTTP transport. A test
// calls setServer, installs a transport, makes the layer, presses the button and then steps frames
// until the answer is in.
class GetOnlineDataLayerTest : public LevelLoopTest {
protected:
    void SetUp() override {
        LevelLoopTest::SetUp();
        savedTransport_ = tw::backends().http;
    }
    // The client is destroyed while the test's transport is still installed; only then does the
    // saved one return, so neither is carried into the next test. The base class is torn down
    // last, mirroring SetUp.
    void TearDown() override {
        tw::HttpClient::destroyInstance();
        tw::backends().http = savedTransport_;
        LevelLoopTest::TearDown();
    }

    /// The development server the layers made here fetch from (none at first).
    std::string server_;
    void setServer(const std::string& url) { server_ = url; }
    // The address is handed over at creation, so setServer has to come first. A null layer is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value;
    // callers assert on the result themselves.
    GetOnlineDataLayer* makeLayer() {
        GetOnlineDataLayer* layer = GetOnlineDataLayer::create(server_);
        EXPECT_NE(layer, nullptr);
        if (layer) addToScene(layer);
        step();
        return layer;
    }
    // The backend table and the caller share ownership, so a test can still hold, release or query
    // the fake after installing it.
    std::shared_ptr<FakeTransport> useFake(tw::HttpTransferResult result) {
        auto fake = std::make_shared<FakeTransport>(std::move(result));
        tw::backends().http = fake;
        return fake;
    }
    // Steps frames until every sent request has been answered (bounded).
    void waitForResponses() {
        // At most 1000 rounds with a 2 ms sleep each, so a request that hangs costs a little over
        // two seconds instead of blocking the run. The sleep gives the worker time and the step
        // lets the frame loop handle the answer.
        for (int i = 0; i < 1000 && tw::HttpClient::instance()->pendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(tw::HttpClient::instance()->pendingCount(), 0u) << "the request never answered";
    }
    // Collects from the whole subtree in the order of the walk. The failure tests rely on that
    // order: the outcome label comes first and the reason under it second.
    static std::vector<tw::LabelTTF*> labels(tw::Node* root) {
        std::vector<tw::LabelTTF*> out;
        collect(root, [&](tw::Node* n) {
            if (auto* l = dynamic_cast<tw::LabelTTF*>(n)) out.push_back(l);
        });
        return out;
    }

    std::shared_ptr<tw::HttpTransport> savedTransport_;
};

TEST_F(GetOnlineDataLayerTest, FetchButtonSitsInTheLowerRightCornerAheadOfEveryDialog) {
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    BaseButton* btn = layer->getFetchButton();
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->getParent(), layer);
    EXPECT_EQ(btn->getTouchPriority(), -4);
    EXPECT_TRUE(btn->getIsTouch());
    tw::Director* d = tw::Director::instance();
    tw::Rect box = btn->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x + box.size.width, d->getVisibleOrigin().x + d->getVisibleSize().width);
    EXPECT_FLOAT_EQ(box.origin.y, d->getVisibleOrigin().y);
    // A button without an image could still sit exactly in the corner, so the width is checked
    // separately.
    EXPECT_GT(box.size.width, 0.f);
    EXPECT_FALSE(screenshot("idle").empty());
}

TEST_F(GetOnlineDataLayerTest, TapDownloadsReplacesTheLevelsAndReturnsToTheMap) {
    // The trailing slash is deliberate: the request below must still have a single slash before
    // game.json.
    setServer("http://10.0.0.7:8000/");
    auto fake = useFake(reply(200, kServerLevels));
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    // Three levels beforehand make the later count of two proof that the data was replaced, not
    // merged.
    ASSERT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 3);

    tw::Rect box = layer->getFetchButton()->getBoundingBox();
    fake->hold(); // the answer waits until the pending state is checked, however fast the worker is
    tap(tw::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    EXPECT_EQ(tw::HttpClient::instance()->getTimeoutForRead(), 15);
    step();
    EXPECT_FALSE(layer->getFetchButton()->getIsTouch()) << "disabled while the request is pending";
    EXPECT_EQ(spy.count(msg::ChangeLayer), 0) << "nothing happens before the answer";
    fake->release();
    waitForResponses();

    EXPECT_EQ(fake->urls(), std::vector<std::string>{"http://10.0.0.7:8000/game.json"});
    EXPECT_NE(std::find(log.begin(), log.end(), "---***( URL:http://10.0.0.7:8000/game.json )***---"),
              log.end());
    EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 2);
    // Level 2 has time 95 in kServerLevels, so this checks the downloaded contents and not just
    // the number of levels.
    EXPECT_EQ(LevelData::readInfo(gd()->getGameJsonDic(), 2).time, 95);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>{0});
    EXPECT_TRUE(layer->getFetchButton()->getIsTouch());

    // The search starts at the scene because the outcome label is placed there and not in the
    // layer. A success shows one label; a failure shows two.
    auto shown = labels(scene());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getString(), "Success!");
    EXPECT_EQ(shown[0]->getColor(), (tw::Color3B{0, 255, 0}));
    EXPECT_FLOAT_EQ(shown[0]->getFontSize(), 60.f);
    step(30);
    EXPECT_FALSE(screenshot("success").empty());
    stepSeconds(3.2);
    EXPECT_TRUE(labels(scene()).empty()) << "the label removes itself after rising";
}

TEST_F(GetOnlineDataLayerTest, PressWhilePendingSendsNoSecondRequest) {
    setServer("http://10.0.0.7:8000");
    auto fake = useFake(reply(200, kServerLevels));
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    tw::Rect box = layer->getFetchButton()->getBoundingBox();
    tw::Point centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    fake->hold();
    tap(centre);
    step(3);
    // Without this the test could pass for the wrong reason: had the first request already been
    // answered, the second tap would not be a press while pending.
    ASSERT_EQ(tw::HttpClient::instance()->pendingCount(), 1u);
    tap(centre);
    step(3);
    EXPECT_EQ(tw::HttpClient::instance()->pendingCount(), 1u);
    fake->release();
    waitForResponses();
    // The pending count covers the moment of the second tap; the fake's list also rules out a
    // second transfer started later.
    EXPECT_EQ(fake->urls().size(), 1u);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>{0});
}

struct FailedFetch {
    const char* name;
    const char* server; // base address; empty: none configured
    bool fake;          // answer from the fake transport (else nothing is installed)
    tw::HttpTransferResult result;
    const char* why = ""; // part of the reason shown under "Failed!"
};

TEST_F(GetOnlineDataLayerTest, EveryFailedFetchKeepsTheLevelDataAndStillReturnsToTheMap) {
    // The first case carries a good reply, so only the missing address can make it fail. The
    // truncated case keeps 40 characters of kServerLevels, which ends inside the key "contentID"
    // before its closing quote.
    const FailedFetch cases[] = {
        {"no server configured", "", true, reply(200, kServerLevels)},
        {"not found", "http://10.0.0.7", true, reply(404, "not here\nsecond line"), "HTTP 404: not here"},
        {"refused as too large", "http://10.0.0.7", true,
         reply(413, "the level file is 12000000 bytes, over the server's --max-bytes 8388608\n"),
         "HTTP 413: the level file is 12000000 bytes, over the server's --max-bytes 8388608"},
        {"server error", "http://10.0.0.7", true, reply(500, ""), "HTTP 500"},
        {"empty body", "http://10.0.0.7", true, reply(200, ""), "an empty answer"},
        {"not JSON", "http://10.0.0.7", true, reply(200, "<html>nope</html>"), "not a level document"},
        {"truncated JSON", "http://10.0.0.7", true, reply(200, std::string(kServerLevels).substr(0, 40))},
        {"array", "http://10.0.0.7", true, reply(200, "[1,2,3]")},
        {"object without levels", "http://10.0.0.7", true, reply(200, R"({"link":{"info":{}}})")},
        {"connection refused", "http://10.0.0.7", true, brokenTransfer("connection refused"),
         "connection refused"},
        {"no transport", "http://10.0.0.7", false, {}},
    };
    for (const FailedFetch& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the recorded messages and the three levels are reset
        // each time; otherwise the message list would grow past the single 0 expected below.
        spy.clear();
        setLevels(kLevels);
        // A full copy, compared as a whole later, also catches a partial change that leaves the
        // level count at 3.
        const Json::Value before = gd()->getGameJsonValue();
        setServer(c.server);
        std::shared_ptr<FakeTransport> fake;
        if (c.fake) {
            fake = useFake(c.result);
        } else {
            tw::backends().http = nullptr;
        }
        GetOnlineDataLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        // Calls the handler directly, without going through touch handling, which the tap tests
        // cover.
        layer->pressBtn(layer->getFetchButton());
        waitForResponses();

        if (fake && *c.server == '\0') {
            EXPECT_TRUE(fake->urls().empty()) << "no transfer without a server";
        }
        EXPECT_EQ(gd()->getGameJsonValue(), before);
        EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 3);
        EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>{0});
        auto shown = labels(scene());
        ASSERT_EQ(shown.size(), 2u) << "Failed! and the reason under it";
        EXPECT_EQ(shown[0]->getString(), "Failed!");
        EXPECT_EQ(shown[0]->getColor(), (tw::Color3B{255, 0, 0}));
        EXPECT_FALSE(shown[1]->getString().empty());
        // Cases without a why use the empty string, which find() locates at position 0, so for
        // them only the non-empty check above counts.
        EXPECT_NE(shown[1]->getString().find(c.why), std::string::npos) << shown[1]->getString();
        if (std::string(c.name) == "not found") {
            step(30);
            EXPECT_FALSE(screenshot("failed").empty());
        }
        layer->removeFromParent();
        // Labels left on the scene would add to the next case's count and break its check for
        // exactly two.
        shown[0]->removeFromParent(); // the outcome rises on the scene, the reason with it
        step();
    }
}

TEST_F(GetOnlineDataLayerTest, LocalServerSuccessAndNotFound) {
    tw::installCurlTransport();
    bool missing = false;
    std::vector<std::string> paths;
    std::mutex m;
    // The handler captures missing, paths and m by reference. They are declared before the server
    // and so outlive it. The mutex is there because requests may be handled on another thread.
    LocalHttpServer server([&](const std::string& path) {
        std::lock_guard<std::mutex> lock(m);
        paths.push_back(path);
        ServerReply r;
        if (missing) {
            r.status = 404;
            r.body = "not here";
        } else {
            r.body = kServerLevels;
        }
        return r;
    });
    setServer(server.url(""));
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);

    missing = true;
    layer->pressBtn(layer->getFetchButton());
    waitForResponses();
    EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 3);

    // Changed only after the first answer is in. The same layer is pressed again, which shows that
    // a failed fetch leaves the button usable.
    missing = false;
    layer->pressBtn(layer->getFetchButton());
    waitForResponses();
    EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 2);

    // One message for the failure and one for the success, both with value 0.
    EXPECT_EQ(spy.ints(msg::ChangeLayer), (std::vector<int>{0, 0}));
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(paths, (std::vector<std::string>{"/game.json", "/game.json"}));
}

TEST_F(GetOnlineDataLayerTest, UnreachableServerFails) {
    tw::installCurlTransport();
    setServer("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()));
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    layer->pressBtn(layer->getFetchButton());
    waitForResponses();
    EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 3);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>{0});
    auto shown = labels(scene());
    // Two labels mean that a reason is shown; its wording comes from the real transport and is not
    // fixed here.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getString(), "Failed!");
}

TEST_F(GetOnlineDataLayerTest, LayerRemovedWhilePendingStaysAliveForTheAnswer) {
    setServer("http://10.0.0.7");
    useFake(reply(200, kServerLevels));
    GetOnlineDataLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    layer->pressBtn(layer->getFetchButton());
    layer->removeFromParent(); // the scene no longer holds it; the request does
    // The layer pointer must not be used from here on, since the request may drop the last
    // reference once it is answered. The checks therefore look only at the level data and the
    // recorded messages.
    waitForResponses();
    EXPECT_EQ(LevelData::levelCount(gd()->getGameJsonDic()), 2);
    EXPECT_EQ(spy.ints(msg::ChangeLayer), std::vector<int>{0});
}
