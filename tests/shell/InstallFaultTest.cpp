// Broken packaged documents: the start-up says so once, on screen and in the log, instead of
// opening the title screen of a broken game.

#include "support/HeadlessFixture.h"

#include "data/CEncrpyDecrpyMgr.h"
#include "data/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "menus/FirstLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "shell/InstallFaultLayer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tw;

namespace {
// Starts the app on a private copy of the resource tree in which one packaged document has been
// replaced or removed, and checks what the player and the log are told. The fixture builds that
// tree from links, points FileUtils at it and collects log lines. Each case in the test then
// breaks a document, launches, lets the start-up run, and searches the scene for the notice and
// for the title that must not be there. The cases share one tree, so what an earlier case wrote
// stays in place for the later ones.
class InstallFaultTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        GlobalData::Clean();
        // The packaged resources, each file linked, in a folder of this test's own.
        res = writableDir() + "res/";
        fs::create_directories(res);
        for (const auto& e : fs::recursive_directory_iterator(TW_RES_DIR)) {
            fs::path rel = fs::relative(e.path(), TW_RES_DIR);
            if (e.is_directory())
                fs::create_directories(res / rel);
            else
                fs::create_symlink(e.path(), res / rel);
        }
        FileUtils::instance().setResourceRoot(res.string());
        setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        setLogSink({});
        GlobalData::Clean();
        HeadlessTest::TearDown();
    }
    void putScrambled(const char* name, std::string text) {
        // The entry starts as a link, and opening it for writing would follow it and overwrite the
        // real resource, so the link is removed first.
        fs::remove(res / name);
        CEncrpyDecrpyMgr::EncrpyData(reinterpret_cast<uint8_t*>(text.data()), text.size());
        std::ofstream(res / name, std::ios::binary) << text;
    }
    // Depth first, testing the given node before its children; null when nothing in the tree
    // matches.
    template <class T> T* find(Node* n) {
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (Node* c : n->getChildren())
            if (T* t = find<T>(c)) return t;
        return nullptr;
    }
    fs::path res;
    std::vector<std::string> log;
};
} // namespace

TEST_F(InstallFaultTest, ABrokenDocumentShowsOneNoticeInsteadOfTheTitle) {
    const struct {
        const char* what;
        const char* config; // scrambled into config.json; null: game.json removed instead
        const char* named;
    } cases[] = {
        {"unreadable config", "{ not json", "config.json"},
        {"a price that reads as nothing", R"({"items": {"bomb": 1e308, "find": 1, "refresh": 1, "time": 1}})",
         "price for the bomb"},
        // Without places for the level buttons the map showed no level at all, and said nothing.
        {"no map positions", R"({"items": {"bomb": 30, "find": 20, "refresh": 25, "time": 25}})",
         "map positions"},
        {"no levels", nullptr, "game.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.config)
            putScrambled("config.json", c.config);
        else
            fs::remove(res / "game.json");
        // Cleared for each case, so that the count of one below covers this launch alone.
        log.clear();
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // 300 steps, past the 210 or so that the logo takes, so a title that was going to open
        // would be there to find.
        step(60 * 5);
        Scene* scene = Director::instance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        InstallFaultLayer* notice = find<InstallFaultLayer>(scene);
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->getText().find(c.named), std::string::npos) << notice->getText();
        EXPECT_EQ(find<FirstLayer>(scene), nullptr);
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("install fault") != std::string::npos; }),
            1);
        screenshot(c.config ? "config" : "game");
        Director::instance()->reset();
        GlobalData::Clean();
    }
}
