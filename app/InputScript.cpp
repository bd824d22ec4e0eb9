/*
 * Turns a recording into text and back, one item a line. Reading goes from load, which fetches the
 * whole file under a size limit, to parse, which splits each line with tokenize and checks it
 * against the lines before it. Writing goes through the format functions, which toText joins in
 * the order parse accepts: help, clock, flags, events, end. The two directions share the table of
 * event names and the quoting rules, so a change to one side needs the matching change on the
 * other.
 */
#include "InputScript.h"

#include "HostOptions.h"

#include "engine/platform/KeyPress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The largest frame number still fits a 32-bit long, so the same recordings parse on platforms
// where long is that small.
constexpr long kMaxFrame = 1000000000L;
constexpr int kMaxTouchId = 1000;
constexpr float kMaxCoordinate = 1.0e6f;
// A recording of this size holds millions of events; a larger "file" is not one (/dev/zero).
constexpr std::size_t kMaxScriptBytes = 64u << 20;

struct KindName {
    InputKind kind;
    const char* name;
};
// Both directions read this table. A kind without a row here would be written as "?", which
// kindByName does not know, so the recording could not be read back.
constexpr KindName kKindNames[] = {
    {InputKind::Began, "began"},           {InputKind::Moved, "moved"}, {InputKind::Ended, "ended"},
    {InputKind::Cancelled, "cancelled"},   {InputKind::Back, "back"},   {InputKind::Background, "background"},
    {InputKind::Foreground, "foreground"}, {InputKind::Key, "key"},     {InputKind::Wheel, "wheel"},
};

const char* kindName(InputKind k) {
    for (const KindName& n : kKindNames)
        if (n.kind == k) return n.name;
    return "?";
}

bool kindByName(const std::string& s, InputKind& out) {
    for (const KindName& n : kKindNames)
        if (s == n.name) {
            out = n.kind;
            return true;
        }
    return false;
}

// Gives -1 for anything but a hex digit, which lets tokenize test both digits of an escape before
// it decodes them.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The cast matters where char is signed: without it bytes from 0x80 up, as in UTF-8 text, would be
// negative and count as control bytes.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// Splits a line at blanks; "double quoted" tokens may hold blanks, \", \\ and \xHH. A '#' at the
// start of a token starts a comment that runs to the end of the line.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n || line[i] == '#') break; // a comment to the end of the line
        std::string tok;
        // Quotes count only at the start of a token, and so does '#': a#b is one plain token. An
        // empty pair of quotes yields an empty token, the only way to write an empty value.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash that starts none of the known escapes stays in the value as it is.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    c = line[i++];
                } else if (c == '\\' && i + 2 < n && line[i] == 'x' && hexValue(line[i + 1]) >= 0 &&
                           hexValue(line[i + 2]) >= 0) {
                    // \xHH: a control byte (a line end, a zero) inside a value
                    c = static_cast<char>(hexValue(line[i + 1]) * 16 + hexValue(line[i + 2]));
                    i += 3;
                }
                tok += c;
            }
            if (!closed) {
                error = "a quoted value has no closing quote";
                return false;
            }
            // After the closing quote only a blank or the end of the line may follow, so "a"b is
            // refused instead of being read as one token or two.
            if (i < n && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted value runs into the next one";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t') tok += line[i++];
        }
        out.push_back(std::move(tok));
    }
    return true;
}

