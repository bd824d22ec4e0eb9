#pragma once
// The game's entry points, called by the host: launch, going to the background, coming back.

namespace tw {

class Application {
public:
    Application();
    virtual ~Application();
    /// The engine and the view are ready; start the game. False aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application went to the background (window minimised, phone app paused).
    virtual void applicationDidEnterBackground() = 0;
    /// The application came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// The one application object of the process, or null.
    static Application* instance();
};

} // namespace tw
