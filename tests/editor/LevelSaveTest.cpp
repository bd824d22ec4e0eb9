// The save button's rules and writing a level into the editor's level file.

#include "editor/EditorTestEnv.h"

#include "data/JsonRead.h"
#include "editor/LevelSave.h"
#include "engine/base/Boxed.h"

namespace {

// The tools configuration is put in place after the base set-up and before a test body asks for
// ToolsData::instance(), because the alert texts checked here are read from it.
class LevelSaveTest : public editortest::EditorFilesTest {
protected:
    void SetUp() override {
        editortest::EditorFilesTest::SetUp();
        putTools();
    }
    // Builds a plain fruit cell without a cover. The key comes from the same column and row as the
    // position, so fruit(8, 8, 3) is stored under "(8,8)" with the image fruit_3.png and the id 3.
    static LevelCell fruit(int col, int row, int id) {
        LevelCell c;
        c.col = col;
        c.row = row;
        c.key = CellPos(col, row).toString();
        c.tile = {"fruit_" + std::to_string(id) + ".png", id, kTileFruit};
        return c;
    }
    /// The level file as written on disk.
    Json::Value onDisk() {
        Json::Value v;
        // A parse failure is recorded but does not stop the test, since a fatal ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(Data::parseJsonText(levelsText(), v));
        return v;
    }
};

Json::Value intArray(std::initializer_list<int> values) {
    // Starting from an explicit array value keeps an empty list equal to [] instead of null.
    Json::Value a(Json::arrayValue);
    for (int v : values) a.append(v);
    return a;
}

// The box types matter: the image is read from a string box, the type and the id from integer
// boxes. A value in the wrong box reads as absent, which the cell test below relies on.
tw::Dictionary* tileDic(const std::string& image, int type, int id) {
    tw::Dictionary* d = tw::Dictionary::create();
    d->setObject(tw::BoxedString::create(image), "image");
    d->setObject(tw::BoxedInt::create(type), "type");
    d->setObject(tw::BoxedInt::create(id), "id");
    return d;
}

} // namespace

