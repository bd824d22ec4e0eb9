/*
 * Numbers go to and from text through string streams, while formatting measures the text with a
 * first vsnprintf and repeats it only when the buffer was too small.
 */
#include "data/StrExt.h"

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

std::string StrExt::intToString(int n) {
    std::ostringstream out;
    out << n;
    return out.str();
}

std::string StrExt::stringWithFormat(const char* format, ...) {
    if (!format) return std::string();
    constexpr std::size_t kBuffer = 16384;
    std::vector<char> buf(kBuffer);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return std::string();
    }
    // n leaves out the closing zero, so a text of exactly 16384 characters already needs the
    // second pass, with 16385 bytes.
    if (static_cast<std::size_t>(n) >= buf.size()) {
        buf.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
    }
    va_end(again);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

template <class T> T StrExt::stringToNum(const std::string& text) {
    std::istringstream in(text);
    T value{};
    in >> value;
    return value;
}

template int StrExt::stringToNum<int>(const std::string&);
template float StrExt::stringToNum<float>(const std::string&);
