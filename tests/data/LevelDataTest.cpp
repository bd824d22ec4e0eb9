// The level document: reading cells and numbers defensively, the level list, stars, and the
// editor's writer.

#include "data/LevelData.h"
#include "DataTestEnv.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"

using namespace datatest;

namespace {
// Turns JSON text into the dictionary tree that the LevelData readers take. The constructor uses
// EXPECT_TRUE because the ASSERT macros return from the function and cannot be used in a
// constructor; after a bad text the test therefore goes on.
struct Doc {
    tw::RefPtr<tw::Dictionary> dic = tw::Dictionary::create();
    explicit Doc(const std::string& text) {
        Json::Value v;
        EXPECT_TRUE(Data::parseJsonText(text, v)) << text;
        JsonDic::parseJsonToDic(dic, v);
    }
    // The tag keeps the constructors apart. A string literal converts to std::string and to
    // Json::Value alike, so without it a call such as Doc none("{}") would be ambiguous.
    struct FromValue {};
    Doc(FromValue, const Json::Value& v) { JsonDic::parseJsonToDic(dic, v); }
};

// Json::Value equality compares the type as well as the number, so an array of signed ints matches
// only if the document holds signed ints too.
Json::Value intArray(std::initializer_list<int> values) {
    Json::Value a(Json::arrayValue);
    for (int v : values) a.append(v);
    return a;
}

// For n = 3 the list is [1,2,3]. There is no content and no info per level, which is enough for
// the functions that read only the list.
std::string contentIdsDoc(int n) {
    std::string ids;
    for (int i = 1; i <= n; ++i) ids += (i > 1 ? "," : "") + std::to_string(i);
    return "{\"link\": {\"info\": {\"contentID\": [" + ids + "]}}}";
}
} // namespace

TEST_F(DataTest, LevelWithoutContentHasNoCells) {
    Doc d(R"J({"link": {"content": {"2": {}, "3": "text"}, "info": {"1": {"time": 60}}}})J");
    // Level 1 has info but no content, level 2 is an empty object, level 3 is text instead of an
    // object, and level 4 is not mentioned at all.
    for (int lv : {1, 2, 3, 4}) EXPECT_TRUE(LevelData::readCells(d.dic, lv).empty()) << lv;
    Doc none("{}");
    EXPECT_TRUE(LevelData::readCells(none.dic, 1).empty());
    EXPECT_TRUE(LevelData::readCells(nullptr, 1).empty());
}

TEST_F(DataTest, FixedCellsAreBlocksAndIcedTiles) {
    Doc d(fixtureText("game_small.json"));
    auto cells = LevelData::readCells(d.dic, 2);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].key, "(1,1)");
    EXPECT_TRUE(cells[0].isFixed()) << "block";
    EXPECT_TRUE(cells[1].hasCover);
    EXPECT_EQ(cells[1].cover.type, kCoverIce);
    EXPECT_TRUE(cells[1].isFixed()) << "iced tile in a level of placement type 2";
    EXPECT_FALSE(cells[2].isFixed());
    EXPECT_EQ(cells[2].tile.image, "fruit_2.png");
    EXPECT_EQ(cells[2].tile.id, 2);
    EXPECT_EQ(cells[2].tile.type, kTileFruit);
    EXPECT_EQ(LevelData::readInfo(d.dic, 2).type, 2);

    // In these rows a cell is fixed when its tile type is 1 or its cover type is 101, whatever the
    // other value is; covers 100, 102 and 103 alone do not fix it. The cells are built by hand
    // without a level, so the answer depends on the cell alone.
    struct Case {
        int tileType, coverType;
        bool hasCover, fixed;
    } cases[] = {{10, 0, false, false}, {1, 0, false, true},    {10, 100, true, false},
                 {10, 101, true, true}, {10, 102, true, false}, {10, 103, true, false},
                 {5, 101, true, true},  {1, 100, true, true}};
    for (const Case& c : cases) {
        LevelCell cell;
        cell.tile.type = c.tileType;
        cell.hasCover = c.hasCover;
        cell.cover.type = c.coverType;
        EXPECT_EQ(cell.isFixed(), c.fixed) << c.tileType << "/" << c.coverType;
    }
}

