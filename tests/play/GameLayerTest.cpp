// Building the board: layout of the background, overlays, decoration and tiles; the deal of the
// movable tiles; level data that cannot be used; the shuffle.

#include "board/BoardSceneTest.h"

#include "board/FairDeal.h"
#include "board/RandomDeal.h"
#include "data/JsonRead.h"
#include "data/PointStrExt.h"
#include "engine/scene/TextureCache.h"
#include "shell/Screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

using boardtest::BoardSceneTest;

namespace {

// Adds to the board fixture a way to tell how many children are drawn before the tiles, which
// shows whether optional parts such as the creature were built.
class GameLayerTest : public BoardSceneTest {
protected:
    /// Index of the tile container among the board's children.
    long containerIndex() const {
        // Position in the child list is the result, and -1 means the container is not a direct
        // child of the board.
        const auto& children = board_->getChildren();
        auto it = std::find(children.begin(), children.end(), board_->getTileContainer());
        return it == children.end() ? -1 : it - children.begin();
    }
};

TEST_F(GameLayerTest, BuildsBackgroundOverlaysAndTilesOnTheGrid) {
    // Each string is a row and each character a column, with '.' for no tile and '#' for a block.
    // Cover keys are (column,row), so "(2,1)" puts cover 100 on the b, and the block stands at
    // (1,2).
    useMap({"ab......", "#.......", "........", "........", "........", "........", "........", ".......a"},
           {{"(2,1)", 100}});
    ASSERT_NE(makeBoard(), nullptr);

    // Background, the holder of the overlays (empty until one shows), the creature (level 2), the
    // tray, then the tiles.
    const auto& children = board_->getChildren();
    ASSERT_EQ(containerIndex(), 4);
    auto* bg = dynamic_cast<tw::Sprite*>(children[0]);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getAnchorPoint(), tw::Point(0.5f, 0.f));
    EXPECT_EQ(bg->getPosition(), tw::Point(320.f, 0.f));
    // Content size times scale is compared, so the background has to fill 640 by 960 whatever size
    // its picture has.
    EXPECT_FLOAT_EQ(bg->getContentSize().width * bg->getScaleX(), 640.f);
    EXPECT_FLOAT_EQ(bg->getContentSize().height * bg->getScaleY(), 960.f);
    EXPECT_EQ(children[1]->getChildrenCount(), 0u);
    EXPECT_EQ(board_->getFreezeOverlay(), nullptr);
    EXPECT_EQ(board_->getTimeUpOverlay(), nullptr);
    EXPECT_EQ(children[2]->numberOfRunningActions(), 2u) << "walking frames and the arc";
    EXPECT_EQ(children[2]->getPosition().y, GameLayer::kMonsterGround);
    // The tray: a rim and a tray piece under each of the four cells (three fruits, a block).
    ASSERT_EQ(children[3]->getChildrenCount(), 8u);
    for (tw::Node* piece : children[3]->getChildren()) {
        bool under = false;
        for (tw::Node* tile : board_->getTileContainer()->getChildren())
            under = under || piece->getPosition() == tile->getPosition();
        EXPECT_TRUE(under) << "a piece of the tray away from every cell";
    }

    EXPECT_EQ(board_->getGrid().GetOriginGcp(), tw::Point(32.f, 891.5f));
    tw::Dictionary* level =
        JsonRead::dicAt(GlobalData::instance()->getGameJsonDic(), {"link", "content", "2"});
    ASSERT_EQ(board_->getTileContainer()->getChildrenCount(), 4u);
    for (int gnp : board_->tileOrder()) {
        SCOPED_TRACE(gnp);
        LinkSprite* t = board_->tileAt(gnp);
        const CellPos cell = CellPos::fromGnp(gnp);
        // The tag repeats the cell number, which lets a tile be looked up by tag, so the two must
        // agree.
        EXPECT_EQ(t->getTag(), t->getGnp());
        EXPECT_EQ(t->getPosition(), board_->getGrid().centreOf(cell));
        EXPECT_EQ(t->getContentSize(), tw::Size(64.f, 81.f));
        tw::Node* face = t->getChildByTag(LinkSprite::kFaceTag);
        ASSERT_NE(face, nullptr);
        // Half of the 64 by 81 tile, which puts the face in its middle.
        EXPECT_EQ(face->getPosition(), tw::Point(32.f, 40.5f));
        // The tile shows the level data's fruit and kind, the values the level holds.
        tw::Dictionary* cellDic = JsonRead::dicOf(level, cell.toString());
        EXPECT_EQ(t->linkId(), JsonRead::intOf(cellDic, "id"));
        EXPECT_EQ(t->linkType(), JsonRead::intOf(cellDic, "type"));
        // The board keeps a level model beside the sprites. Both must hold the same fruit for a
        // cell, or play and picture would disagree.
        ASSERT_NE(board_->getLevel().tileAt(cell), nullptr);
        EXPECT_EQ(board_->getLevel().tileAt(cell)->id, t->linkId());
    }
    LinkSprite* shelled = tile(2, 1);
    tw::Node* cover = shelled->getChildByTag(LinkSprite::kCoverTag);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(shelled->getChildren().back(), cover) << "the cover lies above the face";
    EXPECT_EQ(cover->getPosition(), tw::Point(32.f, 40.5f));
    EXPECT_EQ(shelled->coverType(), 100);
    EXPECT_EQ(tile(1, 2)->linkType(), 1);
    EXPECT_EQ(tile(1, 1)->coverType(), 0);
}

