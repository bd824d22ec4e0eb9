#pragma once
// Language suffixes of texts and pictures: "CH" on a Chinese device, "EN" on every other.
// The device language is asked on every call; nothing is cached.

#include <string>

class Localization {
public:
    /// base + suffix + "." + ext, e.g. "levelcompleteEN.png".
    static std::string imgNation(const std::string& base, const std::string& ext);
    /// base + suffix, e.g. "text4CH" (the keys of config.json's "text").
    static std::string getNation(const std::string& base);
    /// 1 on a Chinese device, 0 otherwise.
    static int getType();
};
