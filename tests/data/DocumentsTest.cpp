// The shipped documents (assets/documents) packed as the build packs them and read through the
// game's own readers: every key the screens and the editor read is there, of the right type, and
// the new-player guide's pairs can really be linked on level 1.

#include "DataTestEnv.h"
#include "common/CellPos.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Localization.h"
#include "data/PointStrExt.h"
#include "data/StrExt.h"
#include "engine/base/Boxed.h"
#include "engine/platform/Device.h"

#include <cmath>
#include <map>
#include <set>

using namespace datatest;
namespace fs = std::filesystem;

namespace {
// Relative to the test data folder compiled in, so the result does not depend on the working
// directory.
const std::string kDocuments = std::string(TW_TEST_DATA_DIR) + "/../../assets/documents";

class DocumentsTest : public DataTest {
protected:
    // The documents are packed into the resource folder before the store is asked for them. A
    // failed packing ends SetUp at the ASSERT, and googletest then skips the test body, which
    // would otherwise work with null dictionaries.
    void SetUp() override {
        DataTest::SetUp();
        ResourcePacker::Report report;
        ASSERT_TRUE(ResourcePacker::packTree(kDocuments, resDir_.string(), report));
        config_ = GlobalData::instance()->getConfigDic();
        game_ = GlobalData::instance()->getGameJsonDic();
    }
    // Borrowed from the global store; the fixture does not release them.
    tw::Dictionary* config_ = nullptr;
    tw::Dictionary* game_ = nullptr;
};

// Tests the stored type itself, since the JsonRead getters turn a wrong type into a default value.
// A missing key comes in as null, for which the cast gives null and the answer is false.
bool isIntBox(tw::Ref* r) {
    return dynamic_cast<tw::BoxedInt*>(r) != nullptr;
}
bool isStringBox(tw::Ref* r) {
    return dynamic_cast<tw::BoxedString*>(r) != nullptr;
}
} // namespace

TEST_F(DocumentsTest, ConfigHoldsPricesAndSevenDailyRewards) {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs_.empty()) << logs_.front();
    for (const char* item : {"bomb", "refresh", "time", "find"}) {
        tw::Dictionary* items = JsonRead::dicOf(config_, "items");
        ASSERT_TRUE(items);
        EXPECT_TRUE(isIntBox(items->objectForKey(item))) << item;
        EXPECT_GT(JsonRead::intOf(items, item), 0) << item;
    }
    for (int d = 1; d <= 7; ++d) {
        tw::Dictionary* day = JsonRead::dicAt(config_, {"reward", StrExt::intToString(d).c_str()});
        ASSERT_TRUE(day) << d;
        EXPECT_TRUE(isIntBox(day->objectForKey("coins"))) << d;
        EXPECT_GT(JsonRead::intOf(day, "coins"), 0) << d;
    }
}

TEST_F(DocumentsTest, MapButtonPositionsFitThePageAndDoNotCrowd) {
    struct Set {
        const char* key;
        int count;
    } sets[] = {{"0", 6}, {"1", 10}};
    for (const Set& s : sets) {
        tw::Dictionary* page = JsonRead::dicAt(config_, {"position", s.key});
        ASSERT_TRUE(page) << s.key;
        // With the exact count and the reads of 0 to count - 1 below, a gap in the numbering
        // cannot hide behind an extra entry.
        EXPECT_EQ(page->count(), static_cast<std::size_t>(s.count)) << s.key;
        std::vector<tw::Point> points;
        for (int i = 0; i < s.count; ++i) {
            std::string text = JsonRead::stringOf(page, StrExt::intToString(i));
            // Parsing and writing the text again must give the same characters, so a spelling that
            // the parser merely tolerates fails too.
            ASSERT_EQ(text, PointStrExt::positionToString(PointStrExt::stringToPosition(text)))
                << "written as (%f,%f): " << text;
            tw::Point p = PointStrExt::stringToPosition(text);
            // On the 640 x 500 page overlay, whose trail the generator draws through these points.
            EXPECT_TRUE(p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 500) << s.key << "/" << i << " " << text;
            points.push_back(p);
        }
        // Each pair of buttons is compared once, centre to centre. Exactly 80 still passes, as for
        // (0,0) and (48,64).
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                EXPECT_GE(points[i].distance(points[j]), 80.f) << s.key << ": buttons " << i << " and " << j;
    }
}