TEST_F(GameLayerTest, TheShellMakesBoardsOfTheCurrentLevel) {
    useMap({"ab......", "ab......", "........", "........", "........", "........", "........", "........"},
           {}, 3);
    tw::Node* node = screens::createBoard();
    auto* board = dynamic_cast<GameLayer*>(node);
    ASSERT_NE(board, nullptr);
    // Tiles follow the text order of their keys, (1,1), (1,2), (2,1), (2,2), which runs down a
    // column first. A cell number puts the row first, so (1,2) becomes 21.
    EXPECT_EQ(board->tileOrder(), (std::vector<int>{11, 21, 12, 22}));
}

TEST_F(GameLayerTest, LevelOneHasNoWalkingCreature) {
    for (int lv : {1, 2, 3}) {
        useMap(
            {"aa......", "........", "........", "........", "........", "........", "........", "........"},
            {}, lv);
        makeBoard();
        // Without the creature only the background, the overlay holder and the tray precede the
        // tiles, so the index falls from 4 to 3.
        EXPECT_EQ(containerIndex(), lv == 1 ? 3 : 4) << lv;
    }
}

TEST_F(GameLayerTest, MovableTilesComeFirstInTheContainer) {
    // Keys in text order: (1,1) block, (1,2) fruit, (2,1) iced, (3,1) fruit.
    useMap({"#ab.....", "c.......", "........", "........", "........", "........", "........", "........"},
           {{"(2,1)", 101}});
    makeBoard();
    // Text order survives inside each group: first the free fruits (1,2) and (3,1), then the block
    // and the iced tile, which cannot move.
    EXPECT_EQ(tileCells(), (std::vector<std::string>{"(1,2)", "(3,1)", "(1,1)", "(2,1)"}));
}

TEST_F(GameLayerTest, DealtLevelsMoveOnlyTheMovableContents) {
    // (1,1) block, (1,2) and (1,3) two different fruits, (2,1) an iced fruit: an odd count of every
    // fruit, so no deal is ever clearable. The game deals its bounded number of tries, logs it, and
    // plays the last deal.
    const std::vector<std::string> rows = {"#c......", "a.......", "b.......", "........",
                                           "........", "........", "........", "........"};
    std::set<std::string> arrangements;
    // The last argument of levelValue is the info type. With 2 the contents are dealt anew, and
    // with 1, used further down, they stay put.
    useLevel(boardtest::levelValue(2, rows, {{"(2,1)", 101}}, 2), 2);
    for (long seed = 1; seed <= 12; ++seed) {
        tw::random::seed(seed);
        // Replays the draws a board should make, one order of the two movable cells per try, to
        // learn the generator state to expect. Seeding again then gives makeBoard the same start.
        for (int t = 0; t < FairDeal::kLevelStart.tries; ++t) RandomDeal::randomOrder(2);
        const auto afterTries = tw::random::state();
        tw::random::seed(seed);
        log.clear();
        makeBoard();
        // One extra or missing draw anywhere in building the board would change this state, and
        // with it the deals that follow from a seed.
        EXPECT_EQ(tw::random::state(), afterTries) << "one draw per movable cell and try";
        EXPECT_TRUE(logged("level 2: no deal proven clearable in " +
                           std::to_string(FairDeal::kLevelStart.tries) + " tries"));
        EXPECT_EQ(tile(1, 1)->linkType(), 1);
        EXPECT_EQ(tile(2, 1)->coverType(), 101);
        // Letters become ids in order, a = 1, b = 2, c = 3, so the iced c must still be 3 in its
        // own cell.
        EXPECT_EQ(tile(2, 1)->linkId(), 3);
        const int top = tile(1, 2)->linkId();
        const int below = tile(1, 3)->linkId();
        // Comparing sets accepts either order but fails if a deal loses or doubles a fruit.
        EXPECT_EQ(std::set<int>({top, below}), std::set<int>({1, 2}));
        // Fruit 1 is stored at (1,2) and fruit 2 at (1,3), so the id that landed on top tells
        // which stored cell its picture comes from.
        const std::string image =
            JsonRead::stringAt(GlobalData::instance()->getGameJsonDic(),
                               {"link", "content", "2", top == 1 ? "(1,2)" : "(1,3)", "image"});
        auto* face = dynamic_cast<tw::Sprite*>(tile(1, 2)->getChildByTag(LinkSprite::kFaceTag));
        ASSERT_NE(face, nullptr);
        // The cache hands out one texture per picture, so comparing pointers is enough.
        EXPECT_EQ(face->getTexture(), tw::TextureCache::instance().addImage(image))
            << "the face travels with its content";
        // The key is "12" when the fruits stay and "21" when they swap, so two entries are the
        // most there can be.
        arrangements.insert(std::to_string(top) + std::to_string(below));
    }
    EXPECT_EQ(arrangements.size(), 2u) << "both deals come out over a dozen seeds";

    // The same seed deals the same board.
    std::vector<int> first, second;
    for (std::vector<int>* ids : {&first, &second}) {
        tw::random::seed(99);
        makeBoard();
        for (int g : board_->tileOrder()) ids->push_back(board_->tileAt(g)->linkId());
    }
    EXPECT_EQ(first, second);

    // Info type 1 keeps every tile where it is stored.
    useLevel(boardtest::levelValue(2, rows, {{"(2,1)", 101}}, 1), 2);
    for (long seed = 1; seed <= 4; ++seed) {
        tw::random::seed(seed);
        makeBoard();
        EXPECT_EQ(tile(1, 2)->linkId(), 1);
        EXPECT_EQ(tile(1, 3)->linkId(), 2);
    }
}

