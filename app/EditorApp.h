#pragma once
// The level editor run of the desktop host (--editor): the game's frame interval and design
// resolution, then the editor's own scene, ToolsScene, as the first and only scene. The game's
// scene, its data and its sound are never started.

#include "engine/platform/Application.h"

class EditorApp : public tw::Application {
public:
    /// Frame interval 1/60 s, design resolution 640x960 (fixed height), the descrambler, ToolsScene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;
};
