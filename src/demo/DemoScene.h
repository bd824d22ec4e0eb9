#pragma once
// A small scene of engine features (sprites, actions, touch), shown by the desktop host until
// the game's own screens take over.

#include "engine/scene/Scene.h"

class DemoScene : public tw::Scene {
public:
    static DemoScene* create();
    bool init() override;
    /// The sprite that follows touches.
    tw::Node* getCursor() const { return cursor_; }

private:
    tw::Node* cursor_ = nullptr;
};
