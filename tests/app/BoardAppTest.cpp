#include "support/HeadlessFixture.h"

#include "app/BoardApp.h"

#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/ResourcePacker.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/RecordingHost.h"
#include "menus/GameItemsLayer.h"
#include "shell/GameScene.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace tw;
namespace fs = std::filesystem;

namespace {

// The game's own start-up with a level document of two levels in a resource folder of its own.
class BoardAppTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
        resDir = writableDir() + "res";
        fs::create_directories(resDir);
        FileUtils::instance().setResourceRoot(resDir);
        FileUtils::instance().setWritablePath(writableDir() + "save/");
        GlobalData::Clean();
    }
    void TearDown() override {
        Director::instance()->reset();
        GlobalData::Clean();
        setLogSink({});
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    void putLevels() {
        std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/data/game_small.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        // Level 2 of the fixture can never pair (its one free fruit's twin is iced), and such a level
        // ends at once: a pair that links keeps it in play.
        Json::Value doc;
        ASSERT_TRUE(Data::parseJsonText(text, doc));
        for (const char* cell : {"(3,3)", "(4,3)"}) {
            Json::Value& tile = doc["link"]["content"]["2"][cell];
            tile["image"] = "fruit_3.png";
            tile["id"] = 3;
            tile["type"] = 10;
        }
        text = doc.toStyledString();
        std::vector<uint8_t> packed;
        std::string error;
        ASSERT_TRUE(ResourcePacker::packBytes("game.json", std::vector<uint8_t>(text.begin(), text.end()),
                                              packed, error))
            << error;
        std::ofstream(resDir + "/game.json", std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    }
    static GameScene* gameScene() {
        return dynamic_cast<GameScene*>(Director::instance()->getRunningScene());
    }
    static int childrenAboveZero(Node* n) {
        int count = 0;
        for (Node* c : n->getChildren()) count += c->getZOrder() > 0;
        return count;
    }

    std::string resDir;
    std::vector<std::string> log;
    RecordingHost hostMethods;
};

} // namespace

TEST_F(BoardAppTest, OpensTheLevelInTheGameSceneWithoutLogoOrTitle) {
    putLevels();
    BoardApp app(2);
    bool shown = app.applicationDidFinishLaunching();
    EXPECT_EQ(app.levelCount(), 2);
    GameScene* scene = gameScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GlobalData::instance()->getLv(), 2);
    EXPECT_EQ(childrenAboveZero(scene), 0); // the logo is gone at once
    std::size_t before = scene->getChildrenCount();
    stepSeconds(4.0); // longer than the logo sequence: it never reaches the title
    EXPECT_EQ(scene->getChildrenCount(), before);
    ASSERT_TRUE(shown);
    EXPECT_EQ(app.outcome(), BoardApp::Outcome::Shown);
    EXPECT_EQ(scene->getContentHolder()->getChildrenCount(), 1u);
    // As the normal way in leaves it: the coin and item bar does not cover the HUD.
    int bars = 0, visible = 0;
    for (Node* c : scene->getChildren())
        if (dynamic_cast<GameItemsLayer*>(c)) {
            ++bars;
            visible += c->isVisible();
        }
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(visible, 0);
}

TEST_F(BoardAppTest, ALevelBeyondTheLevelDataIsRefused) {
    putLevels();
    BoardApp app(3);
    // A refused level still leaves a running game scene, only with nothing in its content holder.
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.outcome(), BoardApp::Outcome::NoSuchLevel);
    EXPECT_EQ(gameScene()->getContentHolder()->getChildrenCount(), 0u);
}

TEST_F(BoardAppTest, WithoutLevelDataThereIsNothingToOpen) {
    // putLevels is not called here, so even level 1 ends in NoLevelData rather than NoSuchLevel.
    BoardApp app(1);
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.outcome(), BoardApp::Outcome::NoLevelData);
}
