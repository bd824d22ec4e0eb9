// Plain and scrambled JSON files: reading through the loader, parsing limits, atomic writes.

#include "DataTestEnv.h"

using namespace datatest;
namespace fs = std::filesystem;

TEST_F(DataTest, ReadJsonDataUndoesTheScrambleOfPackagedFiles) {
    // The loader takes off one layer of scrambling by itself, through the descrambler that the
    // fixture's SetUp installs.
    putRawResource("config.json", scrambled("{\"items\":{\"bomb\":30}}"));
    Json::Value v = Data::readJsonData("", "config.json");
    EXPECT_EQ(v["items"]["bomb"].asInt(), 30);
}

TEST_F(DataTest, ReadJsonDataStopsAtTheFirstZeroByteOfTheDescrambledText) {
    std::string text = "{\"coin\":7}";
    text.push_back('\0');
    text += "}}} not json";
    putRawResource("z.json", scrambled(text));
    Json::Value v = Data::readJsonData("", "z.json");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v["coin"].asInt(), 7);
}

TEST_F(DataTest, ReadJsonDataDescrambleFlagAppliesTheStepOnceMore) {
    // The helper scrambles once and the next line scrambles again in place. The loader's own step
    // takes off one layer, so without the flag the parser meets text that is still scrambled and
    // gives null; with the flag the second layer comes off too.
    auto twice = scrambled("{\"x\":true}");
    CEncrpyDecrpyMgr::EncrpyData(twice.data(), twice.size());
    putRawResource("twice.json", twice);
    EXPECT_TRUE(Data::readJsonData("", "twice.json", false).isNull());
    EXPECT_TRUE(Data::readJsonData("", "twice.json", true)["x"].asBool());
}

TEST_F(DataTest, ReadJsonDataJoinsDirAndNameWithoutASeparator) {
    putRawResource("tools/tools_init.json", scrambled("{\"other\":{\"gametime\":120}}"));
    EXPECT_EQ(Data::readJsonData("tools/", "tools_init.json")["other"]["gametime"].asInt(), 120);
    // Without the slash the name becomes toolstools_init.json, which does not exist, so callers
    // must pass the directory with its separator.
    EXPECT_TRUE(Data::readJsonData("tools", "tools_init.json").isNull());
}

TEST_F(DataTest, UnreadableTextGivesNullAndTheStatusSaysWhy) {
    // The nesting limit lies somewhere between the 200 brackets that pass and the 5000 that fail.
    // The same 5000 brackets inside a string must pass, so a count of brackets has to know when it
    // is within quotes.
    struct Case {
        const char* what;
        std::string text;
        Data::ReadStatus status;
    } cases[] = {
        {"object", "{\"a\":1}", Data::ReadStatus::Ok},
        {"comments are allowed", "// note\n{\"a\":1 /* one */}", Data::ReadStatus::Ok},
        {"empty file", "", Data::ReadStatus::Unreadable},
        {"truncated object", "{\"items\":{\"coin\":5", Data::ReadStatus::Unreadable},
        {"garbage", "\x93\x11\xfe", Data::ReadStatus::Unreadable},
        {"nesting over the limit", std::string(5000, '['), Data::ReadStatus::Unreadable},
        {"deep but allowed", std::string(200, '[') + std::string(200, ']'), Data::ReadStatus::Ok},
        {"brackets inside strings do not count", "[\"" + std::string(5000, '[') + "\"]",
         Data::ReadStatus::Ok},
    };
    for (const Case& c : cases) {
        putRawResource("doc.json", scrambled(c.text));
        // Starts as a number, so a null afterwards proves that the failed read overwrote it.
        Json::Value v(123);
        EXPECT_EQ(Data::readJsonFile("doc.json", tw::ReadMode::Normal, false, v), c.status) << c.what;
        if (c.status != Data::ReadStatus::Ok) {
            EXPECT_TRUE(v.isNull()) << c.what;
        }
    }
    // A file that does not exist has a status of its own, apart from one that exists but cannot be
    // parsed; the value is null in both cases.
    Json::Value v(1);
    EXPECT_EQ(Data::readJsonFile("absent.json", tw::ReadMode::Normal, false, v), Data::ReadStatus::Absent);
    EXPECT_TRUE(v.isNull());
}

TEST_F(DataTest, WriteWithoutScrambleWritesTheTextExactly) {
    const std::string text = "{\n   \"a\" : 1\n}";
    ASSERT_TRUE(Data::writeJsonToFile(text, "plain.json", false));
    // Compared byte by byte, so reformatting the text or adding a final newline would fail here.
    EXPECT_EQ(readFileBytes(saveDir_ / "plain.json"), bytesOf(text));
}

TEST_F(DataTest, WriteWithScrambleReadsBackThroughTheLoader) {
    const std::string text = "{\"level\":{\"1\":{\"star\":2}}}";
    ASSERT_TRUE(Data::writeJsonToFile(text, "data.json", true));
    // The bytes on disk are checked before the read back, since a write and a read that both left
    // out the scramble would still agree with each other.
    EXPECT_EQ(readFileBytes(savePath()), scrambled(text));
    EXPECT_EQ(Data::readJsonData(Data::writableDir(), "data.json")["level"]["1"]["star"].asInt(), 2);
}

TEST_F(DataTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    ASSERT_TRUE(Data::writeJsonToFile("{\"old\":1}", "data.json", false));
    // A directory where the temporary file would go makes the write fail before the rename.
    fs::create_directories(saveDir_ / "data.json.tmp");
    EXPECT_FALSE(Data::writeJsonToFile("{\"new\":2}", "data.json", false));
    EXPECT_EQ(readFileBytes(savePath()), bytesOf("{\"old\":1}"));
    // With the empty directory out of the way the same write succeeds, and the last check shows
    // that the temporary file is gone after a good write.
    fs::remove(saveDir_ / "data.json.tmp");
    ASSERT_TRUE(Data::writeJsonToFile("{\"new\":2}", "data.json", false));
    EXPECT_EQ(readFileBytes(savePath()), bytesOf("{\"new\":2}"));
    EXPECT_FALSE(fs::exists(saveDir_ / "data.json.tmp"));
}

TEST_F(DataTest, PlainReadTakesTheBytesAsStored) {
    writeFileBytes(resDir_ / "tools" / "levels.json", bytesOf("{\"link\":{}}"));
    EXPECT_TRUE(Data::readPlainJsonData("tools/", "levels.json").isMember("link"));
    // The normal loader descrambles whatever it reads, so text stored plain turns into something
    // that does not parse.
    EXPECT_TRUE(Data::readJsonData("tools/", "levels.json").isNull());
}

TEST(DataWritable, RelativeWritablePathBecomesAbsolute) {
    auto& fu = tw::FileUtils::instance();
    // This test runs without the fixture, so it saves the path itself and puts it back before the
    // checks.
    std::string old = fu.getWritablePath();
    fu.setWritablePath("./");
    std::string dir = Data::writableDir();
    fu.setWritablePath(old);
    EXPECT_TRUE(tw::FileUtils::isAbsolutePath(dir)) << dir;
    EXPECT_EQ(dir.back(), '/');
}
