#pragma once
// Language suffixes of texts and pictures: "CH" in Chinese, "EN" in every other language. The
// language is the one the player chose in the settings panel, else the device's; both are asked
// on every call, nothing is cached.

#include <string>

class Localization {
public:
    /// The settings key of the player's choice: "en", "zh", or empty for the device's language.
    static constexpr const char* kLanguageKey = "Language";

    /// base + suffix + "." + ext, e.g. "levelcompleteEN.png".
    static std::string imgNation(const std::string& base, const std::string& ext);
    /// base + suffix, e.g. "text4CH" (the keys of config.json's "text").
    static std::string getNation(const std::string& base);
    /// 1 in Chinese, 0 otherwise.
    static int getType();
    /// The player's choice: "en", "zh", or empty (follow the device).
    static std::string chosenLanguage();
    /// Keeps the player's choice ("en", "zh", anything else: follow the device) in the settings.
    static void chooseLanguage(const std::string& code);
};
