#pragma once
// The desktop host's command line.

#include <string>

struct HostOptions {
    bool headless = false;  // --headless: no window, no sound device
    long frames = 0;        // --frames N: run N frames, then exit (0: until closed; headless: 1)
    std::string screenshot; // --screenshot FILE: PNG of the last frame
    std::string dataDir;    // --data-dir DIR: writable directory (empty: the per-user data folder)
    std::string resDir;     // --res DIR: resource root (empty: the build's res folder)
    std::string lang;       // --lang CODE: overrides the desktop locale
    int width = 640, height = 960;
    bool sizeGiven = false; // --size WxH
    bool help = false;      // --help
};

/// Parses argv; false with a message in `error` on an unknown flag or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);
/// The flag summary printed by --help and after a bad command line.
const char* hostUsage();