// Several rows break two rules at once to pin which one is reported: tiles first, then odd counts,
// then the time, then the star order and last the stars against the time.
TEST_F(LevelSaveTest, RulesAreCheckedInOrder) {
    using C = LevelSave::Check;
    LevelCell shelled = fruit(4, 4, 1);
    shelled.hasCover = true;
    shelled.cover = {"cover_shell.png", 100, 100};
    // The type is changed after fruit() has set it, so id 99 no longer counts as a tile to be
    // paired and a board of this cell alone is reported as having no tiles.
    LevelCell block = fruit(6, 6, 99);
    block.tile.type = kTileBlock;
    // The smallest board that passes both tile rules, so the rows that use it reach the time and
    // star checks.
    const std::vector<LevelCell> pair = {fruit(1, 1, 3), fruit(2, 1, 3)};
    struct Case {
        const char* what;
        std::vector<LevelCell> cells;
        int time, s1, s2, s3;
        C expected;
        const char* alert;
    };
    // Counting a shelled cell as two explains the shell rows: 2 + 3 = 5 and 2 + 1 = 3 are odd,
    // while 2 + 2 = 4 passes. Stars must rise strictly, so 10, 10, 30 fails, but 0, 1, 2 is
    // accepted because a star time may be zero. With time 8 the stars 5, 20, 40 are in order and
    // fail only because they run past the time.
    const Case cases[] = {
        {"empty board", {}, 60, 10, 20, 30, C::NoTiles, "alert2"},
        {"empty board beats time 0", {}, 0, 10, 10, 10, C::NoTiles, "alert2"},
        {"only a block", {block}, 60, 10, 20, 30, C::NoTiles, "alert2"},
        {"two of id 3, one of id 5",
         {fruit(1, 1, 3), fruit(2, 1, 3), fruit(3, 1, 5)},
         60,
         10,
         20,
         30,
         C::OddCount,
         "alert1"},
        {"odd count beats time 0", {fruit(1, 1, 3)}, 0, 10, 20, 30, C::OddCount, "alert1"},
        // A shell takes a pairing of its own: one shelled and three plain apples leave one alone.
        {"one shelled, three plain",
         {shelled, fruit(5, 4, 1), fruit(1, 8, 1), fruit(2, 8, 1)},
         60,
         10,
         20,
         30,
         C::OddCount,
         "alert1"},
        {"one shelled, one plain", {shelled, fruit(5, 4, 1)}, 60, 10, 20, 30, C::OddCount, "alert1"},
        {"one shelled, two plain", {shelled, fruit(5, 4, 1), fruit(6, 4, 1)}, 60, 10, 20, 30, C::Ok, ""},
        {"time 0", pair, 0, 10, 20, 30, C::NoTime, "alert3"},
        {"time 0 beats star order", pair, 0, 30, 20, 10, C::NoTime, "alert3"},
        {"star 1 = star 2", pair, 60, 10, 10, 30, C::StarOrder, "alert4"},
        {"star 2 = star 3", pair, 60, 10, 30, 30, C::StarOrder, "alert4"},
        {"star 2 > star 3", pair, 60, 10, 40, 30, C::StarOrder, "alert4"},
        {"star 1 > star 2", pair, 60, 25, 20, 30, C::StarOrder, "alert4"},
        {"time 8 with stars 5, 20, 40", pair, 8, 5, 20, 40, C::StarOverTime, "alert6"},
        {"star 3 past the time", pair, 25, 5, 20, 30, C::StarOverTime, "alert6"},
        {"stars 0, 1, 2",
         {fruit(1, 1, 3), fruit(2, 1, 3), fruit(1, 2, 4), fruit(2, 2, 4)},
         60,
         0,
         1,
         2,
         C::Ok,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelSave::Problem got = LevelSave::validate(c.cells, c.time, c.s1, c.s2, c.s3);
        EXPECT_EQ(got.check, c.expected);
        // Compares the characters of the two C strings; EXPECT_EQ would compare their addresses.
        EXPECT_STREQ(LevelSave::alertKey(got.check), c.alert);
    }
    // An odd kind names its fruit and every cell of it.
    const LevelSave::Problem odd =
        LevelSave::validate({fruit(1, 1, 3), fruit(2, 1, 3), fruit(3, 1, 5)}, 60, 10, 20, 30);
    EXPECT_EQ(odd.fruitId, 5);
    EXPECT_EQ(odd.image, "fruit_5.png");
    EXPECT_EQ(odd.cells, std::vector<CellPos>{CellPos(3, 1)});
    // The alert texts come from the tools configuration.
    EXPECT_EQ(ToolsData::instance()->getText(LevelSave::alertKey(C::OddCount)), "odd tiles");
}

TEST_F(LevelSaveTest, DialogSummary) {
    Json::Value doc;
    ASSERT_TRUE(Data::parseJsonText(
        R"({"link": {"info": {"1": {"type": 1}, "2": {"type": 0}, "3": {"type": "1"}, "4": {}}}})", doc));
    // Only the integer 1 gives placement 1. The other inputs fall back to 2: the integer 0, the
    // string "1", a level without a type, a level that is not in the document and a null document.
    EXPECT_EQ(LevelSave::placementType(doc, 1), 1);
    EXPECT_EQ(LevelSave::placementType(doc, 2), 2);
    EXPECT_EQ(LevelSave::placementType(doc, 3), 2); // wrong type reads as absent
    EXPECT_EQ(LevelSave::placementType(doc, 4), 2);
    EXPECT_EQ(LevelSave::placementType(doc, 9), 2);
    EXPECT_EQ(LevelSave::placementType(Json::Value(), 1), 2);
    // Kinds are the fruit ids on the board.
    EXPECT_EQ(LevelSave::kindCount({fruit(1, 1, 3), fruit(2, 1, 3), fruit(3, 1, 5)}), 2);
    EXPECT_EQ(LevelSave::kindCount({}), 0);
}

// Reading a cell never fails outright: a cover without content leaves hasCover false, and tile
// values that are absent or of the wrong type become an empty image or 0.
TEST_F(LevelSaveTest, CellFromDicsWritesCoverOnlyWhenMechanismIsSet) {
    LevelCell withCover = LevelSave::cellFromDics(CellPos(3, 5), tileDic("fruit_3.png", 10, 3),
                                                  tileDic("cover_ice.png", 101, 101));
    EXPECT_EQ(withCover.key, "(3,5)");
    EXPECT_EQ(withCover.col, 3);
    EXPECT_EQ(withCover.row, 5);
    EXPECT_EQ(withCover.tile.image, "fruit_3.png");
    EXPECT_EQ(withCover.tile.id, 3);
    EXPECT_EQ(withCover.tile.type, 10);
    ASSERT_TRUE(withCover.hasCover);
    EXPECT_EQ(withCover.cover.type, 101);

    // An empty dictionary stands for a cell without a mechanism, so it must not produce a cover.
    LevelCell bare =
        LevelSave::cellFromDics(CellPos(1, 1), tileDic("block.png", 1, 99), tw::Dictionary::create());
    EXPECT_FALSE(bare.hasCover);
    EXPECT_EQ(bare.tile.id, 99);

    // The image is an integer, the type is a string and the id is left out, so each of the three
    // fields has to fall back to its default.
    tw::Dictionary* wrong = tw::Dictionary::create();
    wrong->setObject(tw::BoxedInt::create(4), "image");
    wrong->setObject(tw::BoxedString::create("10"), "type");
    LevelCell bad = LevelSave::cellFromDics(CellPos(2, 2), wrong, nullptr);
    EXPECT_EQ(bad.tile.image, "");
    EXPECT_EQ(bad.tile.type, 0);
    EXPECT_EQ(bad.tile.id, 0);
}

// A new level saved into a store without a level file creates the whole structure and the file;
// a fresh store reads back what was saved.
TEST_F(LevelSaveTest, FirstSaveOfNewLevelCreatesFile) {
    ToolsData* store = ToolsData::instance();
    // saveLevel takes no level number; it writes the level that the store has as current, so this
    // call must come first.
    store->setLvAndIsNew(1, true);
    ASSERT_TRUE(LevelSave::saveLevel(store, {fruit(1, 1, 3), fruit(8, 8, 3)}, 2, 60, 10, 20, 30));
    EXPECT_EQ(store->getLv(), 1);
    // Saving clears the new flag, which is what lets a second save replace the level instead of
    // listing it again.
    EXPECT_FALSE(store->getIsNew());

    Json::Value v = onDisk();
    EXPECT_EQ(v["link"]["info"]["contentID"], intArray({1}));
    const Json::Value& info = v["link"]["info"]["1"];
    EXPECT_EQ(info["type"], 2);
    EXPECT_EQ(info["time"], 60);
    EXPECT_EQ(info["startime1"], 10);
    EXPECT_EQ(info["startime2"], 20);
    EXPECT_EQ(info["startime3"], 30);
    const Json::Value& content = v["link"]["content"]["1"];
    // JsonCpp returns member names sorted, so this comparison does not depend on the order in
    // which the cells were passed.
    EXPECT_EQ(content.getMemberNames(), (std::vector<std::string>{"(1,1)", "(8,8)"}));
    EXPECT_EQ(content["(8,8)"]["image"], "fruit_3.png");
    EXPECT_EQ(content["(8,8)"]["id"], 3);
    EXPECT_EQ(content["(8,8)"]["type"], 10);
    EXPECT_FALSE(content["(8,8)"].isMember("jg"));
    // The document in memory and the one on disk must agree after a successful save.
    EXPECT_EQ(store->getDataJsonValue(), v);

    // Dropping the instance makes the next instance() call read the file again. The old pointer
    // must not be used after this.
    ToolsData::Clean();
    ToolsData* again = ToolsData::instance();
    EXPECT_EQ(again->getDataJsonValue(), v);
    std::vector<LevelCell> cells = LevelData::readCells(again->getDataJsonDic(), 1);
    // Fatal, because cells[1] is read next.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].col, 8);
    EXPECT_EQ(LevelData::readInfo(again->getDataJsonDic(), 1).starTime3, 30);
}

TEST_F(LevelSaveTest, SavingTwiceListsLevelOnceAndReplacesItsCells) {
    ToolsData* store = ToolsData::instance();
    store->setLvAndIsNew(1, true);
    LevelCell covered = fruit(2, 2, 5);
    covered.hasCover = true;
    covered.cover = {"cover_shell.png", 100, 100};
    // This board breaks the pairing rule, as fruit 6 stands alone, and is still written: saveLevel
    // does not run validate, so a caller has to do that first.
    ASSERT_TRUE(LevelSave::saveLevel(store, {covered, fruit(3, 3, 5), fruit(4, 4, 6)}, 2, 60, 10, 20, 30));
    EXPECT_EQ(onDisk()["link"]["content"]["1"]["(2,2)"]["jg"]["type"], 100);

    // The mechanism is erased and one tile removed; the level is no longer new.
    ASSERT_TRUE(LevelSave::saveLevel(store, {fruit(2, 2, 5), fruit(3, 3, 5)}, 2, 70, 5, 15, 25));
    Json::Value v = onDisk();
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 1u);
    const Json::Value& content = v["link"]["content"]["1"];
    EXPECT_EQ(content.size(), 2u);
    // The level's cells are replaced as a whole and not merged, so neither the old cover nor the
    // removed cell may survive.
    EXPECT_FALSE(content["(2,2)"].isMember("jg"));
    EXPECT_FALSE(content.isMember("(4,4)"));
    EXPECT_EQ(v["link"]["info"]["1"]["time"], 70);
}