TEST_F(DataTest, CellsOffTheBoardOrTwiceNamedAreSkipped) {
    // Columns and rows run from 1 to 8: 0 and 9 are refused while (8,8) is kept. (3.9,4) is cut to
    // column 3 and so names (3,4) a second time. The numbers with eleven digits do not fit a
    // 32-bit int and must be refused, not wrapped onto the board.
    Doc d(R"J({"link": {"content": {"1": {
        "(0,1)": {"id": 1, "type": 10}, "(9,1)": {"id": 1, "type": 10}, "(1,0)": {"id": 1, "type": 10},
        "(1,9)": {"id": 1, "type": 10}, "(a,b)": {"id": 1, "type": 10}, "(3,4,5)": {"id": 1, "type": 10},
        "(8,8)": {"image": "fruit_3.png", "id": 3, "type": 10},
        "(1,1)": {"image": 5, "id": "x", "type": 10.0},
        "(3,4)": {"id": 4, "type": 10}, "(3.9,4)": {"id": 9, "type": 10},
        "(2,2)": "not a cell", "(2,3)": {"id": 6, "type": 10, "jg": "ice"},
        "(1,99999999999)": {"id": 1, "type": 10}, "(-99999999999,2)": {"id": 1, "type": 10}
    }}}})J");
    // Cleared after the document is built, so that the messages looked for below come from
    // readCells.
    logs_.clear();
    auto cells = LevelData::readCells(d.dic, 1);
    std::vector<std::string> keys;
    for (const auto& c : cells) keys.push_back(c.key);
    // The cells come in ascending order, although the text names (8,8) before (1,1).
    EXPECT_EQ(keys, (std::vector<std::string>{"(1,1)", "(2,3)", "(3,4)", "(8,8)"}));
    EXPECT_TRUE(logged("off the board"));
    EXPECT_TRUE(logged("names a cell twice"));
    EXPECT_TRUE(logged("not an object"));
    // Wrong-typed members read as defaults.
    EXPECT_EQ(cells[0].tile.image, "");
    EXPECT_EQ(cells[0].tile.id, 0);
    // 10.0 is written as a real but holds a whole number, so it is read as 10 and not as the
    // default.
    EXPECT_EQ(cells[0].tile.type, 10);
    // "jg" is a text here, not an object: the cover is dropped but the cell itself stays.
    EXPECT_FALSE(cells[1].hasCover);
    EXPECT_EQ(cells[2].tile.id, 4) << "the first of two keys for one cell wins";
    EXPECT_EQ(cells[3].col, 8);
    EXPECT_EQ(cells[3].row, 8);
}

TEST_F(DataTest, LevelInfoReadsDefensively) {
    Doc d(R"J({"link": {"info": {"1": {"type": 2, "time": "abc", "startime1": 10, "startime2": 20.5,
                                     "startime3": [30]}, "2": 5}}})J");
    LevelInfo i = LevelData::readInfo(d.dic, 1);
    EXPECT_TRUE(i.present);
    EXPECT_EQ(i.type, 2);
    EXPECT_EQ(i.time, 0);
    EXPECT_EQ(i.starTime1, 10);
    // A fraction is cut off, 20.5 to 20, while the text "abc" and the array [30] give 0.
    EXPECT_EQ(i.starTime2, 20);
    EXPECT_EQ(i.starTime3, 0);
    // An info entry that is not an object counts as absent, just like level 3, which has no entry.
    EXPECT_FALSE(LevelData::readInfo(d.dic, 2).present);
    EXPECT_FALSE(LevelData::readInfo(d.dic, 3).present);
}

