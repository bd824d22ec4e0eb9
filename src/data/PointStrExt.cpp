#include "data/PointStrExt.h"

#include "data/StrExt.h"

#include <charconv>
#include <vector>

namespace {
// The text between the brackets, split at every comma (empty parts included).
std::vector<std::string> innerParts(const std::string& text) {
    std::string inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    inner += ',';
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = inner.find(','); comma != std::string::npos; comma = inner.find(',', start)) {
        parts.push_back(inner.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// The leading whole number of a part as a text-to-number read takes it (blanks skipped, the rest
// ignored, 0 without digits); false when the number does not fit an int.
bool leadingInt(const std::string& s, int& out) {
    std::size_t b = s.find_first_not_of(" \t\n\r\f\v");
    out = 0;
    if (b == std::string::npos) return true;
    const char* first = s.data() + b;
    const char* last = s.data() + s.size();
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, out);
    if (ec == std::errc::result_out_of_range) return false;
    if (ec != std::errc()) out = 0;
    return true;
}
} // namespace

bool PointStrExt::stringToCell(const std::string& text, int& col, int& row) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    auto parts = innerParts(text);
    return parts.size() == 2 && leadingInt(parts[0], col) && leadingInt(parts[1], row);
}

std::string PointStrExt::positionToString(const tw::Point& p) {
    return StrExt::stringWithFormat("(%f,%f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

tw::Point PointStrExt::stringToPosition(const std::string& text) {
    auto parts = innerParts(text);
    if (parts.size() != 2) return tw::Point();
    return tw::Point(StrExt::stringToNum<float>(parts[0]), StrExt::stringToNum<float>(parts[1]));
}
