// The tile: touch rules, the selected look, mystery covers, the message fan-out and every
// animation kind, on a real board on the headless backend.

#include "BoardSceneTest.h"

#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

using boardtest::BoardSceneTest;

namespace {

bool showsSelectedPicture(LinkSprite* t) {
    return t->getTexture() == tw::TextureCache::instance().addImage("0_1.png");
}

class LinkSpriteTest : public BoardSceneTest {};

TEST_F(LinkSpriteTest, TouchRulesDecideWhatATouchPosts) {
    // (1,1) fruit, (2,1) fruit whose removal has begun, (3,1) block, (4,1) iced fruit; a pair far off
    // keeps the board from being dead.
    useMap({"ab#d....", "........", "........", "........", "........", "........", "........", "......ee"},
           {{"(4,1)", 101}});
    makeBoard();
    settle();
    tile(2, 1)->setLinkStatus(1);

    struct Case {
        int col, row;
        int touchMsgs, linkMsgs;
        bool selected;
    };
    const Case cases[] = {
        {1, 1, 1, 1, true},  // in play: announces itself and shows the selected look
        {2, 1, 0, 0, false}, // removal begun: nothing at all, not even "TouchMsg"
        {3, 1, 1, 0, false}, // fixed block: "TouchMsg" only
        {4, 1, 1, 0, false}, // iced: "TouchMsg" only
        {6, 5, 0, 0, false}, // empty board space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        spy.clear();
        tapCell(c.col, c.row);
        step();
        EXPECT_EQ(spy.count("TouchMsg"), c.touchMsgs);
        EXPECT_EQ(spy.count("LinkSpriteMsg"), c.linkMsgs);
        if (LinkSprite* t = tile(c.col, c.row)) {
            EXPECT_EQ(t->isSelectedLook(), c.selected);
        }
        if (c.linkMsgs) {
            EXPECT_EQ(spy.of("LinkSpriteMsg")[0].payload, tile(c.col, c.row));
            EXPECT_TRUE(showsSelectedPicture(tile(c.col, c.row)));
        }
    }
    EXPECT_EQ(board_->getSelection(), CellPos(1, 1));
}

TEST_F(LinkSpriteTest, ATouchOnTheEdgeBetweenTilesSelectsOnlyOne) {
    // Equal fruit side by side: a touch that both bounding boxes contain must not pair them.
    useMap({"aa......", "aa......", "........", "........", "........", "........", "........", "......ee"});
    makeBoard();
    settle();
    const tw::Point left = cellPoint(1, 1);
    const tw::Point edge(left.x + 32.f, left.y);           // the edge between (1,1) and (2,1)
    const tw::Point corner(left.x + 32.f, left.y - 40.5f); // the corner of all four tiles
    for (tw::Point p : {edge, corner}) {
        spy.clear();
        tap(p);
        step();
        EXPECT_EQ(spy.count("LinkSpriteMsg"), 1);
        EXPECT_EQ(spy.count("KeyPointMsg"), 0);
    }
    for (int col = 1; col <= 2; ++col)
        for (int row = 1; row <= 2; ++row) EXPECT_EQ(tile(col, row)->getLinkStatus(), 0);
}

TEST_F(LinkSpriteTest, MysteryCoverFadesWhileItsTileIsTheLastOneTouched) {
    useMap({"ab.#....", "........", "........", "........", "........", "........", "........", "......ee"},
           {{"(1,1)", 103}});
    makeBoard();
    settle();
    LinkSprite* mystery = tile(1, 1);
    tw::Node* cover = mystery->getChildByTag(LinkSprite::kCoverTag);
    ASSERT_NE(cover, nullptr);

    tapCell(1, 1);
    step(20);
    EXPECT_TRUE(mystery->isRevealed());
    EXPECT_EQ(cover->getOpacity(), 0) << "faded over 0.2 s and stays away after its own touch ended";

    tapCell(6, 6); // empty space clears nothing
    step(3);
    EXPECT_TRUE(mystery->isRevealed());
    EXPECT_EQ(cover->getOpacity(), 0);

    tapCell(2, 1); // another tile in play: the cover is back at the end of that touch
    EXPECT_FALSE(mystery->isRevealed());
    step();
    EXPECT_EQ(cover->getOpacity(), 255);

    tapCell(1, 1);
    step(20);
    ASSERT_EQ(cover->getOpacity(), 0);
    tapCell(4, 1); // a fixed block also posts "TouchMsg"
    step();
    EXPECT_EQ(cover->getOpacity(), 255);
    EXPECT_EQ(board_->getSelection(), CellPos(1, 1)) << "the block selected nothing";
}

TEST_F(LinkSpriteTest, OneSelectionFansOutToEveryTileInOnePost) {
    useMap({"abcde...", "........", "........", "........", "........", "........", "........", "......ff"});
    makeBoard();
    settle();
    const int tiles = static_cast<int>(board_->tileOrder().size());
    for (int col = 1; col <= 4; ++col) {
        tile(col, 1)->runLinkAction(LinkSprite::kHint);
        tile(col, 1)->showSelectedLook(true);
    }
    spy.clear();
    select(3, 1);
    // Everything happened inside the one post: no frame was stepped.
    EXPECT_EQ(spy.count("LinkSpriteMsg"), 1);
    EXPECT_EQ(spy.count("RefleshMsg"), tiles) << "one per tile";
    for (int g : board_->tileOrder()) {
        LinkSprite* t = board_->tileAt(g);
        EXPECT_EQ(t->getChildByTag(LinkSprite::kHintTag), nullptr) << g;
        EXPECT_EQ(t->isSelectedLook(), g == 13) << g;
    }
    EXPECT_EQ(board_->getSelection(), CellPos(3, 1)) << "the board took the same selection";

    // Off the stage nothing hears it any more.
    tw::RefPtr<LinkSprite> keep(tile(3, 1));
    board_->removeFromParent();
    spy.clear();
    tw::MessageCenter::instance().post("LinkSpriteMsg", keep.get());
    EXPECT_EQ(spy.count("RefleshMsg"), 0);
}

TEST_F(LinkSpriteTest, TouchesDuringARemovalNeverShowTheVanishingTilesPlain) {
    // A pair vanishes while the player goes on touching other tiles: every frame of the removal
    // shows the removal animation, never the plain or selected tile picture.
    useMap({"aabc....", "........", "........", "........", "........", "........", "........", "......ee"});
    makeBoard();
    settle();
    tw::RefPtr<LinkSprite> first(tile(1, 1)), second(tile(2, 1));
    tw::Texture2D* plain = tw::TextureCache::instance().addImage("0.png");
    tw::Texture2D* chosen = tw::TextureCache::instance().addImage("0_1.png");
    tapCell(1, 1);
    step();
    tapCell(2, 1);
    ASSERT_EQ(first->getLinkStatus(), 1);
    int rounds = 0; // two frames each: the tap's and one more
    for (int f = 0; f < 60 && first->getParent(); ++f, ++rounds) {
        tapCell(f % 2 ? 3 : 4, 1); // a selection every frame resets every tile's look
        for (LinkSprite* t : {first.get(), second.get()}) {
            EXPECT_NE(t->getTexture(), plain) << "frame " << f;
            EXPECT_NE(t->getTexture(), chosen) << "frame " << f;
        }
        step();
    }
    EXPECT_GT(rounds, 12) << "the removal lasts 0.56 s";
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(LinkSpriteTest, EveryAnimationKindDoesItsPartAndAsksForACheck) {
    struct Case {
        const char* name;
        int kind;
        int cover;           // cover of the tile on (1,1), 0 for none
        bool dropCoverChild; // take the cover picture away first
        int status;          // link status right after the call
        int children;        // children right after the call
        int effect;          // "EffectMsg" type, INT_MIN for none
        double goneAfter;    // seconds until the tile leaves the container, 0 = stays
        const char* sound;
    };
    const Case cases[] = {
        {"removal", 0, 0, false, 1, 0, INT_MIN, 0.56, nullptr},
        {"bonus", 1, 0, false, 1, 1, 1, 0.2, nullptr},
        {"bomb", 2, 0, false, 1, 0, 2, 0.3, nullptr},
        {"hint", 3, 0, false, 0, 2, INT_MIN, 0, nullptr},
        {"ice", 101, 101, false, 0, 2, 101, 0, "sound/icebreak1.mp3"},
        {"ice without picture", 101, 101, true, 0, 1, INT_MIN, 0, nullptr},
        {"unknown", 42, 0, false, 0, 1, INT_MIN, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> covers;
        if (c.cover) covers["(1,1)"] = c.cover;
        useMap(
            {"a.......", "........", "........", "........", "........", "........", "........", "......ee"},
            covers);
        makeBoard();
        step();
        tw::RefPtr<LinkSprite> t(tile(1, 1));
        if (c.dropCoverChild) t->removeChildByTag(LinkSprite::kCoverTag);
        spy.clear();
        host().audio()->clear();

        t->runLinkAction(c.kind);
        EXPECT_EQ(spy.count("CheckIsLinkMsg"), 1);
        EXPECT_EQ(t->getLinkStatus(), c.status);
        EXPECT_EQ(static_cast<int>(t->getChildrenCount()), c.children);
        const auto effects = spy.of("EffectMsg");
        if (c.effect == INT_MIN) {
            EXPECT_TRUE(effects.empty());
        } else {
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0].field("type"), c.effect);
            EXPECT_EQ(effects[0].field("gnp"), 11);
        }
        if (c.kind == 101 && !c.dropCoverChild) {
            EXPECT_EQ(t->getChildByTag(LinkSprite::kCoverTag)->getOpacity(), 0);
            EXPECT_EQ(t->coverType(), 0);
        }
        if (c.sound) {
            EXPECT_EQ(soundCount(c.sound), 1);
        }
        if (c.kind == 3) {
            tw::Node* ring = t->getChildByTag(LinkSprite::kHintTag);
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->numberOfRunningActions(), 1u);
            t->runLinkAction(3);
            EXPECT_EQ(t->getChildrenCount(), 2u) << "no second ring";
        }
        if (c.goneAfter > 0) {
            stepSeconds(c.goneAfter - 0.05);
            EXPECT_EQ(t->getParent(), board_->getTileContainer()) << "still animating";
            stepSeconds(0.1);
            EXPECT_EQ(t->getParent(), nullptr);
        } else {
            stepSeconds(1.0);
            EXPECT_EQ(t->getParent(), board_->getTileContainer());
        }
    }
}

