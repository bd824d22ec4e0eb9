#pragma once
// A key pressed on a desktop keyboard beside the back key, as the engine hands it to layers: the
// key, the Ctrl and Shift keys held with it, and where the pointer was. A recording keeps it as one
// number (packed()) and a point, its text form names it ("ctrl+shift+z", "delete", "5").

#include "engine/base/Geometry.h"

#include <string>

namespace tw {

struct KeyPress {
    /// Keys beyond the letters and digits (which are their lowercase character).
    static constexpr int kDelete = 256;
    static constexpr int kBackspace = 257;
    static constexpr int kPageUp = 258;
    static constexpr int kPageDown = 259;
    /// Held with the key (Ctrl also stands for the Command key).
    static constexpr int kCtrl = 1 << 16;
    static constexpr int kShift = 1 << 17;

    int code = 0; ///< 'a'..'z', '0'..'9' or one of the keys above
    int mods = 0; ///< kCtrl, kShift
    Point at;     ///< the pointer in design points (y up) when the key went down

    bool ctrl() const { return (mods & kCtrl) != 0; }
    bool shift() const { return (mods & kShift) != 0; }
    int packed() const { return code | mods; }
    static KeyPress unpack(int packed, Point at);
    /// Whether `code` is a key the engine hands on.
    static bool known(int code);
    /// "ctrl+shift+z", "pagedown", "7".
    std::string name() const;
    /// Reads name(); false for anything else.
    static bool fromName(const std::string& name, KeyPress& out);
};

} // namespace tw
