// Language suffixes follow the device language on every call.

#include "data/Localization.h"
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

namespace {
// The language code is shared by the whole program. Resetting it in a destructor keeps one test's
// language out of the next, even when a test leaves early.
struct LanguageGuard {
    ~LanguageGuard() { tw::device::setLanguageCode(""); }
};
} // namespace

// "zh" counts in either letter case, alone or followed by "_" or "-". A longer word such as "zhx"
// doesn't, so comparing only the first two letters would fail here.
TEST(Localization, SuffixFollowsTheDeviceLanguage) {
    LanguageGuard guard;
    struct Case {
        const char* code;
        int type;
    } cases[] = {{"fr", 0},    {"en", 0},      {"zh", 1}, {"ZH", 1},
                 {"zh_CN", 1}, {"zh-Hant", 1}, {"ja", 0}, {"zhx", 0}};
    for (const Case& c : cases) {
        tw::device::setLanguageCode(c.code);
        EXPECT_EQ(Localization::getType(), c.type) << c.code;
        const char* suffix = c.type ? "CH" : "EN";
        EXPECT_EQ(Localization::imgNation("completed", "png"), std::string("completed") + suffix + ".png")
            << c.code;
        EXPECT_EQ(Localization::getNation("text4"), std::string("text4") + suffix) << c.code;
    }
}

TEST(Localization, NothingIsCached) {
    LanguageGuard guard;
    tw::device::setLanguageCode("zh");
    EXPECT_EQ(Localization::getNation("text1"), "text1CH");
    // Switched without any reset in between, so a suffix remembered from the first call would
    // show.
    tw::device::setLanguageCode("fr");
    EXPECT_EQ(Localization::getNation("text1"), "text1EN");
    EXPECT_EQ(Localization::imgNation("taptostart", "png"), "taptostartEN.png");
}
