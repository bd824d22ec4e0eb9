// The level tools' level file: reading cells and skipping bad members, writing a level back as the
// editor does, and the random deal of a dealt level's movable contents.

#include "tools/levels/LevelFile.h"

#include "board/BoardMaps.h"
#include "board/RandomDeal.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace leveltools;

namespace {

// The content holds eight members: three good tiles and five bad ones, namely a string id, a
// column that is no number, a column of 12, an array in place of an object, and a cover whose type
// is text. Each bad member costs one problem entry and no tile, and reading goes on after it.
TEST(LevelFile, ReadsCellsAndSkipsBadMembers) {
    Json::Value doc;
    Json::CharReaderBuilder builder;
    std::string errs;
    const std::string text = R"json({"link": {
        "content": {"4": {
            "(2,1)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(1,2)": {"image": "block.png", "id": 99, "type": 1},
            "(1,1)": {"image": "fruit_3.png", "id": 3, "type": 10, "jg": {"image": "cover_ice.png", "id": 101, "type": 101}},
            "(3,1)": {"image": "fruit_2.png", "id": "2", "type": 10},
            "(3,x)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(12,3)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(4,1)": [1, 2],
            "(5,1)": {"image": "fruit_2.png", "id": 2, "type": 10, "jg": {"type": "ice"}}
        }},
        "info": {"contentID": [4, "5", 6], "4": {"type": 2, "time": 90, "startime1": 9, "startime2": 20, "startime3": 40}}
    }})json";
    std::istringstream in(text);
    ASSERT_TRUE(Json::parseFromStream(builder, in, &doc, &errs)) << errs;

    // The list entry "5" is a string, not a number, so only 4 and 6 count.
    EXPECT_EQ(LevelFile::levelNumbers(doc), (std::vector<int>{4, 6}));
    const Level level = LevelFile::readLevel(doc, 4);
    ASSERT_EQ(level.tiles.size(), 3u);
    // JsonCpp keeps object members sorted by key, so "(1,1)" comes first although the text lists
    // "(2,1)" first.
    EXPECT_EQ(level.tiles[0].cell, CellPos(1, 1)); // key text order
    EXPECT_TRUE(level.tiles[0].hasCover);
    EXPECT_EQ(level.tiles[0].coverType, 101);
    EXPECT_EQ(level.tiles[1].cell, CellPos(1, 2));
    EXPECT_EQ(level.tiles[1].type, 1);
    EXPECT_EQ(level.tiles[2].cell, CellPos(2, 1));
    EXPECT_EQ(level.problems.size(), 5u);
    EXPECT_EQ(level.placement, 2);
    EXPECT_EQ(level.time, 90);
    EXPECT_EQ(level.starTime3, 40);

    // Level 6 is listed but has neither content nor info, which gives an empty level with defaults
    // rather than an error.
    const Level missing = LevelFile::readLevel(doc, 6);
    EXPECT_TRUE(missing.tiles.empty());
    EXPECT_EQ(missing.placement, 1); // no info: tiles stand where stored
    EXPECT_TRUE(LevelFile::readLevel(Json::Value("not a document"), 1).tiles.empty());

    CellPos c;
    EXPECT_TRUE(LevelFile::parseCell("(3,5)", c));
    EXPECT_EQ(c, CellPos(3, 5));
    // The whole text has to match: trailing characters, missing brackets, a wrong separator and an
    // empty string are all refused.
    for (const char* bad : {"(3,5) ", "(3, 5)x", "3,5", "(3;5)", ""})
        EXPECT_FALSE(LevelFile::parseCell(bad, c)) << bad;
}

