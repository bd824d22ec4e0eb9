// The time service's answer and the daily-bonus day rule fed with it.
#include "FuzzSupport.h"

#include "menus/DailyBonusLayer.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = (fuzz::quiet(), true);
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    const int64_t now = DailyBonusLayer::parseServerTime(text);
    // The saved state comes from the save file: any last time and any day index.
    int64_t last = 0;
    int index = 0;
    if (size >= 12) {
        std::memcpy(&last, data, 8);
        std::memcpy(&index, data + 8, 4);
    }
    for (int64_t t : {now, last, int64_t(1700000000)}) DailyBonusLayer::computeDay(last, index, t);
    return 0;
}