TEST_F(GameLayerTest, UnusableCellsAreSkippedWithALogLine) {
    std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/board/bad_level.json");
    Json::Value doc;
    in >> doc;
    // The keys up to "(3,3,3)" fail by themselves: trailing text, a space, a column or row outside
    // 1 to 8, no cell at all, or three numbers. The rest are well-formed cells on the board, so it
    // is their record that rules them out. "(2,2)x" must not cost the good "(2,2)" its tile.
    const std::vector<std::string> skipped = {"(2,2)x", "(4, 4)", "(0,3)",   "(9,1)", "(3,0)", "(3,9)",
                                              "(-1,2)", "abc",    "(3,3,3)", "(5,5)", "(5,6)", "(5,7)",
                                              "(5,8)",  "(6,1)",  "(6,4)",   "(6,5)", "(6,6)"};
    // Both the fixed and the dealt path have to skip the same cells, since a deal moves contents
    // between cells but adds or drops none.
    for (int infoType : {1, 2}) {
        SCOPED_TRACE(infoType);
        doc["link"]["info"]["4"]["type"] = infoType;
        useLevel(doc, 4);
        log.clear();
        ASSERT_NE(makeBoard(), nullptr);
        std::vector<std::string> cells = tileCells();
        // The container puts movable tiles first, so the cells are sorted before they are compared
        // with a list in text order.
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells,
                  (std::vector<std::string>{"(1,1)", "(2,2)", "(6,2)", "(6,3)", "(7,1)", "(7,2)", "(7,3)"}));
        for (const std::string& key : skipped) {
            bool found = false;
            for (const auto& l : log) found = found || l.find(key) != std::string::npos;
            EXPECT_TRUE(found) << "no log line names " << key;
        }
        // Broken covers are dropped, the tiles stay; a good cover is kept (and keeps its cell).
        for (const char* key : {"(6,2)", "(6,3)", "(7,3)"}) {
            EXPECT_TRUE(logged(std::string("cover of cell ") + key)) << key;
            int col = 0, row = 0;
            ASSERT_TRUE(PointStrExt::stringToCell(key, col, row)) << key;
            const CellPos cell(col, row);
            // A dropped cover must be gone from the sprite and from the level model alike. If only
            // one forgot it, the tile would look free but play as covered, or the reverse.
            EXPECT_EQ(board_->tileAt(cell)->coverType(), 0) << key;
            EXPECT_EQ(board_->getLevel().tileAt(cell)->coverType, 0) << key;
            EXPECT_EQ(board_->tileAt(cell)->getChildByTag(LinkSprite::kCoverTag), nullptr) << key;
        }
        EXPECT_EQ(tile(7, 1)->coverType(), 101);
        // A missing face picture leaves an empty face, never a missing child.
        EXPECT_NE(tile(7, 2)->getChildByTag(LinkSprite::kFaceTag), nullptr);
        EXPECT_TRUE(logged("no_such_picture.png"));
        // Every tile its own cell.
        std::set<int> tags;
        // insert reports false for a tag already seen, which would mean two tiles claiming one
        // cell.
        for (tw::Node* n : board_->getTileContainer()->getChildren())
            EXPECT_TRUE(tags.insert(n->getTag()).second);
        step(3);
    }
}

