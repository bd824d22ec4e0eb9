#pragma once
// The level editor's own scene: a content holder whose single child is swapped between the level
// list (ToolsFrontLayer) and the board editor (ToolsLayer) on "ChangeLayerMsg". Nothing of the
// game's flow opens it; the host runs it as the first scene of an editor run.
//
// Lifetime: run by the director for the whole editor run; every switch builds a fresh screen.

#include "engine/base/Geometry.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Scene.h"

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

private:
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    tw::Node* holder_ = nullptr; // a child of the scene
    tw::Subscription sub_;       // held while on the stage
};