TEST(LevelFile, WritesWhatItReadsAndListsALevelOnce) {
    Level level;
    level.number = 3;
    // The second row is row 1, so the tiles stand at (1,1), (2,1) and (3,1), and index 1 below is
    // the capital B.
    level.tiles = tilesFromMap({"..........", ".aB#......"});
    for (BoardTile& t : level.tiles) t.image = "x.png";
    // Only the picture and id are set by hand; the cover flag and the type 100 expected further
    // down have to come with the tile from tilesFromMap.
    level.tiles[1].coverImage = "cover_shell.png";
    level.tiles[1].coverId = 100;
    level.placement = 0; // written as 2, like the editor
    level.time = 60;
    level.starTime1 = 10, level.starTime2 = 20, level.starTime3 = 30;

    Json::Value doc;
    // Writing twice must replace the content and leave a single 3 in the list, not append a second
    // one.
    LevelFile::writeLevel(doc, level);
    LevelFile::writeLevel(doc, level);
    EXPECT_EQ(LevelFile::levelNumbers(doc), std::vector<int>{3});
    EXPECT_FALSE(doc["link"]["content"]["3"]["(1,1)"].isMember("jg"));
    EXPECT_EQ(doc["link"]["content"]["3"]["(2,1)"]["jg"]["type"].asInt(), 100);

    const Level back = LevelFile::readLevel(doc, 3);
    ASSERT_EQ(back.tiles.size(), 3u);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.placement, 2);
    EXPECT_EQ(back.starTime2, 20);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.tiles[i].cell, level.tiles[i].cell);
        EXPECT_EQ(back.tiles[i].type, level.tiles[i].type);
        EXPECT_EQ(back.tiles[i].id, level.tiles[i].id);
        EXPECT_EQ(back.tiles[i].hasCover, level.tiles[i].hasCover);
    }
}

TEST(LevelFile, DealsMovableContentsOverMovableCells) {
    // Eleven tiles: a block at (1,1), six fruits after it and four in the row below. With the
    // block and the iced (3,1) fixed, nine cells are left to shuffle.
    std::vector<BoardTile> tiles = tilesFromMap({
        "..........",
        ".#abcdef..",
        ".ghij.....",
    });
    cover(tiles, CellPos(3, 1), 101); // iced: stays
    std::vector<CellPos> movableCells;
    for (const BoardTile& t : tiles)
        if (!t.fixedInDeal()) movableCells.push_back(t.cell);

    tw::random::seed(5);
    const std::vector<BoardTile> dealt = LevelFile::dealTiles(tiles);
    // Seeding again with the same number replays the same draws, so the expected order matches
    // only if dealTiles shuffles the movable cells in tile order and draws nothing before that.
    tw::random::seed(5);
    std::vector<CellPos> expected = movableCells;
    RandomDeal::randomArray(expected);

    ASSERT_EQ(dealt.size(), tiles.size());
    std::size_t k = 0;
    for (const BoardTile& t : tiles) {
        if (t.fixedInDeal()) continue;
        EXPECT_EQ(dealt[k].id, t.id);          // contents keep their order...
        EXPECT_EQ(dealt[k].cell, expected[k]); // ...and go to the shuffled cells
        ++k;
    }
    // Here k is 9, the number of movable tiles, so the two fixed ones fill places 9 and 10 of the
    // result.
    EXPECT_EQ(dealt[k].cell, CellPos(1, 1)); // then the fixed cells, in place
    EXPECT_EQ(dealt[k + 1].cell, CellPos(3, 1));
    std::vector<CellPos> cellsAfter;
    for (std::size_t i = 0; i < k; ++i) cellsAfter.push_back(dealt[i].cell);
    // Guards against a deal that leaves each cell where it was, which the comparisons above would
    // accept if the shuffle did nothing.
    EXPECT_NE(cellsAfter, movableCells);
}

} // namespace

// The tools read a level list as the game does: [1, 3] is levels 1 and 2 (the old 3), never a
// level 3, and unlisted content is left out.
TEST(LevelFile, LoadReadsTheListAsTheGameDoes) {
    const std::string path = (std::filesystem::temp_directory_path() / "tw-levelfile-gap.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path)
        << R"json({"link": {"content": {"1": {}, "3": {"(1,1)": {"id": 4, "type": 10}}, "9": {}},
        "info": {"contentID": [1, 3]}}})json";
    Json::Value doc;
    std::string error;
    ASSERT_TRUE(LevelFile::load(path, doc, error)) << error;
    EXPECT_EQ(LevelFile::levelNumbers(doc), (std::vector<int>{1, 2}));
    // The one tile proves that the content stored under "3" moved to level 2 along with its
    // number.
    EXPECT_EQ(LevelFile::readLevel(doc, 2).tiles.size(), 1u);
    EXPECT_FALSE(doc["link"]["content"].isMember("3"));
    EXPECT_FALSE(doc["link"]["content"].isMember("9"));
    std::filesystem::remove(path);
}