TEST_F(GameLayerTest, BoardsWithoutUsableContentAreClearedInTheFirstFrame) {
    // The delimiter j is needed because a key such as "(1,1)" contains a parenthesis followed by a
    // quote, which would end a plain raw string. The texts go wrong one level deeper at a time.
    // The last two are sound content for another level, and a lone block, which leaves nothing to
    // clear.
    const char* docs[] = {
        R"j({})j",
        R"j({"link": 5})j",
        R"j({"link": {"content": []}})j",
        R"j({"link": {"content": {"2": "tiles"}}})j",
        R"j({"link": {"content": {"2": {}}}})j",
        R"j({"link": {"content": {"3": {"(1,1)": {"image": "fruit_1.png", "id": 1, "type": 10}}}}})j",
        R"j({"link": {"content": {"2": {"(1,1)": {"image": "block.png", "id": 99, "type": 1}}}, "info": {"2": 7}}})j",
    };
    for (const char* text : docs) {
        SCOPED_TRACE(text);
        GlobalData::instance()->refreshGameJsonData(text);
        GlobalData::instance()->setLv(2);
        spy.clear();
        ASSERT_NE(makeBoard(), nullptr);
        // Building the board must not report anything yet; the cleared status comes with the first
        // step.
        EXPECT_EQ(statusCount(3), 0);
        step();
        EXPECT_EQ(statusCount(3), 1) << "reported cleared in the first frame";
        EXPECT_TRUE(board_->isGameOver());
        // Further frames must not report again, or one finished level would be counted more than
        // once.
        step(40);
        EXPECT_EQ(statusCount(3), 1);
    }
}

TEST_F(GameLayerTest, RandomArrayDealsAsTheBoardShuffle) {
    // A null list must simply be accepted; the test only has to get past this call.
    GameLayer::randomArray(nullptr);
    tw::ObjectArray* empty = tw::ObjectArray::create();
    const auto before = tw::random::state();
    GameLayer::randomArray(empty);
    EXPECT_EQ(tw::random::state(), before) << "an empty list draws nothing";

    // The same draws and the same order as the pure shuffle, on the same objects.
    tw::ObjectArray* list = tw::ObjectArray::create();
    std::vector<tw::Ref*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(tw::BoxedInt::create(i));
        list->addObject(objects.back());
    }
    tw::random::seed(31);
    // order[k] is the index of the object that ends up at place k. Seeding with 31 again before
    // randomArray makes both shuffles start from the same state.
    const std::vector<int> order = RandomDeal::randomOrder(6);
    tw::random::seed(31);
    GameLayer::randomArray(list);
    ASSERT_EQ(list->count(), 6u);
    // Pointers are compared, so the shuffle has to move the boxed objects themselves and not put
    // equal copies in their place.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(list->objectAtIndex(k), objects[order[k]]) << k;

    // Every order of three comes out.
    std::set<std::string> seen;
    for (long seed = 0; seed < 60; ++seed) {
        tw::random::seed(seed);
        tw::ObjectArray* three = tw::ObjectArray::create();
        for (const char* s : {"a", "b", "c"}) three->addObject(tw::BoxedString::create(s));
        GameLayer::randomArray(three);
        std::string o;
        for (tw::Ref* r : *three) o += JsonRead::stringValue(r);
        seen.insert(o);
    }
    // Three items have 3 * 2 * 1 = 6 orders, so 6 means that none is out of reach over the sixty
    // seeds.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(GameLayerTest, ScreenshotOfABoardMidLevel) {
    // The covers show 100 to 103 once each, on the a at (1,1), the e at (3,2), the b at (4,1) and
    // the f at (6,2), so one picture exercises them all.
    useMap({"aabbc.#.", "d.ec.f..", "deg#gf..", "hhijjkk.", "..i.lm..", "..nnlm..", "oo......", "pqqp...."},
           {{"(1,1)", 100}, {"(3,2)", 101}, {"(4,1)", 102}, {"(6,2)", 103}});
    makeBoard();
    settle();
    tapCell(1, 4); // h h: a pair
    tapCell(2, 4);
    // Gives the matched pair 0.75 s to leave, so that the picture shows two empty cells in row 4
    // rather than tiles on their way out.
    step(45);
    tapCell(5, 1); // c, selected
    step(5);
    expectGolden("board/board_mid_level.png", "mid");
    // These checks back the picture: the pair is really gone, the c is still selected, and no
    // overlay is up to cover the tiles.
    EXPECT_EQ(tile(1, 4), nullptr);
    EXPECT_TRUE(tile(5, 1)->isSelectedLook());
    EXPECT_EQ(board_->getFreezeOverlay(), nullptr);
    EXPECT_EQ(board_->getTimeUpOverlay(), nullptr);
}

} // namespace
