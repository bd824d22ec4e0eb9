#include "engine/ui/TextLineBreaker.h"

#include "engine/ui/Utf8.h"

#include <string_view>

namespace tw {
namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Characters that must not begin a line: closing brackets and punctuation, iteration marks.
constexpr std::u32string_view kNoBreakBefore =
    U",.!?;:)]}%\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u301C\u2019\u201D\u2026\u2014"
    U"\u00B7\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\u30FC\u309D\u309E\u30FD\u30FE\u3005";
// Characters that must not end a line: opening brackets and quotes.
constexpr std::u32string_view kNoBreakAfter =
    U"([{\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u2018\u201C\uFF08\uFF3B\uFF5B";

bool noBreakBefore(char32_t c) {
    return kNoBreakBefore.find(c) != std::u32string_view::npos;
}
bool noBreakAfter(char32_t c) {
    return kNoBreakAfter.find(c) != std::u32string_view::npos;
}

// A piece that is never split between lines unless it alone is too wide: chars [first, content)
// are drawn, [content, last) are the spaces after them.
struct Unit {
    std::size_t first, content, last;
};

std::vector<Unit> unitsOf(const std::vector<Utf8Char>& cs) {
    std::vector<Unit> units;
    const std::size_t n = cs.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        if (isSpace(cs[i].cp)) {
            while (i < n && isSpace(cs[i].cp)) ++i; // leading indentation is part of the line
        } else if (isCjkChar(cs[i].cp)) {
            ++i;
        } else {
            while (i < n && !isSpace(cs[i].cp) && !isCjkChar(cs[i].cp)) ++i;
        }
        while (i < n && noBreakBefore(cs[i].cp)) ++i;
        const std::size_t content = i;
        while (i < n && isSpace(cs[i].cp)) ++i;
        if (!units.empty()) {
            Unit& prev = units.back();
            if (prev.content == prev.last && noBreakAfter(cs[prev.content - 1].cp)) {
                prev.content = content;
                prev.last = i;
                continue;
            }
        }
        units.push_back({start, content, i});
    }
    return units;
}

void breakParagraph(std::string_view p, float maxWidth, const TextLineBreaker::Measure& measure,
                    std::vector<std::string>& lines) {
    constexpr float kSlack = 0.01f; // measuring the same text twice may differ in the last bit
    const std::vector<Utf8Char> cs = splitUtf8(p);
    const std::vector<Unit> units = unitsOf(cs);
    if (units.empty()) {
        lines.emplace_back();
        return;
    }
    auto byteAt = [&](std::size_t ci) { return ci < cs.size() ? cs[ci].begin : p.size(); };
    auto piece = [&](std::size_t c0, std::size_t c1) {
        return p.substr(byteAt(c0), byteAt(c1) - byteAt(c0));
    };
    auto fits = [&](std::size_t c0, std::size_t c1) { return measure(piece(c0, c1)) <= maxWidth + kSlack; };

    bool open = false;
    std::size_t lineFirst = 0, lineEnd = 0; // chars of the current line
    for (const Unit& u : units) {
        if (open) {
            if (fits(lineFirst, u.content)) {
                lineEnd = u.content;
                continue;
            }
            lines.emplace_back(piece(lineFirst, lineEnd));
        }
        open = true;
        lineFirst = u.first;
        lineEnd = u.content;
        if (fits(u.first, u.content)) continue;
        // Wider than a whole line: as many characters per line as fit, at least one.
        for (std::size_t k = u.first + 1; k < u.content; ++k) {
            if (!fits(lineFirst, k + 1)) {
                lines.emplace_back(piece(lineFirst, k));
                lineFirst = k;
            }
        }
    }
    lines.emplace_back(piece(lineFirst, lineEnd));
}

} // namespace

std::vector<std::string> TextLineBreaker::breakLines(std::string_view text, float maxWidth,
                                                     const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth > 0 && measure)
            breakParagraph(para, maxWidth, measure, lines);
        else
            lines.emplace_back(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace tw
