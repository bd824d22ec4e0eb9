// The global store: loading the three documents, first start, the save cycle across a fresh
// store, and the handling of broken save files.

#include "DataTestEnv.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"
#include "data/SaveWriter.h"
#include "data/Uncompress.h"
#include "engine/base/Boxed.h"
#include "engine/platform/FileUtils.h"
#include "support/Emulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace datatest;
namespace fs = std::filesystem;

namespace {
class GlobalDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        putResource("game.json", fixtureText("game_small.json"));
        putResource("config.json", fixtureText("config_small.json"));
    }
    static GlobalData* gd() { return GlobalData::instance(); }
    static int itemCount(const char* key) { return JsonRead::intAt(gd()->dataValue(), {"items", key}, -1); }
};

std::string styled(const Json::Value& v) {
    return v.toStyledString();
}

// The store is never destroyed before an exit, as in the game: a child that exits checks no leaks.
void skipLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}
} // namespace

TEST_F(GlobalDataTest, LoadsTheLevelDocumentAndTheConfiguration) {
    EXPECT_EQ(JsonRead::intAt(gd()->getGameJsonDic(), {"link", "info", "2", "time"}), 90);
    EXPECT_EQ(JsonRead::intAt(gd()->getConfigDic(), {"items", "bomb"}), 30);
    EXPECT_EQ(JsonRead::stringAt(gd()->getConfigDic(), {"text", "text1CH"}), "欢迎");
    EXPECT_EQ(gd()->getGameJsonValue()["link"]["info"]["contentID"].size(), 2u);
    EXPECT_EQ(gd()->getConfigJsonValue()["items"]["find"].asInt(), 20);
    EXPECT_EQ(gd()->getGuideStep(), 0);
}

TEST_F(GlobalDataTest, MissingDocumentsGiveEmptyDictionaries) {
    // The files have to go before the first gd() call; a store that was already loaded would still
    // hold their content.
    fs::remove(resDir_ / "game.json");
    fs::remove(resDir_ / "config.json");
    // The dictionary itself still exists, so callers can use it without a null check; only the
    // Json value on the other side is null.
    EXPECT_EQ(gd()->getGameJsonDic()->count(), 0u);
    EXPECT_EQ(gd()->getConfigDic()->count(), 0u);
    EXPECT_TRUE(gd()->getGameJsonValue().isNull());
}

TEST_F(GlobalDataTest, FirstStartContentAndNoFileUntilTheFirstSave) {
    const Json::Value& data = gd()->dataValue();
    EXPECT_EQ(JsonRead::intAt(data, {"level", "1", "star"}, -1), 0);
    EXPECT_EQ(data["level"].size(), 1u);
    for (const char* item : {"bomb", "refresh", "time", "find"}) EXPECT_EQ(itemCount(item), 1) << item;
    EXPECT_EQ(itemCount("coin"), 0);
    EXPECT_FALSE(fs::exists(savePath()));
    ASSERT_TRUE(gd()->flush());
    EXPECT_TRUE(fs::exists(savePath()));
}

TEST_F(GlobalDataTest, SaveCycleIsReadBackByAFreshStore) {
    Json::Value v = gd()->getDataJsonValue();
    v["items"]["coin"] = 75;
    v["items"]["bomb"] = 0;
    v["level"]["1"]["star"] = 3;
    v["level"]["1"]["bestTime"] = 42;
    v["level"]["2"]["star"] = 0;
    ASSERT_TRUE(gd()->saveDataToDisk(styled(v)));
    ASSERT_TRUE(gd()->flush());

    // On disk: scrambled, not the plain text.
    auto onDisk = readFileBytes(savePath());
    EXPECT_NE(onDisk, bytesOf(styled(v)));
    EXPECT_EQ(descrambled(onDisk), styled(v));

    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 75);
    EXPECT_EQ(itemCount("bomb"), 0);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "1", "bestTime"}), 42);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "2", "star"}, -1), 0);
    EXPECT_EQ(gd()->getDataJsonValue(), v);
}

TEST_F(GlobalDataTest, ExistingSaveIsLoadedAsItIs) {
    putSave(scrambled(fixtureText("save_progress.json")));
    EXPECT_EQ(itemCount("coin"), 150);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "1", "award1", "count"}), 20);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"reward", "last_timestamp"}), 1718000000);
    EXPECT_FALSE(fs::exists(savePath().string() + GlobalData::kBadSaveSuffix));
}

