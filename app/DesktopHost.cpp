/*
 * Answers the game's static host calls by registering callbacks with the host runtime in the
 * constructor and removing every key of HostTable::all() in the destructor. Arguments arrive as a
 * vector of variants, which text() and number() read with defaults instead of failing. Each
 * analytics call becomes one JSON line, which goes to the sink if one is set and to the file
 * otherwise. The video methods share a start frame and work out the status from the director's
 * frame count, so no timer is needed. The exit method ends the director unless an installed
 * question is answered no.
 */
#include "DesktopHost.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "host/HostTable.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// A missing argument, or one of another type, reads as an empty string, so an event with too few
// arguments is still written.
std::string text(const std::vector<tw::HostValue>& args, std::size_t i) {
    if (i < args.size())
        if (const std::string* s = std::get_if<std::string>(&args[i])) return *s;
    return "";
}

// Zero stands in for a missing or non-int argument, so an interstitial call without one is logged
// as kind 0, the pause dialog.
int number(const std::vector<tw::HostValue>& args, std::size_t i) {
    if (i < args.size())
        if (const int* v = std::get_if<int>(&args[i])) return *v;
    return 0;
}

const char* interstitialReason(int kind) {
    switch (kind) {
    case 0:
        return "pause dialog";
    case 1:
        return "after a won level";
    case 2:
        return "after a lost level";
    default:
        return "unknown occasion";
    }
}

// Length of the UTF-8 sequence at s[i] (1..4), or 0 when it is not well formed (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t utf8Length(const std::string& s, std::size_t i) {
    // Plain char may be signed, so bytes are made unsigned before the range tests.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF; // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        // E0 80 80 would be an overlong form of a smaller code point; the first three-byte one,
        // U+0800, is E0 A0 80.
        if (c == 0xE0) lo = 0xA0;
        // ED A0 and up would encode the surrogates, which start at U+D800.
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        // Four-byte forms start at U+10000, which is F0 90 80 80, and end at U+10FFFF, which is F4
        // 8F BF BF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Tested before any later byte is read, so a sequence cut off by the end of the string counts
    // as malformed.
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

} // namespace

DesktopHost::DesktopHost(std::string dataDir) : dataDir_(std::move(dataDir)) {
    // An empty data folder means the current directory; appendAnalytics then has no folder to
    // make.
    std::filesystem::path dir =
        dataDir_.empty() ? std::filesystem::path(".") : std::filesystem::path(dataDir_);
    analyticsPath_ = (dir / kAnalyticsFile).string();
    registerAll();
}

// Several callbacks capture this, so they must leave the runtime before the object goes.
DesktopHost::~DesktopHost() {
    for (const HostMethodKey& k : HostTable::all())
        tw::HostRuntime::instance().unregisterStaticMethod(k.classPath, k.name, k.signature);
}

std::string DesktopHost::jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = utf8Length(text, i);
        // Just the one bad byte is replaced and the scan resumes at the next, so a string ending
        // in a cut-off E2 82 gets two replacement escapes.
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (len > 1) {
            out.append(text, i, len);
            i += len;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            // Control characters without a short escape take the four-digit form: byte 0x1B is
            // written as 001b after the backslash and u.
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + '"';
}

std::string DesktopHost::analyticsLine(double time, const std::string& category, const std::string& event,
                                       const std::string& value) {
    char when[48];
    std::snprintf(when, sizeof when, "%.3f", time);
    return std::string("{\"time\":") + when + ",\"category\":" + jsonString(category) +
           ",\"event\":" + jsonString(event) + ",\"value\":" + jsonString(value) + "}";
}

void DesktopHost::appendAnalytics(const std::string& category, const std::string& event,
                                  const std::string& value) {
    std::string line = analyticsLine(tw::clock::now(), category, event, value);
    // The sink gets the line before the newline is added, and neither the folder nor the file is
    // touched.
    if (analyticsSink_) {
        analyticsSink_(line);
        return;
    }
    line += '\n';
    std::error_code ec;
    // With an error code this call does not throw; a folder that could not be made shows up as a
    // failed fopen.
    if (!dataDir_.empty()) std::filesystem::create_directories(dataDir_, ec);
    // Opened per event, so every line is on disk even if the run ends abruptly.
    std::FILE* f = std::fopen(analyticsPath_.c_str(), "ab");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fwrite may only fill the buffer, so a write error can first appear when fclose flushes it.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && !analyticsFailed_) {
        analyticsFailed_ = true; // said once; the game goes on without analytics
        tw::logLine("host: cannot append to %s; analytics events are dropped", analyticsPath_.c_str());
    }
    // A success rearms the message, so a later failure is logged again.
    if (ok) analyticsFailed_ = false;
}