TEST_F(DocumentsTest, GuideTextsExistInBothLanguages) {
    // Resets the language code in a destructor, so that it also happens when an ASSERT leaves the
    // test early and later tests do not inherit the last language.
    struct Restore {
        ~Restore() { tw::device::setLanguageCode(""); }
    } restore;
    for (const char* lang : {"en", "zh"}) {
        tw::device::setLanguageCode(lang);
        for (int n = 1; n <= 8; ++n) {
            // The key depends on the current language, so it has to be formed after
            // setLanguageCode.
            std::string key = Localization::getNation(StrExt::stringWithFormat("text%d", n));
            tw::Ref* text = JsonRead::dicOf(config_, "text")->objectForKey(key);
            ASSERT_TRUE(isStringBox(text)) << key;
            EXPECT_FALSE(JsonRead::stringValue(text).empty()) << key;
        }
    }
}

TEST_F(DocumentsTest, GuidePairsLinkOnLevelOneInTheirOrder) {
    ASSERT_EQ(LevelData::readInfo(game_, 1).type == 2, false) << "level 1 must keep its tiles where stored";
    // Serves as the occupancy map as well: a cell is free when it has no entry, so it is queried
    // with count(), as operator[] would add one.
    std::map<std::pair<int, int>, int> board; // (col, row) -> fruit id
    for (const LevelCell& c : LevelData::readCells(game_, 1)) board[{c.col, c.row}] = c.tile.id;

    tw::Dictionary* guide = JsonRead::dicOf(config_, "nsGuide");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->count(), 4u);
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE("pair " + std::to_string(s));
        tw::ObjectArray* pts = JsonRead::arrayOf(guide, StrExt::intToString(s));
        ASSERT_TRUE(pts);
        ASSERT_GE(pts->count(), 2u);
        // Two points are one straight run, four are three runs with two corners, the most a link
        // may have.
        ASSERT_LE(pts->count(), 4u);
        std::vector<std::pair<int, int>> cells;
        for (tw::Ref* r : *pts) {
            std::string text = JsonRead::stringValue(r);
            int col = 0, row = 0;
            ASSERT_TRUE(PointStrExt::stringToCell(text, col, row)) << text;
            // The text must be in the exact form toString writes, such as "(3,2)".
            EXPECT_EQ(CellPos(col, row).toString(), text);
            cells.push_back({col, row});
        }
        auto first = cells.front(), last = cells.back();
        // Also catches a pair that names a tile an earlier pair has already taken. It must come
        // before the operator[] reads below, which would insert missing cells.
        ASSERT_TRUE(board.count(first) && board.count(last));
        EXPECT_EQ(board[first], board[last]) << "the two ends show the same fruit";
        // Every run is straight and passes only through empty cells of the 10 x 10 grid.
        for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
            auto a = cells[k], b = cells[k + 1];
            // Fatal on purpose: the walk below ends only on reaching b, and from (0,0) to (2,1) it
            // would step to (1,1), (2,2) and on past it.
            ASSERT_TRUE(a.first == b.first || a.second == b.second) << "run " << k << " is not straight";
            // Signs of the run, each -1, 0 or 1. From (3,2) to (3,5) they are 0 and 1, and the
            // walk visits (3,3), (3,4) and (3,5).
            int dc = (b.first > a.first) - (b.first < a.first),
                dr = (b.second > a.second) - (b.second < a.second);
            for (auto c = a; c != b;) {
                c = {c.first + dc, c.second + dr};
                EXPECT_TRUE(c.first >= 0 && c.first <= 9 && c.second >= 0 && c.second <= 9);
                // The end tile is the one occupied cell a run may enter.
                if (c != last) {
                    EXPECT_FALSE(board.count(c)) << "cell (" << c.first << "," << c.second << ") is taken";
                }
            }
        }
        // The walk lets the end cell pass wherever it occurs, so a corner placed on the end tile
        // is caught only here.
        for (std::size_t k = 1; k + 1 < cells.size(); ++k)
            EXPECT_FALSE(board.count(cells[k])) << "corner taken";
        // The player removes the pairs in this order, so a later path may run through cells that
        // an earlier pair has freed.
        board.erase(first);
        board.erase(last);
    }
}

