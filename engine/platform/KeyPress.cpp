/*
 * Converts key presses to and from a packed number and a text name. The key code sits in the low
 * 16 bits and the modifiers above them, so Ctrl+Shift+z packs to 122 + 65536 + 131072 = 196730 and
 * unpacks without overlap.
 */
#include "engine/platform/KeyPress.h"

namespace tw {

namespace {
struct Named {
    int code;
    const char* name;
};
constexpr Named kNamed[] = {{KeyPress::kDelete, "delete"},
                            {KeyPress::kBackspace, "backspace"},
                            {KeyPress::kPageUp, "pageup"},
                            {KeyPress::kPageDown, "pagedown"}};
constexpr int kCodeMask = 0xffff;
} // namespace

KeyPress KeyPress::unpack(int packed, Point at) {
    KeyPress k;
    k.code = packed & kCodeMask;
    k.mods = packed & (kCtrl | kShift);
    k.at = at;
    return k;
}

bool KeyPress::known(int code) {
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return true;
    for (const Named& n : kNamed)
        if (n.code == code) return true;
    return false;
}

std::string KeyPress::name() const {
    std::string s;
    if (ctrl()) s += "ctrl+";
    if (shift()) s += "shift+";
    for (const Named& n : kNamed)
        if (n.code == code) return s + n.name;
    return s + static_cast<char>(code);
}

// Prefixes are stripped in the order name() writes them, so "shift+ctrl+z" is refused: "ctrl+z"
// remains after shift and matches no key. On failure out is untouched; on success its point is the
// default one, as the text carries none.
bool KeyPress::fromName(const std::string& name, KeyPress& out) {
    KeyPress k;
    std::string rest = name;
    for (auto [prefix, bit] : {std::pair<const char*, int>{"ctrl+", kCtrl}, {"shift+", kShift}}) {
        const std::string p = prefix;
        if (rest.rfind(p, 0) == 0) {
            k.mods |= bit;
            rest = rest.substr(p.size());
        }
    }
    for (const Named& n : kNamed)
        if (rest == n.name) k.code = n.code;
    if (k.code == 0 && rest.size() == 1) k.code = rest[0];
    if (!known(k.code)) return false;
    out = k;
    return true;
}

} // namespace tw
