#pragma once
// The desktop host's command line.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    bool headless = false;  // --headless: no window, no sound device
    long frames = 0;        // --frames N: run N frames, then exit (0: until closed; headless: 1)
    std::string screenshot; // --screenshot FILE: PNG of the last frame
    /// --screenshot-at N:FILE (repeatable): PNG of frame N (the first frame is 1), in the given order.
    std::vector<std::pair<long, std::string>> screenshotsAt;
    std::string dataDir; // --data-dir DIR: writable directory (empty: the per-user data folder)
    std::string resDir;  // --res DIR: resource root (empty: the build's res folder)
    std::string lang;    // --lang CODE: overrides the desktop locale
    int width = 640, height = 960;
    bool sizeGiven = false;          // --size WxH
    int safeTop = 0, safeBottom = 0; // --safe-area TOP,BOTTOM: pixels a notch or a home bar covers
    bool safeAreaGiven = false;
    int64_t clock = 0;             // --clock SECONDS: the start of a frame-driven clock
    bool clockGiven = false;       // whether --clock was given
    std::string record;            // --record FILE: write the run's input to FILE
    std::string replay;            // --replay FILE: deliver the input written in FILE
    std::string logFile;           // --log FILE: the diagnostic log of the run, also to FILE
    bool verbose = false;          // --verbose: the diagnostic log on the terminal too
    std::string timeServer;        // --time-server URL: the daily bonus's time service
    std::string devServer;         // --dev-server URL: the online data fetch's server
    int level = 0;                 // --level N: open the board of level N directly (0: no)
    bool editor = false;           // --editor: the level editor instead of the game
    std::string levels;            // --levels FILE: the plain level file the editor edits and the game plays
    bool demo = false;             // --demo: the demo scene of engine features instead of the game
    bool help = false;             // --help
    bool version = false;          // --version
    bool autoplay = false;         // --autoplay: the game plays itself by touches
    bool longReplay = false;       // --long-replay: a replay may run longer than kMaxReplayFrames
    double autoplayMistakes = 0.1; // --autoplay-mistakes P: share of pair attempts that are wrong
    double autoplayLosses = 0.1;   // --autoplay-losses P: share of levels lost by waiting out the clock
    double autoplayThink = 0.75;   // --autoplay-think S: seconds the bot looks before each pair
    std::vector<std::string> args; // every argument after the program name, as given
};

/// Largest side --size (also a replay's recorded --size) accepts: a surface of 8192 x 8192 pixels.
inline constexpr int kMaxSurfaceSide = 8192;
/// Longest replay run without --long-replay: five hours of frames at 60 a second.
inline constexpr long kMaxReplayFrames = 5L * 60 * 60 * 60;
/// Largest value --clock accepts (the last second of the year 9999).
inline constexpr int64_t kMaxClockSeconds = 253402300799LL;

/// Parses argv; false with a message in `error` on an unknown flag or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);
/// The same for a list of flags (no program name in front).
bool parseHostFlags(const std::vector<std::string>& flags, HostOptions& out, std::string& error);
/// `args` without the flags that name the run's own input files (--record, --replay) and their values:
/// what a recording keeps as the flags of the run.
std::vector<std::string> recordableFlags(const std::vector<std::string>& args);
/// The flag summary printed by --help and after a bad command line.
const char* hostUsage();
