#include "editor/EditHistory.h"

#include <gtest/gtest.h>

namespace {

Json::Value level(int time) {
    Json::Value v;
    v["info"]["time"] = time;
    return v;
}

TEST(EditHistory, UndoAndRedoWalkTheStepsAndANewEditDropsTheRedoSide) {
    EditHistory h;
    h.reset(level(60));
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.undo(), level(60)); // nothing to undo: the level stays
    h.edited(level(61));
    h.edited(level(61)); // no change: no step
    h.edited(level(62));
    EXPECT_EQ(h.undo(), level(61));
    EXPECT_EQ(h.undo(), level(60));
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.redo(), level(61));
    h.edited(level(70));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undo(), level(61));
    EXPECT_EQ(h.redo(), level(70));
    EXPECT_EQ(h.redo(), level(70));
}

TEST(EditHistory, EditsOfOneKindInARowAreOneStepUntilSealed) {
    EditHistory h;
    h.reset(level(60));
    for (int t = 61; t <= 65; ++t) h.edited(level(t), "time"); // a held button
    h.edited(level(66), "star1");
    EXPECT_EQ(h.undo(), level(65));
    EXPECT_EQ(h.undo(), level(60));
    // A stroke that comes back to where it began leaves no step behind.
    h.reset(level(60));
    h.edited(level(61), "time");
    h.edited(level(60), "time");
    EXPECT_FALSE(h.canUndo());
    // Sealed, the same kind starts a step of its own; after an undo too.
    h.edited(level(61), "paint");
    h.seal();
    h.edited(level(62), "paint");
    EXPECT_EQ(h.undo(), level(61));
    h.edited(level(63), "paint");
    EXPECT_EQ(h.undo(), level(61));
}

TEST(EditHistory, KeepsTheNewestStepsOnly) {
    EditHistory h;
    h.reset(level(0));
    const int edits = static_cast<int>(EditHistory::kSteps) + 10;
    for (int t = 1; t <= edits; ++t) h.edited(level(t));
    int undone = 0;
    while (h.canUndo()) {
        h.undo();
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(EditHistory::kSteps));
    EXPECT_EQ(h.current(), level(10));
}

} // namespace
