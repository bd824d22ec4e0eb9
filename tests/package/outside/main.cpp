// The smallest headless host of the installed library: starts the game on the headless backend,
// runs 300 frames (the logo, then the title) and saves the last one.
// Usage: outside_host RES_DIR DATA_DIR SHOT.png

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "shell/AppDelegate.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: outside_host RES_DIR DATA_DIR SHOT.png\n");
        return 2;
    }
    tw::FileUtils::instance().setResourceRoot(argv[1]);
    tw::FileUtils::instance().setWritablePath(argv[2]);
    int rc = 1;
    {
        tw::HeadlessHost host(640, 960);
        tw::installTtfTextRasterizer();
        AppDelegate app;
        if (host.ok() && app.applicationDidFinishLaunching()) {
            host.step(300);
            rc = host.saveScreenshot(argv[3]) ? 0 : 1;
        }
        tw::Director::instance()->reset();
    }
    tw::uninstallTtfTextRasterizer();
    return rc;
}
