// The editor as the desktop host runs it: --editor with --levels FILE, by recorded touches, the
// level saved into FILE, then played by the game with --levels FILE --level N and packed into
// game.json; and the refusals of files that are not level documents.

#include "app/HostSession.h"

#include "data/Data.h"
#include "data/JsonRead.h"
#include "data/ResourcePacker.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Frames of a designer's session on a 640x960 surface (design points, y up): "new" on the list,
// fruit 1 from the palette on cells (1,1) and (2,1), star 2 up once and star 3 twice, save, OK.
const char* const kMakeALevel = R"(clock 1700000000
flags --editor --size 640x960
10 began 0 64 755
12 ended 0 64 755
20 began 0 32 730
22 ended 0 32 730
30 began 0 96 810
31 ended 0 96 810
40 began 0 160 810
41 ended 0 160 810
50 began 0 420 40
52 ended 0 420 40
60 began 0 420 15
62 ended 0 420 15
70 began 0 420 15
72 ended 0 420 15
80 began 0 320 110
82 ended 0 320 110
90 began 0 420 210
92 ended 0 420 210
end 100
)";

class EditorSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tw-editor-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl + "/";
        tw::setLogToStderr(false);
        tw::setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        tw::setLogSink({});
        tw::setLogToStderr(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    HostOptions headless(const std::string& dataName) const {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir + dataName;
        return o;
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir + name, std::ios::binary) << text;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    /// Runs the recorded session on `levels` (a fresh file), with a screenshot of frame 95.
    int makeALevel(const std::string& levels, const std::string& shot) {
        write("make.txt", kMakeALevel);
        HostOptions o = headless("data-" + shot);
        o.editor = true;
        o.levels = levels;
        o.replay = dir + "make.txt";
        o.screenshotsAt.emplace_back(95, dir + shot);
        return runHostSession(o);
    }

    std::string dir;
    std::vector<std::string> log;
};

} // namespace

// From nothing to a played and packed level: the editor writes FILE, the game plays level 1 of it,
// the packer turns it into the game.json the game reads.
TEST_F(EditorSessionTest, ALevelMadeInTheEditorIsPlayedAndPacked) {
    const std::string levels = dir + "mine.json";
    ASSERT_EQ(makeALevel(levels, "a.png"), kHostOk);
    EXPECT_TRUE(logged("tarnwick: level editor on " + levels));
    EXPECT_TRUE(logged("level 1: clearable without a reshuffle; 2 tiles, 1 kinds"));
    Json::Value doc;
    ASSERT_TRUE(Data::parseJsonText(bytes(levels), doc)) << bytes(levels);
    EXPECT_EQ(doc["link"]["info"]["contentID"][0], 1);
    EXPECT_EQ(doc["link"]["content"]["1"].getMemberNames(), (std::vector<std::string>{"(1,1)", "(2,1)"}));
    EXPECT_EQ(doc["link"]["content"]["1"]["(2,1)"]["image"], "fruit_1.png");
    EXPECT_EQ(doc["link"]["info"]["1"]["startime2"], 1);
    EXPECT_EQ(doc["link"]["info"]["1"]["startime3"], 2);
    EXPECT_EQ(doc["link"]["info"]["1"]["type"], 2);

    // The same recording gives the same frames (the verdict is waited for, not raced).
    ASSERT_EQ(makeALevel(dir + "again.json", "b.png"), kHostOk);
    EXPECT_FALSE(bytes(dir + "a.png").empty());
    EXPECT_EQ(bytes(dir + "a.png"), bytes(dir + "b.png"));
    EXPECT_EQ(bytes(levels), bytes(dir + "again.json"));

    // The game plays it: the board of level 1 of FILE.
    log.clear();
    HostOptions play = headless("data-play");
    play.levels = levels;
    play.level = 1;
    play.frames = 3;
    EXPECT_EQ(runHostSession(play), kHostOk);
    EXPECT_TRUE(logged("levels from " + levels));
    EXPECT_TRUE(logged("tarnwick: level 1"));
    log.clear();
    play.level = 2;
    EXPECT_EQ(runHostSession(play), kHostBadInput);
    EXPECT_TRUE(logged("the game has levels 1 to 1"));

    // Packed, it is the compressed game.json that the game reads.
    fs::create_directories(dir + "res");
    std::string written, error;
    int count = 0;
    ASSERT_EQ(ResourcePacker::packLevelFile(levels, dir + "res", written, count, error),
              ResourcePacker::LevelPack::Ok)
        << error;
    EXPECT_EQ(written, dir + "res/game.json");
    EXPECT_EQ(count, 1);
    Json::Value packed;
    ASSERT_EQ(Data::readJsonCompressFile(written, packed), Data::ReadStatus::Ok);
    EXPECT_EQ(packed, doc);
    write("list.json", "[1, 2]");
    EXPECT_EQ(ResourcePacker::packLevelFile(dir + "list.json", dir + "res", written, count, error),
              ResourcePacker::LevelPack::NotALevelFile);
    EXPECT_NE(error.find("not a level document"), std::string::npos);
}