// Accepts a number only if it fills the whole token and lies in lo..hi, both included: "12x",
// "+5", an empty token and a value too large for T all fail. `out` is written on success only.
template <class T> bool parseWhole(const std::string& s, T lo, T hi, T& out) {
    T v{};
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseCoordinate(const std::string& s, float& out) {
    float v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // from_chars also reads "inf" and "nan", so the value must be tested for being finite; a
    // comparison with the limit alone would let a NaN through.
    if (ec != std::errc() || p != end || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = v;
    return true;
}

// Together with from_chars in parseCoordinate this keeps coordinates exact over a round trip, and
// neither call depends on the locale, so the decimal sign is a point everywhere.
std::string formatFloat(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v); // shortest text that reads back the same
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

// The inverse of tokenize for one value. An empty value needs quotes or it would vanish from the
// line, and a leading '#' needs them or it would start a comment.
std::string quoteToken(const std::string& s) {
    bool plain = !s.empty() && s[0] != '#' && s.find_first_of(" \t\"\\") == std::string::npos &&
                 std::none_of(s.begin(), s.end(), isControl);
    if (plain) return s;
    std::string q = "\"";
    for (char c : s) {
        // Control bytes become \x and two hex digits, so a line feed is written \x0a and cannot
        // split the line. A backslash in the value is doubled below, so a literal \x0a comes back
        // as four characters, not as a line feed.
        if (isControl(c)) {
            static const char kHex[] = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(c);
            q += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
            continue;
        }
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + '"';
}

} // namespace

// This text is written at the top of recordings and read back by parse, so every line of it has to
// start with '#'; any other line would be taken as an item.
const char* InputScript::formatHelp() {
    return "# Tarnwick input recording: one item a line; '#' starts a comment, blank lines are skipped.\n"
           "#   clock SECONDS        the run's clock started at SECONDS since 1970 (also the random seed)\n"
           "#   flags FLAG...        the recorded run's host flags; a replay uses its --level, --lang and\n"
           "#                        --size unless its own command line gives them\n"
           "#   FRAME began ID X Y   touch ID went down at design point X Y (640x960 area, y up)\n"
           "#   FRAME moved ID X Y   touch ID moved to X Y\n"
           "#   FRAME ended ID X Y   touch ID was lifted at X Y\n"
           "#   FRAME cancelled ID X Y  touch ID was cancelled at X Y\n"
           "#   FRAME back           the back key\n"
           "#   FRAME background     the window went to the background\n"
           "#   FRAME foreground     the window came back\n"
           "#   FRAME key NAME X Y   a key (ctrl+z, ctrl+shift+z, delete, pagedown, 5...) with the pointer "
           "at X Y\n"
           "#   FRAME wheel N X Y    the mouse wheel turned N notches (up positive) with the pointer at X Y\n"
           "#   end FRAME            the recorded run stopped after drawing frame FRAME\n"
           "# An event is delivered just before frame FRAME runs (the first frame is 1); events keep their\n"
           "# file order, frames never go down. Touch ID 0 is the mouse, 1 and up are fingers; a touch\n"
           "# begins before it moves or ends.\n";
}

// Touch 0 going down at (320, 480.5) before frame 12 gives "12 began 0 320 480.5". A key is
// written by its name instead of its packed number, and kinds without a point end after their
// name.
std::string InputScript::formatEvent(const InputEvent& e) {
    std::string s = std::to_string(e.frame) + ' ' + kindName(e.kind);
    if (e.kind == InputKind::Key)
        s += ' ' + tw::KeyPress::unpack(e.id, e.at).name();
    else if (e.hasPoint())
        s += ' ' + std::to_string(e.id);
    if (e.hasPoint()) s += ' ' + formatFloat(e.at.x) + ' ' + formatFloat(e.at.y);
    return s;
}

std::string InputScript::formatFlags(const std::vector<std::string>& flags) {
    std::string s = "flags";
    for (const std::string& f : flags) s += ' ' + quoteToken(f);
    return s;
}

std::string InputScript::formatClock(int64_t seconds) {
    return "clock " + std::to_string(seconds);
}

std::string InputScript::toText() const {
    std::string s = formatHelp();
    if (hasClock) s += formatClock(clock) + '\n';
    if (hasFlags) s += formatFlags(flags) + '\n';
    for (const InputEvent& e : events) s += formatEvent(e) + '\n';
    // An endFrame of 0 means there is no end line, which works because parse accepts 1 as the
    // lowest end frame.
    if (endFrame > 0) s += "end " + std::to_string(endFrame) + '\n';
    return s;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error, int* errorLine) {
    out = InputScript();
    auto refuse = [&](const char* why) {
        error = why;
        if (errorLine) *errorLine = 0;
        return false;
    };
    std::error_code ec;
    // Checked first because on some systems a folder opens as a stream and fails only when read.
    // The error_code overload keeps a bad path from throwing; such a path then fails at the open
    // below.
    if (std::filesystem::is_directory(path, ec)) return refuse("is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot read the file");
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, so gcount() decides whether
    // its bytes still count. Testing the size after each chunk bounds the memory used even if the
    // input never ends.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) return refuse("larger than 64 MB, not a recording");
    }
    if (in.bad()) return refuse("cannot read the file");
    return parse(text, out, error, errorLine);
}

// Stops at the first bad line with false, and `out` then holds whatever was read before it, so
// callers should use it only after true. On success `error` and `errorLine` are left untouched.
bool InputScript::parse(const std::string& text, InputScript& out, std::string& error, int* errorLine) {
    out = InputScript();
    std::set<int> down; // touches that began and have not ended
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> tok;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        if (errorLine) *errorLine = number;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Lines may end in CR LF; the CR would otherwise stick to the last token and make a number
        // or name invalid.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Bytes a text editor does not show are named, not echoed (a zero byte cut the message short).
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            return fail("the file starts with a UTF-8 byte-order mark; save it as plain text without one");
        if (const std::size_t zero = line.find('\0'); zero != std::string::npos)
            return fail("a zero byte (NUL) at column " + std::to_string(zero + 1) +
                        "; a recording is plain text");
        std::string why;
        if (!tokenize(line, tok, why)) return fail(why);
        if (tok.empty()) continue; // blank or comment
        const std::string& head = tok[0];

        if (head == "clock") {
            if (out.hasClock) return fail("a second clock line");
            if (!out.events.empty()) return fail("the clock line comes after events; it belongs before them");
            if (tok.size() != 2 || !parseWhole<int64_t>(tok[1], 0, kMaxClockSeconds, out.clock))
                return fail("clock needs one whole number of seconds since 1970");
            out.hasClock = true;
            continue;
        }
        if (head == "flags") {
            if (out.hasFlags) return fail("a second flags line");
            if (!out.events.empty()) return fail("the flags line comes after events; it belongs before them");
            out.flags.assign(tok.begin() + 1, tok.end());
            // The parsed options are thrown away: this only proves that the flags are valid, while
            // the tokens themselves are what the script keeps.
            HostOptions check;
            std::string flagError;
            if (!parseHostFlags(out.flags, check, flagError)) return fail("bad flags: " + flagError);
            out.hasFlags = true;
            continue;
        }
        if (head == "end") {
            if (out.endFrame > 0) return fail("a second end line");
            long f = 0;
            if (tok.size() != 2 || !parseWhole<long>(tok[1], 1, kMaxFrame, f))
                return fail("end needs one frame number of at least 1");
            // An end frame equal to the last event's frame passes; "end 5" after an event at frame
            // 7 does not.
            if (f < out.lastEventFrame())
                return fail("end frame " + tok[1] + " is before the last event's frame " +
                            std::to_string(out.lastEventFrame()));
            out.endFrame = f;
            continue;
        }

        InputEvent e;
        // A line that starts with none of the keywords must be an event, so its first token has to
        // be a frame number.
        if (!parseWhole<long>(head, 1, kMaxFrame, e.frame))
            return fail("'" + head + "' is neither a frame number (1 and up) nor clock, flags or end");
        if (out.endFrame > 0) return fail("an event after the end line");
        if (tok.size() < 2) return fail("frame " + head + " has no event");
        if (!kindByName(tok[1], e.kind)) return fail("unknown event '" + tok[1] + "'");
        // Equal frames are fine, as several events may arrive before one frame: 3, 3, 5 passes and
        // 3, 5, 4 fails. InputPlayer relies on this order, since it stops at the first event that
        // is not yet due.
        if (e.frame < out.lastEventFrame())
            return fail("frame " + head + " comes after frame " + std::to_string(out.lastEventFrame()) +
                        "; events must be in frame order");
        if (e.isTouch()) {
            if (tok.size() != 5)
                return fail(tok[1] + " needs a touch id and a point: FRAME " + tok[1] + " ID X Y");
            if (!parseWhole<int>(tok[2], 0, kMaxTouchId, e.id))
                return fail("touch id '" + tok[2] + "' is not a whole number 0.." +
                            std::to_string(kMaxTouchId));
            if (!parseCoordinate(tok[3], e.at.x) || !parseCoordinate(tok[4], e.at.y))
                return fail("'" + tok[3] + " " + tok[4] + "' is not a point of two numbers");
            // `down` makes sure that a touch moves, ends or is cancelled only after it began.
            // Ended and cancelled both release the id, so it may begin again later. A touch still
            // down at the end of the text is accepted.
            bool isDown = down.count(e.id) > 0;
            if (e.kind == InputKind::Began) {
                if (isDown) return fail("touch " + tok[2] + " begins again before it ended");
                down.insert(e.id);
            } else {
                if (!isDown) return fail("touch " + tok[2] + " " + tok[1] + " without having begun");
                if (e.kind != InputKind::Moved) down.erase(e.id);
            }
        } else if (e.kind == InputKind::Key || e.kind == InputKind::Wheel) {
            const bool isKey = e.kind == InputKind::Key;
            if (tok.size() != 5)
                return fail(tok[1] + (isKey ? " needs a key and the pointer: FRAME key NAME X Y"
                                            : " needs notches and the pointer: FRAME wheel N X Y"));
            tw::KeyPress key;
            if (isKey && !tw::KeyPress::fromName(tok[2], key)) return fail("unknown key '" + tok[2] + "'");
            if (isKey) e.id = key.packed();
            // Notches may be negative for turning down and share the touch id limit, so -1000 to
            // 1000 is accepted.
            if (!isKey && !parseWhole<int>(tok[2], -kMaxTouchId, kMaxTouchId, e.id))
                return fail("wheel notches '" + tok[2] + "' are not a whole number");
            if (!parseCoordinate(tok[3], e.at.x) || !parseCoordinate(tok[4], e.at.y))
                return fail("'" + tok[3] + " " + tok[4] + "' is not a point of two numbers");
        } else if (tok.size() != 2) {
            return fail(tok[1] + " takes nothing after it");
        }
        out.events.push_back(e);
    }
    return true;
}
