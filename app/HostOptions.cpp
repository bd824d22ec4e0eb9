#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool parseLong(const char* s, long lo, long hi, long& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "WxH" with both sides in 16..16384.
bool parseSize(const char* s, int& w, int& h) {
    const char* x = s ? std::strpbrk(s, "xX") : nullptr;
    if (!x) return false;
    std::string a(s, x), b(x + 1);
    long lw = 0, lh = 0;
    if (!parseLong(a.c_str(), 16, 16384, lw) || !parseLong(b.c_str(), 16, 16384, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

} // namespace

const char* hostUsage() {
    return "usage: tarnwick [flags]\n"
           "  --headless          run without a window or sound device\n"
           "  --frames N          run N frames, then exit (headless default: 1)\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --size WxH          window or surface size in pixels (default 640x960)\n"
           "  --data-dir DIR      writable directory for the save file and settings\n"
           "  --res DIR           resource folder (default: the build's res folder)\n"
           "  --lang CODE         language code, e.g. en or zh (default: the desktop locale)\n"
           "  --help              this text\n";
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        bool inlineValue = false;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        auto needValue = [&](const char* name) {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if ((flag == "--headless" || flag == "--help") && inlineValue) {
            error = flag + " takes no value";
            return false;
        }
        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--frames") {
            if (!needValue("--frames")) return false;
            if (!parseLong(value.c_str(), 1, 100000000L, out.frames)) {
                error = "--frames needs a whole number of at least 1, not '" + value + "'";
                return false;
            }
        } else if (flag == "--screenshot") {
            if (!needValue("--screenshot")) return false;
            out.screenshot = value;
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
                error = "--size needs WxH (16..16384 each), not '" + value + "'";
                return false;
            }
            out.sizeGiven = true;
        } else {
            error = "unknown flag '" + flag + "'";
            return false;
        }
        if (value.empty() && inlineValue) {
            error = flag + " needs a value";
            return false;
        }
    }
    return true;
}
