/*
 * Turns the desktop host's command line into a HostOptions: one pass splits off a value written
 * with '=', matches the flag, checks the value and stores it, and conflicts between flags are
 * checked once all are read. The first problem ends the parse with one message in error.
 * recordableFlags filters the raw words kept in args into the list a recording stores, and
 * parseHostFlags reads such a list through the same parser, so a flag means the same typed or
 * replayed.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The whole text has to be a number in lo..hi: "12" passes, "12a" stops at the a and fails. On
// failure out keeps its old value.
bool parseLong(const char* s, long lo, long hi, long& out) {
    // strtol turns empty text into 0 with end on the terminator, which would pass as a number
    // wherever lo allows 0.
    if (!s || !*s) return false;
    // strtol sets errno on overflow but does not clear it on success, so a leftover value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// long has 32 bits on some platforms, too few for kMaxClockSeconds, so the clock is read as a long
// long.
bool parseInt64(const char* s, int64_t lo, int64_t hi, int64_t& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Two whole numbers in lo..kMaxSurfaceSide joined by one of `separators` ("WxH", "TOP,BOTTOM").
bool parseTwo(const char* s, const char* separators, long lo, int& first, int& second) {
    const char* sep = s ? std::strpbrk(s, separators) : nullptr;
    if (!sep) return false;
    // Splits at the first separator: "640x960" gives "640" and "960", while "1x2x3" leaves "2x3"
    // for the second number, which parseLong refuses.
    std::string a(s, sep), b(sep + 1);
    long la = 0, lb = 0;
    if (!parseLong(a.c_str(), lo, kMaxSurfaceSide, la) || !parseLong(b.c_str(), lo, kMaxSurfaceSide, lb))
        return false;
    first = static_cast<int>(la);
    second = static_cast<int>(lb);
    return true;
}

// "WxH" with both sides in 16..kMaxSurfaceSide.
bool parseSize(const char* s, int& w, int& h) {
    return parseTwo(s, "xX", 16, w, h);
}

// "TOP,BOTTOM", each in 0..kMaxSurfaceSide pixels.
bool parseSafeArea(const char* s, int& top, int& bottom) {
    return parseTwo(s, ",", 0, top, bottom);
}

// A share from 0 to 1.
bool parseShare(const char* s, double& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // The range test is negated because strtod reads "nan" and a NaN fails both comparisons; v < 0
    // || v > 1 would let it through.
    if (errno != 0 || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
    out = v;
    return true;
}

// A flag that takes no value has to be listed here as well as in parseHostOptions; one left out
// would accept --flag=x and drop the x.
bool isSwitch(const std::string& flag) {
    return flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--version" ||
           flag == "--verbose" || flag == "--editor" || flag == "--demo" || flag == "--autoplay" ||
           flag == "--long-replay";
}

} // namespace

// The defaults and ranges in this text are not taken from HostOptions or the parser, so a change
// there has to be repeated here.
const char* hostUsage() {
    return "usage: tarnwick [flags]\n"
           "  --headless              run without a window or sound device\n"
           "  --frames N              run N frames, then exit (headless default: 1; with --replay:\n"
           "                          N frames after the last event)\n"
           "  --screenshot FILE       save the last frame as a PNG\n"
           "  --screenshot-at N:FILE  save frame N (the first frame is 1) as a PNG; repeatable\n"
           "  --size WxH              window or surface size in pixels (default 640x960)\n"
           "  --safe-area TOP,BOTTOM  pixels at the top and bottom that a notch or a home bar covers "
           "(default 0,0)\n"
           "  --data-dir DIR          writable directory for the save file, settings and analytics\n"
           "  --res DIR               resource folder (default: the build's res folder)\n"
           "  --lang CODE             language code, e.g. en or zh (default: the desktop locale)\n"
           "  --clock SECONDS         start the clock at SECONDS since 1970 and advance it 1/60 s a frame\n"
           "  --record FILE           write every touch and back key with its frame to FILE\n"
           "  --replay FILE           deliver the input written in FILE at its frames\n"
           "  --log FILE              also write the diagnostic log to FILE (the data folder's\n"
           "                          tarnwick.log always has the last run's)\n"
           "  --verbose               show the diagnostic log on the terminal too\n"
           "  --time-server URL       the time service the daily bonus asks (e.g. http://host:port)\n"
           "  --dev-server URL        the development server the online data fetch asks\n"
           "  --level N               open the board of level N directly\n"
           "  --editor                the level editor\n"
           "  --levels FILE           the plain level file the editor edits (made when absent) and the\n"
           "                          game plays instead of the packaged levels\n"
           "  --demo                  the demo scene of engine features and its widget gallery\n"
           "  --long-replay           run a replay longer than 5 hours of frames (refused without it)\n"
           "  --autoplay              the game plays itself by touches (headless without --frames:\n"
           "                          until interrupted)\n"
           "  --autoplay-mistakes P   share (0..1) of the bot's pair attempts that are wrong (default 0.1)\n"
           "  --autoplay-losses P     share (0..1) of levels it loses by waiting out the clock (default "
           "0.1)\n"
           "  --autoplay-think S      seconds the bot looks at the board before each pair (default 0.75)\n"
           "  --version               the program's version\n"
           "  --help                  this text\n";
}

// A program name goes in front because parseHostOptions starts at argument 1. argv points into the
// strings of flags, which have to stay unchanged during the call.
bool parseHostFlags(const std::vector<std::string>& flags, HostOptions& out, std::string& error) {
    std::vector<const char*> argv;
    argv.push_back("tarnwick");
    for (const std::string& f : flags) argv.push_back(f.c_str());
    return parseHostOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

// On failure out keeps what the flags before the bad one set, so use it only after true. A flag
// given twice takes its last value, except --screenshot-at, which adds to its list.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    // args is filled before any parsing, with '=' forms unsplit, since recordableFlags works on
    // the words as typed; a null becomes an empty string.
    for (int i = 1; i < argc; ++i) out.args.emplace_back(argv[i] ? argv[i] : "");
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i] ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so --levels=a=b.txt gives the value a=b.txt. Text with a
        // single dash is left whole, so -h=1 ends as an unknown flag.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        // Uses the value after '=' or else takes the next argument, moving i past it so that the
        // loop does not read it as a flag. Call it before reading value.
        auto needValue = [&](const char* name) {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (isSwitch(flag) && inlineValue) {
            error = flag + " takes no value";
            return false;
        }
        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--version") {
            out.version = true;
        } else if (flag == "--verbose") {
            out.verbose = true;
        } else if (flag == "--editor") {
            out.editor = true;
        } else if (flag == "--demo") {
            out.demo = true;
        } else if (flag == "--autoplay") {
            out.autoplay = true;
        } else if (flag == "--long-replay") {
            out.longReplay = true;
        } else if (flag == "--autoplay-mistakes" || flag == "--autoplay-losses") {
            if (!needValue(flag.c_str())) return false;
            if (!parseShare(value.c_str(),
                            flag == "--autoplay-losses" ? out.autoplayLosses : out.autoplayMistakes)) {
                error = flag + " needs a share from 0 to 1, not '" + value + "'";
                return false;
            }
        } else if (flag == "--autoplay-think") {
            if (!needValue(flag.c_str())) return false;
            char* end = nullptr;
            const double s = std::strtod(value.c_str(), &end);
            // Without a conversion end stays at the start, which catches an empty value. The
            // negated range refuses NaN, and the infinity of an overflow fails the limit of 60.
            if (!end || end == value.c_str() || *end || !(s >= 0.05 && s <= 60)) {
                error = "--autoplay-think needs seconds from 0.05 to 60, not '" + value + "'";
                return false;
            }
            out.autoplayThink = s;
        } else if (flag == "--frames") {
            if (!needValue("--frames")) return false;
            // 0 is refused because frames == 0 stands for a run without --frames.
            if (!parseLong(value.c_str(), 1, 100000000L, out.frames)) {
                error = "--frames needs a whole number of at least 1, not '" + value + "'";
                return false;
            }
        } else if (flag == "--screenshot") {
            if (!needValue("--screenshot")) return false;
            out.screenshot = value;
        } else if (flag == "--screenshot-at") {
            if (!needValue("--screenshot-at")) return false;
            auto colon = value.find(':');
            long frame = 0;
            // The first colon splits, so 12:a:b.png is frame 12 and file a:b.png. A missing colon,
            // an empty file name as in 12: and a bad frame share one message.
            if (colon == std::string::npos || colon + 1 >= value.size() ||
                !parseLong(value.substr(0, colon).c_str(), 1, 100000000L, frame)) {
                error = "--screenshot-at needs N:FILE with a frame N of at least 1, not '" + value + "'";
                return false;
            }
            out.screenshotsAt.emplace_back(frame, value.substr(colon + 1));
        } else if (flag == "--data-dir") {
            if (!needValue("--data-dir")) return false;
            out.dataDir = value;
        } else if (flag == "--res") {
            if (!needValue("--res")) return false;
            out.resDir = value;
        } else if (flag == "--lang") {
            if (!needValue("--lang")) return false;
            out.lang = value;
        } else if (flag == "--size") {
            if (!needValue("--size")) return false;
            if (!parseSize(value.c_str(), out.width, out.height)) {
                error = "--size needs WxH (16.." + std::to_string(kMaxSurfaceSide) + " each), not '" + value +
                        "'";
                return false;
            }
            // Tells a typed 640x960 from the default: a replay's recorded size is taken over only
            // while this is false.
            out.sizeGiven = true;
        } else if (flag == "--safe-area") {
            if (!needValue("--safe-area")) return false;
            if (!parseSafeArea(value.c_str(), out.safeTop, out.safeBottom)) {
                error = "--safe-area needs TOP,BOTTOM in pixels (0.." + std::to_string(kMaxSurfaceSide) +
                        " each), not '" + value + "'";
                return false;
            }
            out.safeAreaGiven = true;
        } else if (flag == "--clock") {
            if (!needValue("--clock")) return false;
            if (!parseInt64(value.c_str(), 0, kMaxClockSeconds, out.clock)) {
                error = "--clock needs whole seconds since 1970 (0.." + std::to_string(kMaxClockSeconds) +
                        "), not '" + value + "'";
                return false;
            }
            out.clockGiven = true;
        } else if (flag == "--record") {
            if (!needValue("--record")) return false;
            out.record = value;
        } else if (flag == "--replay") {
            if (!needValue("--replay")) return false;
            out.replay = value;
        } else if (flag == "--log") {
            if (!needValue("--log")) return false;
            out.logFile = value;
        } else if (flag == "--time-server") {
            if (!needValue("--time-server")) return false;
            out.timeServer = value;
        } else if (flag == "--dev-server") {
            if (!needValue("--dev-server")) return false;
            out.devServer = value;
        } else if (flag == "--levels") {
            if (!needValue("--levels")) return false;
            out.levels = value;
        } else if (flag == "--level") {
            if (!needValue("--level")) return false;
            long level = 0;
            if (!parseLong(value.c_str(), 1, 1000000L, level)) {
                error = "--level needs a level number of at least 1, not '" + value + "'";
                return false;
            }
            out.level = static_cast<int>(level);
        } else {
            error = "unknown flag '" + flag + "'";
            return false;
        }
        // Flags with a checked format have refused an empty value by now; this catches the plain
        // text ones, as in --lang=.
        if (value.empty() && inlineValue) {
            error = flag + " needs a value";
            return false;
        }
    }
    // Checked after the loop, so the order of the flags does not matter.
    if (out.editor && (out.level > 0 || out.autoplay || out.demo)) {
        error = "--editor runs the level editor; --level, --autoplay and --demo are for the game";
        return false;
    }
    // Without the first test a run with neither flag would fail, as two empty names are equal.
    if (!out.record.empty() && out.record == out.replay) {
        error = "--record and --replay name the same file '" + out.record + "'";
        return false;
    }
    return true;
}

// From --lang zh --record=a.txt --replay b.txt this keeps --lang zh.
std::vector<std::string> recordableFlags(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--record" || a == "--replay") {
            // Steps over the value the way needValue takes it; after a last flag without one, i
            // passes the end and the loop stops.
            ++i; // and its value
            continue;
        }
        if (a.rfind("--record=", 0) == 0 || a.rfind("--replay=", 0) == 0) continue;
        out.push_back(a);
    }
    return out;
}
