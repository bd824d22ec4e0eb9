#pragma once
// Breaks label text into lines: at '\n', and to fit a width at word boundaries and between CJK
// characters (closing punctuation stays with the character before it, opening punctuation with
// the one after it). A word wider than the whole width is split between its characters.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class TextLineBreaker {
public:
    /// Width of a piece of one line, in the caller's units.
    using Measure = std::function<float(std::string_view)>;

    /// The lines of `text`; `maxWidth` <= 0 breaks at '\n' only ("\r\n" counts as one break).
    /// Spaces where a line was wrapped are dropped; no line is wider than `maxWidth` unless it
    /// holds a single character. An empty text gives one empty line.
    static std::vector<std::string> breakLines(std::string_view text, float maxWidth, const Measure& measure);
};

} // namespace tw
