// The editor's store: loading the tools configuration and the level file, the count table, and
// writing the level file back (atomically, with the message box on failure).

#include "editor/EditorTestEnv.h"

#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "engine/base/Boxed.h"
#include "engine/platform/Device.h"

class ToolsDataTest : public editortest::EditorFilesTest {};

namespace {
const char* const kTwoLevels = R"json({
  "link": {
    "content": {"1": {"(1,1)": {"id": 3, "image": "fruit_3.png", "type": 10}}, "2": {}},
    "info": {"1": {"type": 1, "time": 60}, "contentID": [1, 2]}
  }
})json";
} // namespace

TEST_F(ToolsDataTest, LoadsScrambledConfigAndPlainLevelFile) {
    putTools();
    putLevels(kTwoLevels);
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store, ToolsData::instance());

    EXPECT_EQ(store->levelFilePath(), levelsPath().string());
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Read);
    EXPECT_EQ(store->getGameTime(), 90);
    EXPECT_EQ(store->getText("alert2"), "no tiles");
    EXPECT_EQ(JsonRead::intAt(store->getGameJsonDic(), {"other", "gametime"}), 90);
    EXPECT_EQ(JsonRead::intAt(store->getGameJsonValue(), {"other", "gametime"}), 90);

    tw::ObjectArray* ids =
        JsonRead::arrayOf(JsonRead::dicAt(store->getDataJsonDic(), {"link", "info"}), "contentID");
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->count(), 2u);
    EXPECT_EQ(JsonRead::stringAt(store->getDataJsonDic(), {"link", "content", "1", "(1,1)", "image"}),
              "fruit_3.png");
    Json::Value v = store->getDataJsonValue();
    EXPECT_EQ(JsonRead::intAt(v, {"link", "info", "1", "time"}), 60);

    EXPECT_EQ(store->getLv(), 0);
    EXPECT_FALSE(store->getIsNew());
    EXPECT_EQ(store->getCountDic()->count(), 0u);
    store->setLvAndIsNew(3, true);
    EXPECT_EQ(store->getLv(), 3);
    EXPECT_TRUE(store->getIsNew());
}

// Every value of the configuration is read with a type check: wrong types give the defaults.
TEST_F(ToolsDataTest, WrongTypesInConfigReadAsDefaults) {
    const char* const configs[] = {
        R"({"data_path": [1, 2], "other": [], "text": "alert2"})",
        R"({"data_path": {"file_path": 7, "file_name": true}, "other": {"gametime": "90"},
            "text": {"alert2": 5}})",
        R"({"data_path": "tools/levels.json", "other": 90, "text": null})",
    };
    for (const char* config : configs) {
        SCOPED_TRACE(config);
        ToolsData::Clean();
        putTools(config);
        putLevels(kTwoLevels);
        ToolsData* store = ToolsData::instance();
        EXPECT_EQ(store->levelFilePath(), "");
        EXPECT_EQ(store->getGameTime(45), 45);
        EXPECT_EQ(store->getText("alert2"), "alert2");
        // Without a level file path the editor starts without levels.
        EXPECT_EQ(store->getDataJsonDic()->count(), 0u);
        EXPECT_TRUE(store->getDataJsonValue().isNull());
    }
}

TEST_F(ToolsDataTest, NoConfigStartsEmptyAndFlushSaysWhyItCannotWrite) {
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->getGameJsonDic()->count(), 0u);
    EXPECT_EQ(store->getDataJsonDic()->count(), 0u);
    EXPECT_TRUE(store->getDataJsonValue().isNull());
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(boxes_.empty()) << "no box stops the frames";
    EXPECT_NE(store->writeProblem().find("no level file is named"), std::string::npos)
        << store->writeProblem();
}