TEST_F(GlobalDataTest, SaveDataToDiskShowsAtOnceBeforeAnyFlush) {
    Json::Value v = gd()->getDataJsonValue();
    v["level"]["2"]["star"] = 0;
    ASSERT_TRUE(gd()->saveDataToDisk(styled(v)));
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "2", "star"}, -1), 0);
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(GlobalDataTest, UnreadableSaveIsKeptAsBadAndTheGameStartsFresh) {
    // A save scrambled with another table pair, a truncated one, an empty one, and documents that
    // parse but are not an object.
    uint8_t otherE[256];
    for (int i = 0; i < 256; ++i) otherE[i] = static_cast<uint8_t>(255 - i);
    std::vector<uint8_t> foreign = bytesOf(fixtureText("save_progress.json"));
    for (std::size_t i = 0; i < foreign.size(); ++i)
        foreign[i] = otherE[static_cast<uint8_t>(foreign[i] + CEncrpyDecrpyMgr::offsetAt(i))];
    const std::string full = fixtureText("save_progress.json");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"other table pair", foreign},
        {"truncated", scrambled(full.substr(0, full.size() / 2))},
        {"empty", {}},
        {"array", scrambled("[1, 2]")},
        {"number", scrambled("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalData::Clean();
        fs::remove(savePath().string() + GlobalData::kBadSaveSuffix);
        putSave(c.bytes);
        EXPECT_EQ(itemCount("coin"), 0);
        EXPECT_EQ(itemCount("bomb"), 1);
        EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "1", "star"}, -1), 0);
        // The unreadable file is kept byte for byte, and the next save does not overwrite it.
        const fs::path bad = savePath().string() + GlobalData::kBadSaveSuffix;
        ASSERT_TRUE(fs::exists(bad));
        EXPECT_EQ(readFileBytes(bad), c.bytes);
        ASSERT_TRUE(gd()->flush());
        EXPECT_EQ(readFileBytes(bad), c.bytes);
        EXPECT_TRUE(Data::readJsonData(Data::writableDir(), GlobalData::kSaveFileName).isObject());
    }
}

// A save that is there but cannot be read (over the read limit, no permission) was taken for no
// save at all, and the first save replaced 500 coins with 1.
TEST_F(GlobalDataTest, ASaveThatCannotBeReadIsNeverReplaced) {
    putSave(scrambled(fixtureText("save_progress.json")));
    // One byte over the limit is enough for the read to be refused, although the file still begins
    // with a complete save.
    fs::resize_file(savePath(), tw::FileUtils::kMaxFileSize + 1); // sparse: over the limit
    EXPECT_EQ(itemCount("coin"), 0) << "the game starts fresh";
    const fs::path bad = savePath().string() + GlobalData::kBadSaveSuffix;
    ASSERT_TRUE(fs::exists(bad));
    // Only the size is compared, because a file over the limit is also too large for the normal
    // reading functions.
    EXPECT_EQ(fs::file_size(bad), tw::FileUtils::kMaxFileSize + 1);
    ASSERT_TRUE(gd()->flush());
    EXPECT_EQ(fs::file_size(bad), tw::FileUtils::kMaxFileSize + 1);

    // One that cannot even be moved aside (here a folder in its place) is never written over.
    GlobalData::Clean();
    // The flush above has written a new save under this name, and it must be gone before a folder
    // can take its place.
    fs::remove(savePath());
    fs::create_directory(savePath());
    EXPECT_EQ(itemCount("coin"), 0);
    // The store still runs in memory, but flush() has to report false so that the caller learns
    // nothing was stored.
    EXPECT_FALSE(gd()->flush());
    EXPECT_TRUE(fs::is_directory(savePath()));
}

