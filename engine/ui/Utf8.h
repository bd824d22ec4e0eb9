#pragma once
// UTF-8 decoding for the labels: code points with the byte range each one came from.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tw {

struct Utf8Char {
    char32_t cp;       // the code point; U+FFFD for a malformed byte
    std::size_t begin; // first byte in the text
    std::size_t end;   // one past its last byte
};

/// Splits UTF-8 text into code points. A malformed or truncated sequence yields one U+FFFD per
/// offending byte, so every byte of the text belongs to exactly one entry.
std::vector<Utf8Char> splitUtf8(std::string_view text);

/// Han ideographs, kana, Hangul, CJK punctuation and full-width forms: lines may break on either side.
bool isCjkChar(char32_t cp);

} // namespace tw
