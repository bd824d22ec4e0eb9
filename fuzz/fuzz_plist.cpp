// The .plist sprite-sheet reader, with a real 4x4 page picture beside the sheet.
#include "FuzzSupport.h"

#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = [] {
        fuzz::quiet();
        fuzz::host();
        fuzz::putFile("sheet.png", fuzz::kPagePng, sizeof fuzz::kPagePng);
        fuzz::putFile("page.png", fuzz::kPagePng, sizeof fuzz::kPagePng);
        return true;
    }();
    (void)once;
    std::string path = fuzz::putFile("sheet.plist", data, size);
    tw::SpriteFrameCache::instance().addSpriteFramesWithFile(path);
    tw::SpriteFrameCache::instance().removeSpriteFrames();
    fuzz::drain();
    return 0;
}