TEST_F(ToolsDataTest, CountTableKeepsEntriesThatFallToZeroOrBelow) {
    putTools();
    ToolsData* store = ToolsData::instance();
    store->setIDCount(7, -1);
    EXPECT_EQ(store->getIDCount(7), -1);
    EXPECT_EQ(store->getIDCount(8), 0);
    EXPECT_EQ(store->getCountDic()->count(), 1u);

    store->setIDCount(5, 1);
    store->setIDCount(5, 1);
    EXPECT_EQ(store->getIDCount(5), 2);
    store->setIDCount(5, -1);
    store->setIDCount(5, -1);
    EXPECT_EQ(store->getIDCount(5), 0);
    ASSERT_NE(store->getCountDic()->objectForKey(5), nullptr);
    EXPECT_EQ(store->getCountDic()->count(), 2u);
    EXPECT_EQ(store->getCountDic()->allIntKeys(), (std::vector<int>{7, 5}));
}

// No level file: the null value is changed, saved and flushed, which creates the file; a fresh
// store reads back exactly what was saved.
TEST_F(ToolsDataTest, FlushCreatesLevelFileThatReloads) {
    putTools();
    ToolsData* store = ToolsData::instance();
    Json::Value v = store->getDataJsonValue();
    ASSERT_TRUE(v.isNull());
    v["link"]["info"]["contentID"].append(1);
    v["link"]["info"]["1"]["time"] = 75;
    v["link"]["content"]["1"]["(2,3)"]["image"] = "fruit_4.png";
    const std::string text = Data::styledText(v);
    ASSERT_TRUE(store->saveDataToDisk(text));
    EXPECT_EQ(JsonRead::intAt(store->getDataJsonDic(), {"link", "info", "1", "time"}), 75);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(levelsText(), text); // plain, exactly the text, nothing appended
    EXPECT_FALSE(std::filesystem::exists(levelsPath().string() + ".tmp"));

    ToolsData::Clean();
    ToolsData* again = ToolsData::instance();
    EXPECT_EQ(again->getDataJsonValue(), v);
    EXPECT_EQ(JsonRead::stringAt(again->getDataJsonDic(), {"link", "content", "1", "(2,3)", "image"}),
              "fruit_4.png");
}

// A level text that does not parse (or is not an object) is refused, so a later flush cannot
// write a broken file over the saved levels.
TEST_F(ToolsDataTest, UnparsableLevelTextIsRefused) {
    putTools();
    putLevels(kTwoLevels);
    ToolsData* store = ToolsData::instance();
    const std::string before = store->getDataText();
    for (const char* bad : {"{\"link\": ", "", "[1, 2]", "null"}) {
        SCOPED_TRACE(bad);
        logs_.clear();
        EXPECT_FALSE(store->saveDataToDisk(bad));
        EXPECT_TRUE(logged("---*** Error:data read error! ***---"));
        EXPECT_EQ(store->getDataText(), before);
        EXPECT_EQ(JsonRead::intAt(store->getDataJsonDic(), {"link", "info", "1", "time"}), 60);
        EXPECT_EQ(JsonRead::intAt(store->getDataJsonValue(), {"link", "info", "1", "time"}), 60);
    }
    ASSERT_TRUE(store->flush());
    Json::Value onDisk;
    ASSERT_TRUE(Data::parseJsonText(levelsText(), onDisk));
    EXPECT_EQ(onDisk, store->getDataJsonValue());
}

TEST_F(ToolsDataTest, LevelFileThatDoesNotParseStartsWithoutLevels) {
    putTools();
    putLevels("{\"link\": {");
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->getDataJsonDic()->count(), 0u);
    EXPECT_TRUE(store->getDataJsonValue().isNull());
    EXPECT_TRUE(logged("does not parse"));
    // The broken text is kept beside the file, since the next save replaces the file.
    auto bad = datatest::readFileBytes(levelsPath().string() + ToolsData::kBadLevelSuffix);
    EXPECT_EQ(std::string(bad.begin(), bad.end()), "{\"link\": {");
    ASSERT_TRUE(store->saveDataToDisk("{}"));
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(levelsText(), Data::styledText(Json::Value(Json::objectValue)));
    EXPECT_TRUE(std::filesystem::exists(levelsPath().string() + ToolsData::kBadLevelSuffix));
}

