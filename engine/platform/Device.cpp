/*
 * Reports the override if one is set, otherwise reads the locale from the environment on each
 * call.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>

namespace tw::device {
namespace {
std::string g_override;

// Reads the desktop locale (LC_ALL, LC_MESSAGES, LANG), e.g. "zh_CN.UTF-8" -> "zh".
std::string detect() {
    // Order is precedence: LC_ALL wins over LANG, and unset, empty, "C" or "POSIX" values fall
    // through to the next.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
            std::string code;
            // Stops at the first non-letter, so "pt_BR" gives "pt".
            for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
                code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
            if (!code.empty()) return code;
        }
    }
    return "en";
}
} // namespace

std::string getLanguageCode() {
    return g_override.empty() ? detect() : g_override;
}
void setLanguageCode(const std::string& code) {
    g_override = code;
}

} // namespace tw::device