// A level time of 214748365 s overflowed the clock's warning (remain * 10): times over 24 hours are
// refused when a document is checked and held at 24 hours when a level is read.
TEST_F(DataTest, LevelTimesOver24HoursAreRefused) {
    // 214748365 is the smallest time whose tenfold overflows a 32-bit int: 2147483650 is above
    // 2147483647, while 214748364 gives 2147483640 and fits.
    const char* text =
        R"J({"link": {"info": {"contentID": [1], "1": {"time": 214748365, "startime1": 5}}}})J";
    Json::Value v;
    ASSERT_TRUE(Data::parseJsonText(text, v));
    std::string why;
    EXPECT_FALSE(LevelData::isLevelDocument(v, why));
    EXPECT_NE(why.find("level 1: its time of 214748365 s is over 24 hours"), std::string::npos) << why;
    // The limit is inclusive: exactly kMaxLevelSeconds is accepted. Only v changes here; text
    // keeps the large time for the read below.
    v["link"]["info"]["1"]["time"] = LevelData::kMaxLevelSeconds;
    EXPECT_TRUE(LevelData::isLevelDocument(v, why));
    Doc d(text);
    logs_.clear();
    EXPECT_EQ(LevelData::readInfo(d.dic, 1).time, LevelData::kMaxLevelSeconds);
    // Holding the time at the limit is reported, with a single line.
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(DataTest, LevelListDecidesWhetherANextLevelIsOffered) {
    Doc thirty(contentIdsDoc(30));
    EXPECT_EQ(LevelData::levelCount(thirty.dic), 30);
    EXPECT_TRUE(LevelData::hasNextLevel(thirty.dic, 29));
    EXPECT_FALSE(LevelData::hasNextLevel(thirty.dic, 30));
    Doc mixed(R"J({"link": {"info": {"contentID": [3, "x", 1, null, 2.5]}}})J");
    // The order of the list is kept, 3 before 1. Unlike a star time, 2.5 is not cut to 2 but
    // dropped, since a level number has to be whole.
    EXPECT_EQ(LevelData::contentIds(mixed.dic), (std::vector<int>{3, 1}));
    // A text that looks like a list is no list, so it counts as zero levels and offers no next
    // one.
    Doc none(R"J({"link": {"info": {"contentID": "1,2"}}})J");
    EXPECT_EQ(LevelData::levelCount(none.dic), 0);
    EXPECT_FALSE(LevelData::hasNextLevel(none.dic, 0));
}

TEST(LevelData, StarsFromRemainingTime) {
    LevelInfo info;
    info.time = 100;
    info.starTime1 = 10;
    info.starTime2 = 30;
    info.starTime3 = 60;
    struct Case {
        // Each limit belongs to the higher rating: 60 s left gives three stars, 59 s two. 0 s is
        // below starTime1 and still earns one star; a negative remainder earns none.
        int remaining, stars;
    } cases[] = {{100, 3}, {60, 3}, {59, 2}, {30, 2}, {29, 1}, {10, 1}, {0, 1}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelData::starsForRemaining(info, c.remaining), c.stars) << c.remaining;
}

TEST_F(DataTest, WriterSavesANewLevelIntoAnEmptyDocument) {
    // Starts as a null value, so writeLevel has to create link, content, info and the level list
    // itself.
    Json::Value doc;
    LevelCell a;
    // Only col and row are set, not key: the writer forms the member name "(3,5)" from them.
    a.col = 3;
    a.row = 5;
    a.tile = {"fruit_1.png", 1, 10};
    LevelCell b = a;
    b.col = 4;
    b.hasCover = true;
    b.cover = {"cover_shell.png", 100, 100};
    LevelData::writeLevel(doc, 1, true, {a, b}, 120, 10, 20, 30);
    // Saving the same level again must not add its number to contentID a second time.
    LevelData::writeLevel(doc, 1, true, {a, b}, 120, 10, 20, 30);
    EXPECT_EQ(doc["link"]["info"]["contentID"], intArray({1})) << "listed once";
    EXPECT_EQ(doc["link"]["info"]["1"]["type"].asInt(), 2);
    EXPECT_EQ(doc["link"]["info"]["1"]["time"].asInt(), 120);
    EXPECT_EQ(doc["link"]["info"]["1"]["startime3"].asInt(), 30);
    // A cell without a cover gets no "jg" member at all, rather than an empty one.
    EXPECT_FALSE(doc["link"]["content"]["1"]["(3,5)"].isMember("jg"));
    EXPECT_EQ(doc["link"]["content"]["1"]["(4,5)"]["jg"]["type"].asInt(), 100);

    // Read back through the tree as the game would.
    Doc d(Doc::FromValue{}, doc);
    auto cells = LevelData::readCells(d.dic, 1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].cover.image, "cover_shell.png");
}

TEST_F(DataTest, WriterReplacesContentKeepsPlacementAndRepairsTheWay) {
    Json::Value doc;
    ASSERT_TRUE(Data::parseJsonText(R"J({"link": {"content": {"2": {"(1,1)": {"id": 1}}},
                                                 "info": {"2": {"type": 1}, "contentID": [2]}}})J",
                                    doc));
    LevelCell c;
    c.col = 2;
    c.row = 2;
    c.tile = {"fruit_2.png", 2, 10};
    // Passing false leaves the level at type 1, where true gives type 2 in the other saves.
    LevelData::writeLevel(doc, 2, false, {c}, 90, 5, 10, 15);
    // The old cell must be gone: the new cells replace the level's content and are not merged into
    // it.
    EXPECT_FALSE(doc["link"]["content"]["2"].isMember("(1,1)"));
    EXPECT_TRUE(doc["link"]["content"]["2"].isMember("(2,2)"));
    EXPECT_EQ(doc["link"]["info"]["2"]["type"].asInt(), 1);
    EXPECT_EQ(doc["link"]["info"]["contentID"].size(), 1u);

    // Content is a text, contentID a number and the info of level 3 an array. Json::Value refuses
    // member access by name on such values, so the writer has to replace each with the right kind
    // before it stores anything.
    Json::Value broken;
    ASSERT_TRUE(
        Data::parseJsonText(R"J({"link": {"content": "x", "info": {"contentID": 7, "3": [1]}}})J", broken));
    LevelData::writeLevel(broken, 3, true, {c}, 90, 5, 10, 15);
    EXPECT_EQ(broken["link"]["info"]["contentID"], intArray({3}));
    EXPECT_EQ(broken["link"]["info"]["3"]["type"].asInt(), 2);
    EXPECT_TRUE(broken["link"]["content"]["3"].isMember("(2,2)"));
}