// A failed write names the file and the reason (no box), leaves the old file whole and keeps the
// new text in memory, so the next successful flush writes it.
TEST_F(ToolsDataTest, UnwritableLevelFileSaysWhyAndKeepsOldFile) {
    putTools();
    putLevels(kTwoLevels);
    ToolsData* store = ToolsData::instance();
    Json::Value v = store->getDataJsonValue();
    v["link"]["info"]["2"]["time"] = 120;
    ASSERT_TRUE(store->saveDataToDisk(Data::styledText(v)));
    // The file keeps its own indentation (two spaces here).
    LevelFileText layout;
    layout.setIndent("  ");
    const std::string text = layout.text(v);

    blockLevelWrites();
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(store->writeProblemCount(), 1);
    EXPECT_NE(store->writeProblem().find(levelsPath().string() + ": "), std::string::npos)
        << store->writeProblem();
    EXPECT_EQ(levelsText(), kTwoLevels);
    EXPECT_EQ(store->getDataText(), text);

    unblockLevelWrites();
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->writeProblem(), "");
    EXPECT_EQ(levelsText(), text);
}

TEST_F(ToolsDataTest, WriteJsonToFileScramblesWhenAskedAndResolvesRelativePaths) {
    putTools();
    ToolsData* store = ToolsData::instance();
    // Relative paths are taken from the writable directory: nothing is written into the resources.
    ASSERT_TRUE(store->writeJsonToFile("{\"a\": 1}", "tools/x.json", true));
    EXPECT_EQ(datatest::descrambled(datatest::readFileBytes(saveDir_ / "tools" / "x.json")), "{\"a\": 1}");
    EXPECT_FALSE(std::filesystem::exists(resDir_ / "tools" / "x.json"));
    const std::string abs = (root_ / "abs.json").string();
    ASSERT_TRUE(store->writeJsonToFile("{}", abs, false));
    EXPECT_EQ(datatest::readFileBytes(abs), datatest::bytesOf("{}"));
    EXPECT_FALSE(store->writeJsonToFile("{}", (root_ / "abs.json" / "dir.json").string(), false));
    EXPECT_EQ(store->writeProblemCount(), 1);
}

// The path is file_path followed directly by file_name; a missing separator is not added.
TEST_F(ToolsDataTest, FilePathWithoutSeparatorRunsIntoFileName) {
    putTools(R"({"data_path": {"file_path": "tools", "file_name": "levels.json"}})");
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->levelFilePath(), (saveDir_ / "toolslevels.json").string());
    ASSERT_TRUE(store->saveDataToDisk("{\"link\": {}}"));
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(std::filesystem::exists(saveDir_ / "toolslevels.json"));
}

// The packaged configuration reads in the loader's normal mode and names everything the editor uses.
TEST_F(ToolsDataTest, ShippedConfigurationLoads) {
    tw::FileUtils::instance().setResourceRoot(TW_RES_DIR "/");
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->levelFilePath(), (saveDir_ / "levels.json").string());
    // On first use the data folder's level file is made from the shipped levels, in plain form.
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Seeded);
    Json::Value plain;
    const auto plainBytes = datatest::readFileBytes(saveDir_ / "levels.json");
    ASSERT_TRUE(Data::parseJsonText(std::string(plainBytes.begin(), plainBytes.end()), plain));
    EXPECT_GE(plain["link"]["info"]["contentID"].size(), 66u);
    EXPECT_EQ(store->getDataJsonValue(), plain);
    EXPECT_GT(store->getGameTime(), 0);
    for (const char* key : {"alert1", "alert2", "alert3", "alert4"}) EXPECT_NE(store->getText(key), key);
    for (const char* palette : {"link", "jiguan"}) {
        SCOPED_TRACE(palette);
        tw::Dictionary* dic = JsonRead::dicOf(store->getGameJsonDic(), palette);
        tw::ObjectArray* ids = JsonRead::arrayOf(JsonRead::dicOf(dic, "info"), "contentID");
        ASSERT_NE(ids, nullptr);
        EXPECT_GT(ids->count(), 1u);
        for (std::size_t i = 0; i < ids->count(); ++i) {
            std::string id = JsonRead::stringValue(ids->objectAtIndex(i));
            EXPECT_FALSE(JsonRead::stringAt(dic, {"content", id.c_str(), "image"}).empty()) << id;
        }
    }
}

