// The desktop host: parses the command line and runs the game (or the demo) in a window or
// headless.

#include "HostOptions.h"
#include "HostSession.h"

#include "engine/backend/sdl/SdlPlatform.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    tw::sdlplatform::start();
    HostOptions opt;
    std::string error;
    if (!parseHostOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), hostUsage());
        return kHostBadInput;
    }
    if (opt.help) {
        std::fputs(hostUsage(), stdout);
        return kHostOk;
    }
    if (opt.version) {
        std::printf("tarnwick %s\n", hostVersion());
        return kHostOk;
    }
    int rc = runHostSession(opt);
    tw::sdlplatform::quit();
    return rc;
}