// Files that are not level documents never start a run (one line, status 2); the editor takes a
// file that does not parse, keeps it as FILE.bad and starts empty.
TEST_F(EditorSessionTest, FilesThatAreNotLevelDocuments) {
    write("config.json", R"({"items": {"bomb": 10}})");
    write("broken.json", R"({"link": )");
    write("empty.json", R"({"link": {"content": {}, "info": {"contentID": []}}})");
    write("deep.json", std::string(300, '[') + std::string(300, ']'));
    struct Case {
        const char* what;
        bool editor;
        std::string file;
        int rc;
        const char* line; // a part of the one line logged
    };
    const Case cases[] = {
        {"game, another document", false, dir + "config.json", kHostBadInput, "not a level document"},
        {"editor, another document", true, dir + "config.json", kHostBadInput, "not a level document"},
        {"game, does not parse", false, dir + "broken.json", kHostBadInput, "does not parse"},
        // Deep nesting was called "does not parse": it is said for what it is.
        {"game, nested too deep", false, dir + "deep.json", kHostBadInput, "nested deeper than 256 levels"},
        {"game, no such file", false, dir + "missing.json", kHostBadInput, "no such file"},
        {"game, a folder", false, dir, kHostBadInput, "not a file"},
        {"game, no levels listed", false, dir + "empty.json", kHostBadInput, "lists no levels"},
        {"editor, no levels listed", true, dir + "empty.json", kHostOk, "level editor on"},
        {"editor, does not parse", true, dir + "broken.json", kHostOk, "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        HostOptions o = headless("data");
        o.editor = c.editor;
        o.levels = c.file;
        o.screenshot = dir + "shot.png";
        EXPECT_EQ(runHostSession(o), c.rc);
        EXPECT_TRUE(logged(c.line)) << (log.empty() ? "" : log.back());
        EXPECT_EQ(fs::exists(dir + "shot.png"), c.rc == kHostOk);
        fs::remove(dir + "shot.png");
    }
    EXPECT_EQ(bytes(dir + "config.json"), R"({"items": {"bomb": 10}})"); // never written
    EXPECT_EQ(bytes(dir + "broken.json.bad"), R"({"link": )");
}

// Without --levels the editor works on a level file in the data folder, made on first use from
// the shipped levels; the resource folder is never written.
TEST_F(EditorSessionTest, WithoutLevelsTheDataFolderHoldsTheFile) {
    HostOptions o = headless("data");
    o.editor = true;
    o.frames = 2;
    ASSERT_EQ(runHostSession(o), kHostOk);
    const std::string made = dir + "data/levels.json";
    EXPECT_TRUE(logged("editor level file " + made + " made from the shipped levels"));
    Json::Value doc;
    ASSERT_TRUE(Data::parseJsonText(bytes(made), doc));
    EXPECT_GE(doc["link"]["info"]["contentID"].size(), 66u);
    EXPECT_FALSE(fs::exists(std::string(TW_RES_DIR) + "/levels.json"));
    EXPECT_FALSE(fs::exists(std::string(TW_RES_DIR) + "/tools/levels.json"));

    // A second run reads it as the designer left it.
    log.clear();
    ASSERT_EQ(runHostSession(o), kHostOk);
    EXPECT_FALSE(logged("made from the shipped levels"));
}

// Level 1 of a designer's file is played as it is: the new-player guide belongs to the shipped
// level 1 and its cells, so it does not start there.
TEST_F(EditorSessionTest, ADesignersLevelOneIsPlayedWithoutTheGuide) {
    const std::string levels = dir + "mine.json";
    ASSERT_EQ(makeALevel(levels, "a.png"), kHostOk);
    HostOptions play = headless("data-play");
    play.levels = levels;
    play.level = 1;
    // Tapping the two fruits clears the board: the guide would have swallowed the touches.
    write("play.txt", "clock 1700000000\n230 began 0 96 810\n231 ended 0 96 810\n"
                      "235 began 0 160 810\n236 ended 0 160 810\nend 420\n");
    play.replay = dir + "play.txt";
    play.frames = 0;
    play.logFile = dir + "play.log";
    EXPECT_EQ(runHostSession(play), kHostOk);
    // The won level is in the save file: level 1 has its stars.
    Data::installDescrambler();
    Json::Value save;
    ASSERT_EQ(Data::readJsonFile(dir + "data-play/data.json", tw::ReadMode::Normal, false, save),
              Data::ReadStatus::Ok);
    tw::FileUtils::instance().setDescrambler({});
    EXPECT_GT(JsonRead::intAt(save, {"level", "1", "star"}), 0) << bytes(dir + "play.log");
}