void DesktopHost::playVideo() {
    if (videoStarted_ && videoStatus() == kVideoPlaying)
        tw::logLine("host: PlayVideoAD while a video plays: it starts over");
    videoStarted_ = true;
    // A repeated call moves the start frame, so the full length counts again from here.
    videoStartFrame_ = tw::Director::instance()->getTotalFrames();
    tw::logLine("host: PlayVideoAD: a rewarded video plays for %ld frames", kVideoFrames);
}

int DesktopHost::videoStatus() const {
    if (!videoStarted_) return kVideoNotStarted;
    unsigned long long now = tw::Director::instance()->getTotalFrames();
    // A director reset starts the frame count over; the video is over by then.
    if (now < videoStartFrame_) return kVideoFinished;
    // A video started at frame 500 is playing up to frame 619 and finished from 620. The test
    // above keeps this unsigned subtraction from wrapping.
    return now - videoStartFrame_ >= static_cast<unsigned long long>(kVideoFrames) ? kVideoFinished
                                                                                   : kVideoPlaying;
}

void DesktopHost::setQuitQuestion(QuitQuestion ask) {
    askQuit_ = std::move(ask);
}

void DesktopHost::exitGame() {
    // Stays true when no question is installed, so a headless run ends without waiting for an
    // answer.
    bool yes = true;
    if (askQuit_) {
        yes = askQuit_(kQuitQuestion);
        tw::logLine("host: GoogleExitGame: %s %s", kQuitQuestion, yes ? "yes" : "no");
    } else {
        tw::logLine("host: GoogleExitGame: %s (no window to ask in: yes)", kQuitQuestion);
    }
    if (!yes) return;
    tw::logLine("host: GoogleExitGame: closing");
    tw::Director::instance()->end();
}

void DesktopHost::registerAll() {
    tw::HostRuntime& rt = tw::HostRuntime::instance();
    // A refused registration is logged and the remaining methods are still added.
    auto add = [&rt](const HostMethodKey& k, tw::HostMethod fn) {
        if (!rt.registerStaticMethod(k.classPath, k.name, k.signature, std::move(fn)))
            tw::logLine("host: cannot register %s.%s %s", k.classPath, k.name, k.signature);
    };
    // The returned callback keeps only the pointer, so the text must outlive it, as the string
    // literals passed below do.
    auto logged = [](const char* what) {
        return [what](const std::vector<tw::HostValue>&) {
            tw::logLine("host: %s", what);
            return 0;
        };
    };
    add(HostTable::kOnEventValue, [this](const std::vector<tw::HostValue>& a) {
        appendAnalytics(text(a, 0), text(a, 1), text(a, 2));
        return 0;
    });
    add(HostTable::kShowInterstitial, [](const std::vector<tw::HostValue>& a) {
        int kind = number(a, 0);
        tw::logLine("host: GoogleShowInterstitial %d (%s): no advertisement on the desktop", kind,
                    interstitialReason(kind));
        return 0;
    });
    add(HostTable::kRemoveBanner, logged("GoogleRemoveBanner: banner hidden"));
    add(HostTable::kShowBanner, logged("GoogleShowBanner: banner shown"));
    add(HostTable::kLike, logged("GoogleLike: the store page would open here"));
    add(HostTable::kShare, logged("GoogleShare: the share sheet would open here"));
    add(HostTable::kOnlineService, logged("umengOnlineService: the feedback page would open here"));
    add(HostTable::kExitGame, [this](const std::vector<tw::HostValue>&) {
        exitGame();
        return 0;
    });
    add(HostTable::kPlayVideoAD, [this](const std::vector<tw::HostValue>&) {
        playVideo();
        return 0;
    });
    // This is the one callback whose result carries information; the others return 0.
    add(HostTable::kGetVideoADPlayStatus,
        [this](const std::vector<tw::HostValue>&) { return videoStatus(); });

    // The ad plug-in: nothing to show on the desktop.
    for (const HostMethodKey& k : HostTable::all()) {
        // Wrapped in a std::string so that the characters are compared, not the pointers.
        if (std::string(k.classPath) != HostTable::kAdPluginClass) continue;
        std::string name = k.name;
        add(k, [name](const std::vector<tw::HostValue>& a) {
            // Three arguments are logged as numbers, with 0 for one that is not an int; any other
            // count logs the name alone.
            if (a.size() == 3)
                tw::logLine("host: ad plug-in %s %d %d %d", name.c_str(), number(a, 0), number(a, 1),
                            number(a, 2));
            else
                tw::logLine("host: ad plug-in %s", name.c_str());
            return 0;
        });
    }
}
