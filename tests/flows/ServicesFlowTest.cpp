// The daily bonus and the online level fetch reached as a player and a designer reach them: the
// real start-up, the level map's buttons, touches only, against tools/devserver or a loopback
// server that misbehaves.

#include "flows/DevServerProcess.h"
#include "support/LevelLoopFixture.h"

#include "board/LinkSprite.h"
#include "data/Data.h"
#include "data/LevelData.h"
#include "data/Localization.h"
#include "menus/DailyBonusLayer.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "menus/GameStartLayer.h"
#include "menus/GetOnlineDataLayer.h"
#include "play/GameLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include "engine/backend/curl/CurlTransport.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/platform/Backends.h"
#include "engine/ui/LabelTTF.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

using tw::Point;

namespace {

class ServicesFlowTest : public LevelLoopTest {
protected:
    void SetUp() override {
        LevelLoopTest::SetUp();
        GlobalData::Clean(); // the packaged levels, as the game loads them
        savedTransport_ = tw::backends().http;
        tw::installCurlTransport();
        GameFrontLayer::setDailyBonusOffered(false);
        now_ = static_cast<int64_t>(std::time(nullptr));
        host().setTime(static_cast<double>(now_)); // the device's clock agrees with the server's
    }
    void TearDown() override {
        app_.reset();
        tw::HttpClient::destroyInstance();
        tw::backends().http = savedTransport_;
        GameFrontLayer::setDailyBonusOffered(false);
        LevelLoopTest::TearDown();
    }

    GameScene* game() const { return dynamic_cast<GameScene*>(tw::Director::instance()->getRunningScene()); }
    template <class T> T* findOf(tw::Node* root) const {
        T* found = nullptr;
        if (root)
            collect(root, [&](tw::Node* n) {
                if (!found) found = dynamic_cast<T*>(n);
            });
        return found;
    }
    GameFrontLayer* map() const { return findOf<GameFrontLayer>(game()); }
    BaseButton* button(tw::Node* root, int id) const {
        BaseButton* found = nullptr;
        if (root)
            collect(root, [&](tw::Node* n) {
                if (auto* b = dynamic_cast<BaseButton*>(n); b && !found && b->getID() == id) found = b;
            });
        return found;
    }
    void tapButton(BaseButton* b) { tap(worldCentre(b)); }
    tw::LabelTTF* outcome() const {
        tw::LabelTTF* found = nullptr;
        collect(game(), [&](tw::Node* n) {
            if (auto* l = dynamic_cast<tw::LabelTTF*>(n); l && !found) found = l;
        });
        return found;
    }
    /// Steps frames with a little real time between them (the network answers in real time) until
    /// `done` holds or `seconds` have passed; counts the frames run.
    bool stepUntilReal(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            step();
            ++framesRun;
        }
        return true;
    }
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) step();
        return done();
    }
    /// Logo, title, a tap to start: the level map with its counters.
    void launchToMap() {
        app_ = std::make_unique<AppDelegate>(services_);
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        ASSERT_TRUE(stepUntil([&] { return findOf<FirstLayer>(game()) != nullptr; }, 60 * 5));
        step(10);
        tap(Point(320, 480));
        ASSERT_TRUE(stepUntil([&] { return map() != nullptr; }, 60));
    }
    /// A new run of the game on the same save, with the services now set: the store loads again
    /// and the next map is the run's first.
    void nextRun() {
        GameFrontLayer::setDailyBonusOffered(false);
        relaunch();
    }
    /// The same, leaving alone whether the run's bonus was offered.
    void relaunch() {
        app_.reset();
        tw::Director::instance()->reset();
        GlobalData::Clean();
        launchToMap();
    }
    /// The save as it is on disk (a fresh parse of data.json).
    Json::Value saveOnDisk() const {
        GlobalData::finishSaves(); // saves are written on the save writer's thread
        Json::Value v;
        Data::readJsonFile(writableDir() + GlobalData::kSaveFileName, tw::ReadMode::Normal, false, v);
        return v;
    }
    /// Writes `save` as the player's data.json before the game starts.
    void seedSave(const Json::Value& save) {
        ASSERT_TRUE(GlobalData::instance()->saveDataValue(save));
        GlobalData::Clean();
    }
    static Json::Value collectedToday(int64_t now) {
        Json::Value v = GlobalData::firstStartData();
        v["reward"]["last_timestamp"] = static_cast<int>(now);
        v["reward"]["reward_index"] = 1;
        v["reward"]["get_reward"]["1"] = 1;
        return v;
    }
    int dayCoins(int day) {
        return JsonRead::intAt(GlobalData::instance()->getConfigDic(),
                               {"reward", std::to_string(day).c_str(), "coins"});
    }
    /// Log lines that report an error.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.find("Error") != std::string::npos) out.push_back(l);
        return out;
    }
    DailyBonusLayer* bonus() const { return findOf<DailyBonusLayer>(game()); }
    bool bonusShown() const { return bonus() && bonus()->getPanel(); }
    GameItemsLayer* counters() const { return findOf<GameItemsLayer>(game()); }

    int64_t now_ = 0;
    int framesRun = 0;
    std::unique_ptr<AppDelegate> app_;
    ServiceAddresses services_; // what the host's options give the next launch