// The save starts from the whole file: other levels, an existing placement and unknown members
// pass through unchanged; erasing every tile writes an empty content object.
TEST_F(LevelSaveTest, OtherMembersPassThrough) {
    // The file is written before the store is asked for, so the store starts out with both levels
    // and the extra member.
    putLevels(R"json({
  "link": {
    "content": {"1": {"(1,1)": {"id": 3, "image": "fruit_3.png", "type": 10}},
                "2": {"(5,5)": {"id": 4, "image": "fruit_4.png", "type": 10}}},
    "info": {"1": {"type": 2, "time": 50}, "2": {"type": 1, "time": 40}, "contentID": [1, 2]}
  },
  "note": "kept"
})json");
    ToolsData* store = ToolsData::instance();
    store->setLvAndIsNew(2, false);
    ASSERT_TRUE(LevelSave::saveLevel(store, {}, 1, 60, 10, 20, 30));
    Json::Value v = onDisk();
    EXPECT_EQ(v["note"], "kept");
    EXPECT_EQ(v["link"]["info"]["contentID"].size(), 2u);
    EXPECT_EQ(v["link"]["content"]["1"]["(1,1)"]["id"], 3);
    EXPECT_EQ(v["link"]["info"]["1"]["time"], 50);
    // The type is checked as well as the size, because a null value would also report size 0.
    EXPECT_TRUE(v["link"]["content"]["2"].isObject());
    EXPECT_EQ(v["link"]["content"]["2"].size(), 0u);
    EXPECT_EQ(v["link"]["info"]["2"]["type"], 1); // the placement is written with the level
    EXPECT_EQ(v["link"]["info"]["2"]["time"], 60);
}

