/*
 * Chooses between Chinese and English names. imgNation and getNation both ask getType, which
 * prefers the stored choice to the device's code, so a choice made through chooseLanguage shows in
 * the next name built; names built earlier do not change.
 */
#include "data/Localization.h"

#include "data/StrExt.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"

#include <cctype>

int Localization::getType() {
    // The player's choice in the settings panel, else the device's language. The platform reports
    // an ISO 639-1 code; accept "zh", "ZH", "zh_CN", "zh-Hans" alike.
    const std::string chosen = tw::SettingsStore::instance().getStringForKey(kLanguageKey);
    std::string code = chosen == "en" || chosen == "zh" ? chosen : tw::device::getLanguageCode();
    std::string lang;
    // Only the leading letters count, in lower case: "zh_CN" stops at the underscore and gives
    // "zh", while "zho" stays whole and gives 0.
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang == "zh" ? 1 : 0;
}

std::string Localization::imgNation(const std::string& base, const std::string& ext) {
    return StrExt::stringWithFormat(getType() == 1 ? "%sCH.%s" : "%sEN.%s", base.c_str(), ext.c_str());
}

std::string Localization::getNation(const std::string& base) {
    return StrExt::stringWithFormat(getType() == 1 ? "%sCH" : "%sEN", base.c_str());
}

std::string Localization::chosenLanguage() {
    const std::string chosen = tw::SettingsStore::instance().getStringForKey(kLanguageKey);
    return chosen == "en" || chosen == "zh" ? chosen : std::string();
}

void Localization::chooseLanguage(const std::string& code) {
    tw::SettingsStore& settings = tw::SettingsStore::instance();
    // Any other code is stored as empty, which getType reads as no choice.
    settings.setStringForKey(kLanguageKey, code == "en" || code == "zh" ? code : std::string());
    if (!settings.flush()) tw::logLine("---*** the language setting could not be saved ***---");
}
