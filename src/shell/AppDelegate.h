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

    /// Ends what a run of the game (or of one level, or of the editor) keeps for the whole process:
    /// its saves are finished, the store of its documents dropped and its once-a-run offers reset,
    /// so a next run in the same process starts, and draws, as in a fresh process.
    static void endRun();

private:
    ServiceAddresses services_;
};