TEST_F(GlobalDataTest, EveryDamagedSaveIsKeptUnderItsOwnName) {
    const fs::path bad = savePath().string() + GlobalData::kBadSaveSuffix;
    for (int i = 1; i <= 3; ++i) {
        GlobalData::Clean();
        putSave(scrambled("broken " + std::to_string(i)));
        // Asking for the store is enough: loading it reads the broken file and moves it aside.
        gd();
    }
    // The first damaged save keeps the plain bad name and later ones get .2 and .3, so an older
    // copy is never replaced by a newer one.
    EXPECT_EQ(descrambled(readFileBytes(bad)), "broken 1");
    EXPECT_EQ(descrambled(readFileBytes(bad.string() + ".2")), "broken 2");
    EXPECT_EQ(descrambled(readFileBytes(bad.string() + ".3")), "broken 3");
    // Each round moved the file away and nothing was saved since, so no file is left under the
    // normal name.
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(GlobalDataTest, AWriteCutShortLeavesNoTemporaryFileAfterTheNextStart) {
    putSave(scrambled(fixtureText("save_progress.json")));
    const fs::path tmp = savePath().string() + Data::kTempSuffix;
    // The unnamed stream closes at the end of this statement, so the leftover is complete on disk
    // before the store starts.
    std::ofstream(tmp, std::ios::binary) << "half a fi";
    // This first access starts the store, which reads the real save and removes the leftover; the
    // check for the file has to come after it.
    EXPECT_EQ(itemCount("coin"), 150) << "the save itself is whole";
    EXPECT_FALSE(fs::exists(tmp));
}

// A save without "level" (or without level 1) locked every level for good; the rest is kept.
TEST_F(GlobalDataTest, ASaveWithoutLevelOneOpensLevelOneAndKeepsTheRest) {
    const char* const kSaves[] = {
        R"({"items": {"coin": 500}})",
        R"({"items": {"coin": 500}, "level": 3})",
        R"({"items": {"coin": 500}, "level": {"2": {"star": 1}}})",
        R"({"items": {"coin": 500}, "level": {"1": {"bestTime": 40}}})",
    };
    for (const char* save : kSaves) {
        SCOPED_TRACE(save);
        GlobalData::Clean();
        putSave(scrambled(save));
        EXPECT_EQ(itemCount("coin"), 500);
        EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "1", "star"}, -1), 0);
    }
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "1", "bestTime"}), 40);
}

TEST_F(GlobalDataTest, SaveWithValuesOfTheWrongTypeLoadsAndReadsAsDefaults) {
    putSave(scrambled(fixtureText("save_wrong_types.json")));
    const Json::Value& data = gd()->dataValue();
    EXPECT_EQ(itemCount("coin"), -1) << "the default given to the reader";
    EXPECT_EQ(JsonRead::intAt(data, {"items", "coin"}), 0);
    EXPECT_EQ(JsonRead::intAt(data, {"items", "bomb"}), 0);
    EXPECT_EQ(JsonRead::intAt(data, {"items", "time"}), 2);
    EXPECT_EQ(JsonRead::intAt(data, {"level", "1", "star"}), 0);
    EXPECT_EQ(JsonRead::intAt(data, {"level", "2", "star"}), 0);
    EXPECT_EQ(JsonRead::intAt(data, {"reward", "reward_index"}), 0);
    EXPECT_TRUE(logged("where a number was expected"));

    // A screen's read-modify-write cycle over the same data must not throw either.
    Json::Value v = gd()->getDataJsonValue();
    int coin = JsonRead::intAt(v, {"items", "coin"});
    JsonRead::ensureObject(v, "items")["coin"] = coin + 20;
    JsonRead::ensureObjectPath(v, {"level", "2"})["star"] = 1;
    JsonRead::ensureObjectPath(v, {"reward", "get_reward"})["1"] = 1;
    ASSERT_TRUE(gd()->saveDataValue(v));
    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 20);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "2", "star"}), 1);
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"reward", "get_reward", "1"}), 1);
}

TEST_F(GlobalDataTest, BrokenTextNeverReplacesTheSaveData) {
    Json::Value v = gd()->getDataJsonValue();
    v["items"]["coin"] = 9;
    ASSERT_TRUE(gd()->saveDataValue(v));
    // A cut-off object, an empty text, a valid array and plain words: being valid JSON is not
    // enough, the top level has to be an object.
    for (const char* text : {"{\"items\": {\"coin\": 1", "", "[1]", "not json"}) {
        // Emptied for each text, so a message from an earlier one cannot satisfy the check.
        logs_.clear();
        EXPECT_FALSE(gd()->saveDataToDisk(text)) << text;
        EXPECT_TRUE(logged("---*** Error:data read error! ***---")) << text;
        EXPECT_EQ(itemCount("coin"), 9) << text;
    }
    // Memory was checked in the loop; the flush and reload show that the refused texts did not
    // reach the file either.
    ASSERT_TRUE(gd()->flush());
    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 9);
}