TEST_F(DocumentsTest, LevelsAreWellFormedAndClearableByCount) {
    std::vector<int> ids = LevelData::contentIds(game_);
    ASSERT_FALSE(ids.empty());
    // Level numbers run 1, 2, 3 and so on, in order and without a gap.
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i) + 1);
    for (int lv : ids) {
        SCOPED_TRACE("level " + std::to_string(lv));
        auto cells = LevelData::readCells(game_, lv);
        // A cell that the reader drops would make its list shorter than the stored dictionary.
        EXPECT_EQ(cells.size(), LevelData::contentDic(game_, lv)->count()) << "every cell readable";
        // For each fruit id, how many times its tiles take part in a pairing, not how many tiles
        // there are.
        std::map<int, int> fruitCount;
        for (const LevelCell& c : cells) {
            EXPECT_TRUE(c.tile.type == kTileFruit || c.tile.type == kTileBlock);
            EXPECT_FALSE(c.tile.image.empty());
            // A shelled tile needs two partners: the first pairing only breaks its shell.
            if (c.tile.type == kTileFruit)
                fruitCount[c.tile.id] += (c.hasCover && c.cover.type == kCoverShell) ? 2 : 1;
            if (c.hasCover) {
                EXPECT_TRUE(c.cover.type >= kCoverShell && c.cover.type <= kCoverMystery);
            }
        }
        EXPECT_FALSE(fruitCount.empty());
        // Each pairing uses up two of these. One shelled tile and two plain ones make 2 + 1 + 1 =
        // 4 and can be cleared; a shelled tile with a single partner makes 3 and cannot. This is a
        // check by count only and says nothing about whether the tiles can reach each other.
        for (auto [id, n] : fruitCount) EXPECT_EQ(n % 2, 0) << "fruit " << id;
        LevelInfo info = LevelData::readInfo(game_, lv);
        ASSERT_TRUE(info.present);
        // Strictly rising, with the last star time below the level's time: 20, 40, 60 and 90 pass,
        // two equal values do not.
        EXPECT_TRUE(0 < info.starTime1 && info.starTime1 < info.starTime2 &&
                    info.starTime2 < info.starTime3 && info.starTime3 < info.time);
    }
    // Reading all the levels must not have made the readers log a complaint, for example about a
    // value of the wrong type.
    EXPECT_TRUE(logs_.empty());
}

