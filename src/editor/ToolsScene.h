#pragma once
// The level editor's own scene: a content holder whose single child is swapped between the level
// list (ToolsFrontLayer) and the board editor (ToolsLayer) on "ChangeLayerMsg". Nothing of the
// game's flow opens it; the host runs it as the first scene of an editor run.
//
// A play-test puts the game's own board of the level being edited in the holder instead; the board
// editor is kept aside as it is (its edit, its history) and comes back on the back key, the Back
// button or any end of the play (results, pause menu). The game's level data and save are as they
// were before the play-test once it ends.
//
// Lifetime: run by the director for the whole editor run; every switch builds a fresh screen.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Scene.h"

#include <json/json.h>

class ToolsScene : public tw::Scene {
public:
    /// Allocates, runs init and hands back an autoreleased scene, or nothing.
    static ToolsScene* create();
    /// Seeds the random generator with the time, adds the holder and the level list.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// 0: a new level list, 1: a new board editor of ToolsData's current level; anything else
    /// leaves the holder empty.
    void waitChangeLayerMsg(tw::Ref* payload);

    tw::Node* getContentHolder() const { return holder_; }

    static constexpr int kPlayBarZ = 100;
    /// Plays level `lv` of `doc` (the level file with the board editor's edit in it) on the game's
    /// own board; false (nothing changed) when the board cannot be made.
    bool playTest(const Json::Value& doc, int lv);
    /// Back to the board editor as it was left.
    void endPlayTest();
    bool isPlayTesting() const { return editor_ != nullptr; }
    /// The game's board of a running play-test, or null.
    tw::Node* getPlayTestBoard() const;

private:
    tw::RefPtr<tw::Node> editor_; ///< the board editor, kept aside while a play-test runs
    tw::Node* playBar_ = nullptr; ///< the play-test's Back button and back key, a child meanwhile
    Json::Value gameBefore_;      ///< the game's level data before the play-test
    Json::Value saveBefore_;      ///< the save before the play-test
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::Node* holder_ = nullptr; // a child of the scene
    tw::Subscription sub_;       // held while on the stage
};