// One rule for every reader: the list decides, its levels become 1..N in list order (content and
// info move with them), unlisted content and bad or repeated entries are left out, in one line.
TEST(LevelData, RenumberMakesTheListDense) {
    struct Case {
        const char* what;
        const char* doc;
        std::vector<int> oldOfNew; // the old number of each new level 1..N
        const char* line;          // a part of the line; nullptr: no change, no line
    };
    // In the gap row the list [1,3] turns level 3 into level 2, so the new level 2 must carry the
    // old number 3. In the last row the second 1, the text "2" (shown as ?) and 0 are dropped; 1
    // and 2 keep their numbers, yet a line is still expected.
    const Case cases[] = {
        {"dense", R"({"link":{"content":{"1":{},"2":{}},"info":{"contentID":[1,2]}}})", {1, 2}, nullptr},
        {"empty document", R"({})", {}, nullptr},
        {"a gap", R"({"link":{"content":{"1":{},"3":{}},"info":{"contentID":[1,3]}}})", {1, 3}, "3 -> 2"},
        {"list order",
         R"({"link":{"content":{"1":{},"2":{}},"info":{"contentID":[2,1]}}})",
         {2, 1},
         "2 -> 1, 1 -> 2"},
        {"unlisted content",
         R"({"link":{"content":{"1":{},"2":{},"5":{}},"info":{"contentID":[1]}}})",
         {1},
         "not in the list left out: 2 5"},
        {"repeated and bad entries",
         R"({"link":{"content":{"1":{},"2":{}},"info":{"contentID":[1,1,"2",0,2]}}})",
         {1, 2},
         "list entries dropped: 1, ?, 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value doc;
        ASSERT_TRUE(Data::parseJsonText(c.doc, doc));
        // Each level carries its old number so that where it went can be read back.
        for (const std::string& key : doc["link"]["content"].getMemberNames()) {
            // The old number goes into content as an id and into info as a time, so the checks
            // below notice if only one of the two moves with its level.
            doc["link"]["content"][key]["(1,1)"]["id"] = std::stoi(key);
            doc["link"]["info"][key]["time"] = std::stoi(key);
        }
        const std::string line = LevelData::renumber(doc);
        if (!c.line) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.line), std::string::npos) << line;
        }
        const Json::Value& ids = JsonRead::at(doc, {"link", "info", "contentID"});
        ASSERT_EQ(ids.size(), c.oldOfNew.size());
        for (std::size_t i = 0; i < c.oldOfNew.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            // The list itself must be rewritten to 1..N as well, not just the members it refers
            // to.
            EXPECT_EQ(ids[static_cast<unsigned>(i)], static_cast<int>(i) + 1);
            EXPECT_EQ(doc["link"]["content"][n]["(1,1)"]["id"], c.oldOfNew[i]) << n;
            EXPECT_EQ(doc["link"]["info"][n]["time"], c.oldOfNew[i]) << n;
        }
        if (doc.isMember("link")) {
            EXPECT_EQ(doc["link"]["content"].size(), c.oldOfNew.size()) << "no unlisted content stays";
        }
    }
}

// The tutorial flag: only a level whose info has "guide": 1.
TEST_F(DataTest, OnlyTheFlaggedLevelHasTheGuide) {
    // Level 2 has the text "1" instead of the number, level 3 has info without the flag, and level
    // 4, asked for below, does not exist.
    Doc d(R"({"link":{"info":{"contentID":[1,2,3],"1":{"guide":1},"2":{"guide":"1"},"3":{}}}})");
    EXPECT_TRUE(LevelData::hasGuide(d.dic, 1));
    EXPECT_FALSE(LevelData::hasGuide(d.dic, 2));
    EXPECT_FALSE(LevelData::hasGuide(d.dic, 3));
    EXPECT_FALSE(LevelData::hasGuide(d.dic, 4));
}
