#pragma once
// A stand-in application for the desktop host until the game's own start-up code is wired in:
// the game's frame interval and design resolution, and the demo scene of engine features.

#include "engine/platform/Application.h"

#include <memory>

class DemoApp : public tw::Application {
public:
    /// Frame interval 1/60 s, design resolution 640x960 with the fixed-height policy, the demo scene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;
};

/// The application that the desktop host runs (owned by the caller).
std::unique_ptr<tw::Application> tw_demo_create_application();