// The host names the level file (--levels FILE): read as it is, or started empty when absent and
// created by the first save; nothing is made from the shipped levels then.
TEST_F(ToolsDataTest, HostNamedLevelFile) {
    putTools();
    putResource("game.json", kTwoLevels);
    const std::string mine = (root_ / "mine.json").string();
    ToolsData::setLevelFile(mine);
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->levelFilePath(), mine);
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Absent);
    EXPECT_FALSE(std::filesystem::exists(mine));
    EXPECT_TRUE(store->getDataJsonValue().isNull());
    ASSERT_TRUE(store->saveDataToDisk(kTwoLevels));
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(std::filesystem::exists(levelsPath()));

    ToolsData::Clean();
    store = ToolsData::instance();
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Read);
    EXPECT_EQ(LevelData::contentIds(store->getDataJsonDic()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(logged(mine)); // the log names the file
}

// The data folder's file is made once from the shipped document; the resource folder is never
// written, and a later start reads the designer's file, not the shipped one again.
TEST_F(ToolsDataTest, DataFolderFileIsMadeOnceFromTheShippedLevels) {
    putTools();
    putResource("game.json", kTwoLevels);
    const auto resBefore = datatest::readFileBytes(resDir_ / "game.json");
    ToolsData* store = ToolsData::instance();
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Seeded);
    Json::Value shipped;
    ASSERT_TRUE(Data::parseJsonText(kTwoLevels, shipped));
    EXPECT_EQ(store->getDataJsonValue(), shipped);
    EXPECT_EQ(levelsText(), Data::styledText(shipped));

    putLevels(R"({"link": {"content": {"1": {}}, "info": {"contentID": [1]}}})");
    ToolsData::Clean();
    store = ToolsData::instance();
    EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Read);
    EXPECT_EQ(LevelData::contentIds(store->getDataJsonDic()), std::vector<int>{1});
    EXPECT_EQ(datatest::readFileBytes(resDir_ / "game.json"), resBefore);
}

// A file that parses but is no level document is treated like one that does not parse: kept as
// .bad beside it, the editor starts empty, and a save cannot write into another kind of document.
TEST_F(ToolsDataTest, FileThatIsNoLevelDocumentIsKeptAsBad) {
    putTools();
    for (const char* text :
         {"[1, 2]", R"({"items": {"bomb": 3}})", R"({"link": {"info": {"contentID": 3}}})"}) {
        SCOPED_TRACE(text);
        ToolsData::Clean();
        putLevels(text);
        ToolsData* store = ToolsData::instance();
        EXPECT_EQ(store->getLevelFileState(), ToolsData::LevelFileState::Unreadable);
        EXPECT_TRUE(store->getDataJsonValue().isNull());
        auto bad = datatest::readFileBytes(levelsPath().string() + ToolsData::kBadLevelSuffix);
        EXPECT_EQ(std::string(bad.begin(), bad.end()), text);
    }
}

TEST_F(ToolsDataTest, TextsFollowTheDeviceLanguage) {
    putTools(R"({"text": {"alert1": "odd", "alert1CH": "单数", "alert2": "none"}})");
    ToolsData* store = ToolsData::instance();
    tw::device::setLanguageCode("zh");
    EXPECT_EQ(store->getText("alert1"), "单数");
    EXPECT_EQ(store->getText("alert2"), "none"); // no Chinese text: the plain one
    tw::device::setLanguageCode("en");
    EXPECT_EQ(store->getText("alert1"), "odd");
    tw::device::setLanguageCode("");
}