TEST_F(DocumentsTest, ToolsConfigurationHoldsPalettesTextsAndALevelFile) {
    Json::Value tools = Data::readJsonData("tools/", "tools_init.json");
    ASSERT_TRUE(tools.isObject()) << "read as the editor reads it";
    EXPECT_GT(JsonRead::intAt(tools, {"other", "gametime"}), 0);
    const std::string filePath = JsonRead::stringAt(tools, {"data_path", "file_path"});
    const std::string fileName = JsonRead::stringAt(tools, {"data_path", "file_name"});
    EXPECT_FALSE(fileName.empty());
    // The emptiness test has to come first, as back() on an empty string is undefined. With the
    // closing slash, path and file name can be joined as they are.
    EXPECT_TRUE(filePath.empty() || filePath.back() == '/');
    EXPECT_FALSE(tw::FileUtils::isAbsolutePath(filePath)) << "no machine path in a shipped file";

    struct Palette {
        const char* name;
        int layerType;
        // The least a palette must offer; further types are allowed.
        std::set<int> mustHaveTypes;
    } palettes[] = {{"link", 1, {0, 1, 10}}, {"jiguan", 2, {0, 100, 101, 102, 103}}};
    for (const Palette& p : palettes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(JsonRead::intAt(tools, {p.name, "info", "type"}, -1), p.layerType);
        const Json::Value& order = JsonRead::at(tools, {p.name, "info", "contentID"});
        ASSERT_TRUE(order.isArray());
        std::set<int> types;
        std::set<int> fruitIds;
        // Only entries named in contentID are looked at, and each name must lead to an object in
        // content.
        for (const Json::Value& id : order) {
            ASSERT_TRUE(id.isString());
            const Json::Value& entry = JsonRead::at(tools, {p.name, "content", id.asCString()});
            ASSERT_TRUE(entry.isObject()) << id.asString();
            // On a const value a missing member reads as null, so an absent image fails the check
            // and nothing is added to the document.
            EXPECT_TRUE(entry["image"].isString() && !entry["image"].asString().empty()) << id.asString();
            EXPECT_TRUE(entry["type"].isInt() && entry["id"].isInt()) << id.asString();
            types.insert(entry["type"].asInt());
            if (entry["type"].asInt() == 10) {
                // A set, so two entries with the same fruit id count once and the total of 24
                // below means 24 different fruits. Fruit 7 must show fruit_7.png.
                fruitIds.insert(entry["id"].asInt());
                EXPECT_EQ(entry["image"].asString(),
                          StrExt::stringWithFormat("fruit_%d.png", entry["id"].asInt()));
            }
        }
        for (int t : p.mustHaveTypes) EXPECT_TRUE(types.count(t)) << "type " << t;
        if (p.layerType == 1) {
            EXPECT_EQ(fruitIds.size(), 24u);
        }
    }
    // These must be present as strings but may be empty; the shorter list after it names those
    // that must also have content.
    for (const char* key :
         {"text1", "text2", "text4", "text5", "text6", "text7", "text8", "text9", "text10", "text11",
          "text12", "text13", "text14", "text15", "alert1", "alert2", "alert3", "alert4"})
        EXPECT_TRUE(JsonRead::member(tools["text"], key).isString()) << key;
    for (const char* key : {"text1", "text9", "text10", "alert1", "alert2", "alert3", "alert4"})
        EXPECT_FALSE(JsonRead::stringAt(tools, {"text", key}).empty()) << key;
}

TEST_F(DocumentsTest, GameLevelsUsePicturesOfTheEditorPalette) {
    Json::Value tools = Data::readJsonData("tools/", "tools_init.json");
    // Kept apart by section, so a level tile that uses a cover's picture, or the reverse, is
    // reported.
    std::set<std::string> tileImages, coverImages;
    for (const char* section : {"link", "jiguan"}) {
        const Json::Value& content = JsonRead::at(tools, {section, "content"});
        // Goes through all of content, including entries that the contentID order does not name.
        for (const std::string& name : content.getMemberNames())
            (std::string(section) == "link" ? tileImages : coverImages)
                .insert(content[name]["image"].asString());
    }
    // Only picture names are compared here; ids and types may differ from the palette's without a
    // failure.
    for (int lv : LevelData::contentIds(game_)) {
        for (const LevelCell& c : LevelData::readCells(game_, lv)) {
            EXPECT_TRUE(tileImages.count(c.tile.image)) << c.tile.image;
            if (c.hasCover) {
                EXPECT_TRUE(coverImages.count(c.cover.image)) << c.cover.image;
            }
        }
    }
}
