#pragma once
// The game's start-up and the application's background and foreground calls.

#include "engine/platform/Application.h"

class AppDelegate : public tw::Application {
public:
    /// Frame interval, design resolution, first-start settings, volumes, then runs GameScene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, posts "EnterBackgroundMsg", pauses the sound.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop; resumes the sound unless the pause dialog is open.
    void applicationWillEnterForeground() override;
};