// A failed write: the file and the reason told, the old file whole, the level kept in memory and no longer
// new, so the next successful save of any level writes it without listing it twice.
TEST_F(LevelSaveTest, FailedWriteKeepsLevelInMemory) {
    putLevels(R"({"link": {"info": {"contentID": []}}})");
    ToolsData* store = ToolsData::instance();
    store->setLvAndIsNew(1, true);
    // Blocked only after the starting file is in place, so that there is an old file to keep.
    blockLevelWrites();
    EXPECT_FALSE(LevelSave::saveLevel(store, {fruit(1, 1, 3), fruit(1, 2, 3)}, 2, 60, 10, 20, 30));
    EXPECT_TRUE(boxes_.empty());
    // The failure reaches the caller through the return value and writeProblem(), whose text must
    // contain the path of the file.
    EXPECT_NE(store->writeProblem().find(levelsPath().string()), std::string::npos);
    // Compared as raw text, so even a mere reformatting of the old file would be noticed.
    EXPECT_EQ(levelsText(), R"({"link": {"info": {"contentID": []}}})");
    EXPECT_FALSE(store->getIsNew());
    // Memory is now ahead of the disk: level 1 is listed here while the file still has an empty
    // list.
    EXPECT_EQ(LevelData::contentIds(store->getDataJsonDic()), std::vector<int>{1});

    unblockLevelWrites();
    store->setLvAndIsNew(2, true);
    ASSERT_TRUE(LevelSave::saveLevel(store, {}, 2, 30, 1, 2, 3));
    Json::Value v = onDisk();
    EXPECT_EQ(v["link"]["info"]["contentID"], intArray({1, 2}));
    // These are the two cells from the failed save. Saving level 2 writes the whole document, so
    // level 1 reaches the disk with it.
    EXPECT_EQ(v["link"]["content"]["1"].size(), 2u);
}
