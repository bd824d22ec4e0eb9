#pragma once
// Text helpers: numbers to text, printf-style formatting, text to numbers.

#include <string>

class StrExt {
public:
    /// Decimal text of n ("-5" for -5).
    static std::string intToString(int n);
    /// printf-style formatting. Texts longer than the usual 16 384-byte buffer are formatted in
    /// full rather than cut.
    static std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    /// Reads one number of type T (int or float) from the start of text as a text stream does:
    /// leading white space skipped, stops at the first character that cannot continue the number;
    /// 0 when no number starts there.
    template <class T> static T stringToNum(const std::string& text);
};

extern template int StrExt::stringToNum<int>(const std::string&);
extern template float StrExt::stringToNum<float>(const std::string&);