private:
    std::shared_ptr<tw::HttpTransport> savedTransport_;
};

} // namespace

TEST_F(ServicesFlowTest, DailyBonusOnTheFirstMapCollectedOnceADayThenDayTwo) {
    auto server = std::make_unique<DevServerProcess>(std::vector<std::string>{});
    ASSERT_FALSE(server->url().empty()) << "the development server starts";
    services_.timeServer = server->url();

    launchToMap();
    ASSERT_TRUE(stepUntilReal([&] { return bonusShown(); }, 20))
        << "the first map of the run shows the bonus";
    step(45); // the panel drops in
    screenshot("bonus");
    ASSERT_NE(map()->getBonusButton(), nullptr);
    const int day1 = dayCoins(1);
    ASSERT_GT(day1, 0);
    const int coinsBefore = counters()->getTotal(GameItemsLayer::kCoin);

    tapButton(bonus()->getButton(DailyBonusLayer::kCollectBtn));
    step();
    EXPECT_EQ(JsonRead::intAt(saveOnDisk(), {"items", "coin"}), coinsBefore + day1) << "paid into the save";
    EXPECT_EQ(JsonRead::intAt(saveOnDisk(), {"reward", "get_reward", "1"}), 1);
    step(60);
    EXPECT_EQ(counters()->getTotal(GameItemsLayer::kCoin), coinsBefore) << "the count-up waits 1.5 s";
    step(40);
    EXPECT_EQ(counters()->getTotal(GameItemsLayer::kCoin), coinsBefore + day1) << "then counts the coins up";
    EXPECT_NE(bmLabel(counters(), std::to_string(coinsBefore + day1)), nullptr);
    std::vector<std::string> events;
    for (const std::string& t : hostCalls.callTexts())
        if (t.find("DailyBonus") != std::string::npos) events.push_back(t);
    EXPECT_EQ(events, (std::vector<std::string>{"umengOnEventValue DailyBonus network Request 0",
                                                "umengOnEventValue DailyBonus network Success 0",
                                                "umengOnEventValue DailyBonus GetAward 1 0"}));
    tapButton(bonus()->getButton(DailyBonusLayer::kCloseBtn));
    step();
    EXPECT_EQ(bonus(), nullptr);

    // Back to the map through a level's start dialog: the same run offers it no more.
    tapButton(button(map(), 1));
    ASSERT_TRUE(stepUntil([&] { return findOf<GameStartLayer>(game()) != nullptr; }, 60));
    step(60);
    tapButton(button(findOf<GameStartLayer>(game()), GameStartLayer::kHomeBtn));
    ASSERT_TRUE(stepUntil([&] { return map() && !findOf<GameStartLayer>(game()); }, 60));
    step(30);
    EXPECT_EQ(bonus(), nullptr) << "a second map of the run";

    // Another run the same day: the save says today is collected, so the service is not asked.
    hostCalls.clear();
    nextRun();
    step(30);
    EXPECT_EQ(bonus(), nullptr) << "a run later the same day";
    for (const std::string& t : hostCalls.callTexts())
        EXPECT_EQ(t.find("DailyBonus"), std::string::npos) << t;

    // The next day (the server pretends it, and so does the device's clock): day 2.
    server = std::make_unique<DevServerProcess>(std::vector<std::string>{"--days", "1"});
    ASSERT_FALSE(server->url().empty());
    services_.timeServer = server->url();
    host().setTime(static_cast<double>(now_ + 86400));
    nextRun();
    ASSERT_TRUE(stepUntilReal([&] { return bonusShown(); }, 20)) << "the next day shows the bonus again";
    EXPECT_EQ(JsonRead::intAt(saveOnDisk(), {"reward", "reward_index"}), 2);
    step(45);
    const int coins2 = counters()->getTotal(GameItemsLayer::kCoin);
    tapButton(bonus()->getButton(DailyBonusLayer::kCollectBtn));
    step(120);
    EXPECT_EQ(JsonRead::intAt(saveOnDisk(), {"items", "coin"}), coins2 + dayCoins(2))
        << "day 2 pays its coins";
    EXPECT_EQ(counters()->getTotal(GameItemsLayer::kCoin), coins2 + dayCoins(2));
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(ServicesFlowTest, OnlineFetchFromTheDevServerPutsTheEditedLevelOnTheMapAndTheBoard) {
    // The designer's level file: the packaged levels with level 2 edited down to one pair.
    Json::Value levels;
    ASSERT_EQ(Data::readJsonFile(std::string(TW_BUILD_DIR) + "/res-raw/game.json", tw::ReadMode::Raw, false,
                                 levels),
              Data::ReadStatus::Ok);
    const int packaged = static_cast<int>(levels["link"]["info"]["contentID"].size());
    ASSERT_GT(packaged, 2);
    Json::Value pair(Json::objectValue);
    for (const char* cell : {"(2,2)", "(7,7)"}) {
        pair[cell]["id"] = 3;
        pair[cell]["image"] = "fruit_3.png";
        pair[cell]["type"] = 10;
    }
    levels["link"]["content"]["2"] = pair;
    levels["link"]["info"]["2"]["type"] = 1; // tiles stay where they are stored
    levels["link"]["info"]["contentID"].resize(2);
    const std::string file = writableDir() + "levels.json";
    {
        std::ofstream out(file, std::ios::binary);
        out << Data::styledText(levels);
    }
    DevServerProcess server({"--levels", file});
    ASSERT_FALSE(server.url().empty());
    services_.devServer = server.url();
    services_.timeServer = server.url();

    Json::Value save = collectedToday(now_); // no bonus in the way
    save["level"]["1"]["star"] = 3;
    save["level"]["2"]["star"] = 0;
    seedSave(save);
    launchToMap();
    step(30);
    screenshot("map-buttons");
    ASSERT_NE(map()->getFetchLayer(), nullptr);
    EXPECT_EQ(LevelData::levelCount(GlobalData::instance()->getGameJsonDic()), packaged);

    // A marker on the old map: the fresh one may take its freed address, but not its children.
    constexpr int kOldMapMarker = 0x7e57;
    tw::Node* marker = tw::Node::create();
    marker->setTag(kOldMapMarker);
    map()->addChild(marker);
    tapButton(map()->getFetchLayer()->getFetchButton());
    ASSERT_TRUE(stepUntilReal([&] { return outcome() != nullptr; }, 20));
    EXPECT_EQ(outcome()->getString(), "Success!");
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->getChildByTag(kOldMapMarker), nullptr) << "a fresh map";
    step(40);
    screenshot("fetched");
    EXPECT_EQ(LevelData::levelCount(GlobalData::instance()->getGameJsonDic()), 2);
    EXPECT_EQ(map()->getCellCount(), 2u) << "one level page and the closing page";

    tapButton(button(map(), 2));
    GameStartLayer* start = nullptr;
    ASSERT_TRUE(stepUntil([&] { return (start = findOf<GameStartLayer>(game())) != nullptr; }, 60));
    step(60);
    tapButton(button(start, GameStartLayer::kPlayBtn));
    GameLayer* board = nullptr;
    ASSERT_TRUE(stepUntil([&] { return (board = findOf<GameLayer>(game())) != nullptr; }, 120));
    step(10);
    int tiles = 0;
    for (tw::Node* n : board->getTileContainer()->getChildren())
        if (dynamic_cast<LinkSprite*>(n)) ++tiles;
    EXPECT_EQ(tiles, 2) << "the board of the edited level";
    EXPECT_EQ(saveOnDisk()["level"]["2"]["star"].asInt(), 0) << "the fetch writes nothing to the save";
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(ServicesFlowTest, FaultyServersGiveTheFailurePathAndChangeNothing) {
    struct Fault {
        const char* name;
        ServerReply reply;
        bool refused = false;
        double stallSeconds = 0;
    };
    ServerReply notFound;
    notFound.status = 404;
    notFound.body = "not here";
    ServerReply cutOff; // the headers promise a body that never comes
    cutOff.contentLength = false;
    cutOff.headers = {"Content-Length: 1000"};
    ServerReply garbage;
    garbage.body = "<html>hello, not a time and not levels</html>";
    ServerReply huge;
    huge.body = std::string(50u << 20, '7');
    const Fault faults[] = {
        {"refused connection", {}, true},
        {"404", notFound},
        {"5-second stall", cutOff, false, 5.0},
        {"not a time, not a level document", garbage},
        {"50 MB body", huge},
    };
    const Fault* current = &faults[0];
    LocalHttpServer server([&](const std::string&) {
        if (current->stallSeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(current->stallSeconds));
        return current->reply;
    });
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort());
    seedSave(collectedToday(now_ - 86400)); // yesterday's day 1: today's bonus is due
    services_.timeServer = server.url("");
    services_.devServer = server.url("");
    GameFrontLayer::setDailyBonusOffered(true); // each fault opens it by the map's button
    launchToMap();
    step(10);
    const std::string saved = saveBytes();
    const Json::Value levels = GlobalData::instance()->getGameJsonValue();
    ASSERT_FALSE(saved.empty());

    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        current = &f;
        const std::string url = f.refused ? refusedUrl : server.url("");
        if (services_.timeServer != url) {
            // Other addresses are another run of the game; the bonus still opens by its button.
            services_ = ServiceAddresses{url, url};
            relaunch();
            step(10);
        }

        // The bonus: the no-connection picture, then the panel closes itself.
        framesRun = 0;
        ASSERT_NE(map()->getBonusButton(), nullptr);
        tapButton(map()->getBonusButton());
        step();
        ASSERT_NE(bonus(), nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        const std::string noConnection = Localization::imgNation("loading_text_2", "png");
        ASSERT_TRUE(stepUntilReal([&] { return spriteWithImage(bonus(), noConnection) != nullptr; }, 25));
        if (f.stallSeconds > 0) {
            EXPECT_GE(std::chrono::steady_clock::now() - t0,
                      std::chrono::duration<double>(f.stallSeconds - 0.5));
            EXPECT_GT(framesRun, 60) << "frames keep coming while the server stalls";
        }
        EXPECT_FALSE(bonus()->getPanel());
        if (std::string(f.name) == "404") screenshot("bonus-no-connection");
        ASSERT_TRUE(stepUntil([&] { return bonus() == nullptr; }, 90)) << "closes after a second";

        // The fetch: "Failed!" over a fresh map.
        framesRun = 0;
        tapButton(map()->getFetchLayer()->getFetchButton());
        ASSERT_TRUE(stepUntilReal([&] { return outcome() != nullptr; }, 25));
        EXPECT_EQ(outcome()->getString(), "Failed!");
        if (f.stallSeconds > 0) {
            EXPECT_GT(framesRun, 60) << "frames keep coming while the server stalls";
        }
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(GlobalData::instance()->getGameJsonValue(), levels) << "level data unchanged";
        EXPECT_EQ(saveBytes(), saved) << "save unchanged";
        stepSeconds(3.2); // the outcome rises away
        EXPECT_EQ(outcome(), nullptr);
    }
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

// Going to the background mid-level and coming back returns to the map, and the map shows its
// coin and item bar again (the level start dialog's play button had hidden it).
TEST_F(ServicesFlowTest, BackgroundMidLevelReturnsToTheMapWithItsCounters) {
    launchToMap();
    tapButton(button(map(), 1));
    GameStartLayer* start = nullptr;
    ASSERT_TRUE(stepUntil([&] { return (start = findOf<GameStartLayer>(game())) != nullptr; }, 60));
    step(60);
    tapButton(button(start, GameStartLayer::kPlayBtn));
    ASSERT_TRUE(stepUntil([&] { return findOf<GameLayer>(game()) != nullptr; }, 120));
    step(60 * 4); // past the countdown: the level runs
    // Makes sure the bar really was hidden; without this the visibility check after the return
    // would prove nothing.
    EXPECT_FALSE(counters()->isVisible()) << "the bar is hidden during play";

    app_->applicationDidEnterBackground();
    // One frame runs between the two calls, so the game has spent time in the background before it
    // comes back.
    step();
    app_->applicationWillEnterForeground();
    step(2);
    EXPECT_EQ(findOf<GameLayer>(game()), nullptr);
    ASSERT_NE(map(), nullptr) << "back on the map";
    EXPECT_TRUE(counters()->isVisible()) << "with its coin and item bar";
    step(30);
    screenshot("map-after-background");
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}