// What a tile shows for each thing the level's rules did to it under its cover.
TEST_F(LinkSpriteTest, ShowsWhatTheRulesDid) {
    struct Case {
        const char* name;
        int cover;
        Level::Effect effect;
        int statusAfter;
        int effectMsg; // INT_MIN: none
        int coverTypeAfter;
    };
    const Case cases[] = {
        {"plain", 0, Level::Effect::Remove, 1, INT_MIN, 0},
        {"shell", 100, Level::Effect::CrackShell, 0, 100, 0},
        {"bonus", 102, Level::Effect::UncoverRemove, 1, INT_MIN, 102},
        {"mystery", 103, Level::Effect::UncoverRemove, 1, INT_MIN, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> covers;
        if (c.cover) covers["(1,1)"] = c.cover;
        useMap(
            {"a.......", "........", "........", "........", "........", "........", "........", "......ee"},
            covers);
        makeBoard();
        step();
        LinkSprite* t = tile(1, 1);
        tw::RefPtr<tw::Node> cover(t->getChildByTag(LinkSprite::kCoverTag)); // outlives its removal
        spy.clear();

        t->show(c.effect);
        EXPECT_EQ(t->getLinkStatus(), c.statusAfter);
        const auto effects = spy.of("EffectMsg");
        ASSERT_EQ(effects.size(), c.effectMsg == INT_MIN ? 0u : 1u);
        if (c.effectMsg != INT_MIN) {
            EXPECT_EQ(effects[0].field("type"), c.effectMsg);
        }
        EXPECT_EQ(spy.count("CheckIsLinkMsg"), c.statusAfter == 1 ? 1 : 0);
        EXPECT_EQ(t->coverType(), c.coverTypeAfter);
        if (cover) {
            EXPECT_EQ(cover->getOpacity(), 0);
        }
        if (c.cover == 100) {
            EXPECT_NE(t->getChildByTag(LinkSprite::kFaceTag), nullptr) << "the face stays";
            t->show(Level::Effect::Remove); // the second pairing removes it
            EXPECT_EQ(t->getLinkStatus(), 1);
            EXPECT_EQ(t->getChildrenCount(), 0u);
        }
    }
}

} // namespace
