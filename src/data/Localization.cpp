/*
 * Chooses the Chinese or English variant of a text key or picture name, with getType deciding for
 * both name builders.
 */
#include "data/Localization.h"

#include "data/StrExt.h"
#include "engine/platform/Device.h"

#include <cctype>

int Localization::getType() {
    // The platform reports an ISO 639-1 code; accept "zh", "ZH", "zh_CN", "zh-Hans" alike.
    std::string code = tw::device::getLanguageCode();
    std::string lang;
    // Only the leading letters count: "zh-Hans" leaves "zh", and an empty code leaves "", which
    // selects English.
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
