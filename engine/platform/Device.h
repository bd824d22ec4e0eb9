#pragma once
// Facts about the device the game runs on.

#include <string>

namespace tw::device {

/// The device's language as a lower-case ISO 639-1 code ("en", "zh", ...); the host may override it.
std::string getLanguageCode();
/// Overrides the detected language (the desktop host's --lang flag, tests). Empty: detect again.
void setLanguageCode(const std::string& code);

} // namespace tw::device