TEST_F(GlobalDataTest, FlushThatCannotWriteKeepsTheOldSaveAndTheMemoryState) {
    Json::Value v = gd()->getDataJsonValue();
    v["items"]["coin"] = 5;
    ASSERT_TRUE(gd()->saveDataValue(v));
    // Waits for the writer, so that the bytes read next are the finished save with 5 coins.
    ASSERT_TRUE(GlobalData::finishSaves());
    const auto before = readFileBytes(savePath());
    // The writer needs this name for its temporary file, and a folder there makes the write fail
    // while the real save stays in place.
    fs::create_directories(savePath().string() + ".tmp");
    v["items"]["coin"] = 6;
    // The result only says that the value was accepted. A failed write shows later, in
    // finishSaves().
    EXPECT_TRUE(gd()->saveDataValue(v)) << "queued for the writer";
    EXPECT_FALSE(GlobalData::finishSaves()) << "the write failed";
    EXPECT_EQ(itemCount("coin"), 6);
    EXPECT_EQ(readFileBytes(savePath()), before);
    fs::remove(savePath().string() + ".tmp");
    // Once the name is free, flush() writes the state that failed before, so the 6 coins are not
    // lost.
    EXPECT_TRUE(gd()->flush());
    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 6);
}

TEST_F(GlobalDataTest, RefreshGameJsonData) {
    tw::Dictionary* game = gd()->getGameJsonDic();
    // The new document replaces the old one completely but goes into the same dictionary object,
    // so the pointer taken above stays good.
    ASSERT_TRUE(gd()->refreshGameJsonData(R"J({"link": {"info": {"contentID": [1, 2, 3, 4]}}})J"));
    EXPECT_EQ(gd()->getGameJsonDic(), game);
    EXPECT_EQ(JsonRead::arrayOf(JsonRead::dicAt(game, {"link", "info"}), "contentID")->count(), 4u);

    for (const char* text : {"<html>not json</html>", "", "[1,2]"}) {
        logs_.clear();
        EXPECT_FALSE(gd()->refreshGameJsonData(text)) << text;
        EXPECT_TRUE(logged("---*** Error:data read error! ***---")) << text;
        // Unlike the save data, which keeps its last good state, the level document is emptied by
        // a text it cannot use.
        EXPECT_EQ(game->count(), 0u) << text;
        EXPECT_TRUE(gd()->getGameJsonValue().isNull()) << text;
    }
}

TEST_F(GlobalDataTest, LevelAndGuideStepAreKeptInMemoryOnly) {
    EXPECT_EQ(gd()->getLv(), 1);
    gd()->setLv(7);
    gd()->setGuideStep(3);
    EXPECT_EQ(gd()->getLv(), 7);
    EXPECT_EQ(gd()->getGuideStep(), 3);
    // Neither value is part of the save, so after a new start the guide step is back at 0.
    GlobalData::Clean();
    EXPECT_EQ(gd()->getGuideStep(), 0);
}

// Both ways of saving, with members that come, go and change kind: each shows at once in the save
// data the screens read, and the last is the one on disk.
TEST_F(GlobalDataTest, EverySaveShowsAtOnceAndTheLastIsOnDisk) {
    const std::function<void(Json::Value&)> edits[] = {
        [](Json::Value& v) { v["items"]["coin"] = 40; },
        [](Json::Value& v) { v["level"]["10"]["star"] = 0; }, // "10" sorts before "2"
        [](Json::Value& v) { v["level"]["2"]["star"] = 2; },
        [](Json::Value& v) { v["level"].removeMember("10"); },
        [](Json::Value& v) { v["reward"]["get_reward"]["3"] = 1; },
        [](Json::Value& v) {
            v["items"]["find"] = Json::Value(Json::objectValue);
        }, // a leaf becomes an object
        [](Json::Value& v) { v["items"]["find"] = "seven"; },
        [](Json::Value& v) { v["items"]["time"] = Json::Value(); },
        [](Json::Value& v) { v["items"]["list"].append(1.5); },
        [](Json::Value& v) { v["items"]["list"][0] = 2.5; },
        [](Json::Value& v) { v["flag"] = true; },
    };
    Json::Value want = gd()->getDataJsonValue();
    int k = 0;
    for (const auto& edit : edits) {
        SCOPED_TRACE(k++);
        edit(want);
        if (k % 2) {
            Json::Value v = gd()->getDataJsonValue();
            edit(v);
            ASSERT_TRUE(gd()->saveDataValue(std::move(v)));
        } else {
            ASSERT_TRUE(gd()->editData([&](Json::Value& v) {
                edit(v);
                return true;
            }));
        }
        EXPECT_EQ(gd()->dataValue(), want);
    }
    ASSERT_TRUE(GlobalData::finishSaves());
    EXPECT_EQ(descrambled(readFileBytes(savePath())), styled(gd()->dataValue()));
}

