#pragma once
// The game's start-up and the application's background and foreground calls.

#include "engine/platform/Application.h"
#include "menus/ServiceAddresses.h"

#include <utility>

class AppDelegate : public tw::Application {
public:
    /// The game, offering the online services at `services` (the host's options; none by default).
    explicit AppDelegate(ServiceAddresses services = {}) : services_(std::move(services)) {}

    /// Frame interval, design resolution, first-start settings, volumes, then runs GameScene.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, posts "EnterBackgroundMsg", pauses the sound.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop; resumes the sound unless the pause dialog is open.
    void applicationWillEnterForeground() override;

private:
    ServiceAddresses services_;
};