// Saves in quick succession: the last one is on disk, whole, also for a store that comes right after.
TEST_F(GlobalDataTest, ASaveFollowedAtOnceByAnotherKeepsTheLast) {
    for (int coin = 1; coin <= 50; ++coin) {
        // Odd amounts go through editData(), even ones through a copy and saveDataValue(), so the
        // last save, 50, comes from the second way and follows one of the first.
        if (coin % 2)
            gd()->editData([&](Json::Value& v) {
                v["items"]["coin"] = coin;
                return true;
            });
        else {
            Json::Value v = gd()->getDataJsonValue();
            v["items"]["coin"] = coin;
            gd()->saveDataValue(std::move(v));
        }
    }
    // A copy, not a reference, because the store it comes from is gone after Clean().
    const Json::Value last = gd()->dataValue();
    GlobalData::Clean(); // as the next process: it reads the file
    EXPECT_EQ(itemCount("coin"), 50);
    EXPECT_EQ(descrambled(readFileBytes(savePath())), styled(last));
    EXPECT_FALSE(fs::exists(savePath().string() + ".tmp"));
}

// Saves of two files in turn (two runs in one process) each leave their file its own last save: a
// waiting save of one file is never replaced by a save of the other.
TEST_F(GlobalDataTest, SavesOfTwoFilesInTurnEachKeepTheirLast) {
    const fs::path files[2] = {saveDir_ / "a.json", saveDir_ / "b.json"};
    Json::Value last[2];
    for (int n = 1; n <= 40; ++n) {
        auto doc = std::make_shared<Json::Value>(Json::objectValue);
        (*doc)["n"] = n;
        last[n % 2] = *doc;
        SaveWriter::instance().submit(doc, files[n % 2].string());
    }
    ASSERT_TRUE(SaveWriter::instance().drain());
    for (int i : {0, 1}) EXPECT_EQ(descrambled(readFileBytes(files[i])), styled(last[i])) << files[i];
}

// A process that ends right after a save (exit, no clean-up by the game) still leaves it on disk. The
// child is a fresh run of this program (threads and forks do not mix), told the folder to save in.
TEST_F(GlobalDataTest, AnExitRightAfterASaveLosesNothing) {
    if (emulator::active()) GTEST_SKIP() << "the child run cannot start under the emulator";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TW_TEST_EXIT_SAVE_DIR", saveDir_.c_str(), 0); // the child's run keeps the parent's folder
    EXPECT_EXIT(
        {
            skipLeakCheck();
            GlobalData::Clean();
            tw::FileUtils::instance().setWritablePath(std::string(std::getenv("TW_TEST_EXIT_SAVE_DIR")) +
                                                      "/");
            gd()->editData([](Json::Value& v) {
                v["items"]["coin"] = 321;
                return true;
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("TW_TEST_EXIT_SAVE_DIR");
    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 321);
}

// A save moved over data.json while the game ran was replaced by the game's own: it is kept aside
// under its own name, and the game's progress is saved beside it.
TEST_F(GlobalDataTest, ASaveReplacedWhileTheGameRunsIsKeptAside) {
    Json::Value v = gd()->getDataJsonValue();
    v["items"]["coin"] = 5;
    ASSERT_TRUE(gd()->saveDataValue(v));
    ASSERT_TRUE(GlobalData::finishSaves());
    const std::vector<uint8_t> theirs = scrambled(fixtureText("save_progress.json"));
    for (int n = 1; n <= 2; ++n) {
        writeFileBytes(savePath().string() + ".new", theirs);
        fs::rename(savePath().string() + ".new", savePath());
        logs_.clear();
        v["items"]["coin"] = 5 + n;
        ASSERT_TRUE(gd()->saveDataValue(v));
        ASSERT_TRUE(GlobalData::finishSaves());
        const std::string kept =
            savePath().string() + Data::kExternalSuffix + (n == 1 ? "" : "." + std::to_string(n));
        EXPECT_EQ(readFileBytes(kept), theirs);
        EXPECT_EQ(std::count_if(
                      logs_.begin(), logs_.end(),
                      [&](const std::string& l) { return l.find("kept as " + kept) != std::string::npos; }),
                  1);
    }
    // A save that stayed as the game wrote it is simply replaced.
    v["items"]["coin"] = 9;
    ASSERT_TRUE(gd()->saveDataValue(v));
    ASSERT_TRUE(GlobalData::finishSaves());
    EXPECT_FALSE(fs::exists(savePath().string() + Data::kExternalSuffix + ".3"));
    GlobalData::Clean();
    EXPECT_EQ(itemCount("coin"), 9);
}

// A save that fails says why (what the player is told), and the next change saves again.
TEST_F(GlobalDataTest, AFailedSaveSaysWhyUntilASaveSucceeds) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&save)> breakIt, mend;
        SaveWriter::Problem problem;
    };
    const Case cases[] = {
        {"disk full",
         [](const fs::path& s) { fs::create_symlink("/dev/full", s.string() + Data::kTempSuffix); },
         [](const fs::path& s) { fs::remove(s.string() + Data::kTempSuffix); },
         SaveWriter::Problem::DiskFull},
        {"a folder in the way of the write",
         [](const fs::path& s) { fs::create_directories(s.string() + Data::kTempSuffix); },
         [](const fs::path& s) { fs::remove(s.string() + Data::kTempSuffix); }, SaveWriter::Problem::Folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value v = gd()->getDataJsonValue();
        v["items"]["coin"] = 1;
        ASSERT_TRUE(gd()->saveDataValue(v));
        ASSERT_TRUE(GlobalData::finishSaves());
        EXPECT_EQ(SaveWriter::instance().problem(), SaveWriter::Problem::None);
        c.breakIt(savePath());
        v["items"]["coin"] = 2;
        ASSERT_TRUE(gd()->saveDataValue(v));
        EXPECT_FALSE(GlobalData::finishSaves());
        EXPECT_EQ(SaveWriter::instance().problem(), c.problem);
        c.mend(savePath());
        v["items"]["coin"] = 3;
        ASSERT_TRUE(gd()->saveDataValue(v));
        EXPECT_TRUE(GlobalData::finishSaves());
        EXPECT_EQ(SaveWriter::instance().problem(), SaveWriter::Problem::None);
    }
    // data.json itself a folder at the start: nothing can be saved, and the folder is the reason.
    GlobalData::Clean();
    fs::remove(savePath());
    fs::create_directory(savePath());
    Json::Value v = gd()->getDataJsonValue();
    ASSERT_TRUE(gd()->saveDataValue(v));
    EXPECT_FALSE(GlobalData::finishSaves());
    EXPECT_EQ(SaveWriter::instance().problem(), SaveWriter::Problem::Folder);
    for (auto [error, problem] : {std::pair{ENOSPC, SaveWriter::Problem::DiskFull},
                                  {EDQUOT, SaveWriter::Problem::DiskFull},
                                  {EACCES, SaveWriter::Problem::Permission},
                                  {EROFS, SaveWriter::Problem::Permission},
                                  {ENOENT, SaveWriter::Problem::Folder},
                                  {EIO, SaveWriter::Problem::Failed}})
        EXPECT_EQ(SaveWriter::problemOf(error), problem) << error;
    fs::remove(savePath());
    Data::clearProtected();
}

// An indented save of 1 M level records was 114 MB, past the 64 MB the next start reads: a large
// save is written compact, and it reads back.
TEST_F(GlobalDataTest, ALargeSaveIsWrittenCompactAndReadsBack) {
    Json::Value v = gd()->getDataJsonValue();
    Json::Value& level = v["level"];
    for (int i = 2; i <= 40000; ++i) level[std::to_string(i)]["star"] = 3;
    ASSERT_TRUE(gd()->saveDataValue(v));
    ASSERT_TRUE(GlobalData::finishSaves());
    const std::string text = descrambled(readFileBytes(savePath()));
    EXPECT_GT(text.size(), SaveWriter::kIndentedUpTo);
    EXPECT_EQ(text.find("\n   "), std::string::npos) << "compact, not indented";
    GlobalData::Clean();
    EXPECT_EQ(JsonRead::intAt(gd()->dataValue(), {"level", "40000", "star"}), 3);
}
