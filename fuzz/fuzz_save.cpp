// The save file: its bytes on disk, read by a fresh GlobalData as the game's start does (the
// scrambled form, repairs, keeping a damaged one aside), then one save cycle.
#include "FuzzSupport.h"

#include "data/GlobalData.h"
#include "data/JsonRead.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = [] {
        fuzz::quiet();
        tw::FileUtils::instance().setResourceRoot(fuzz::scratch() + "res");
        tw::FileUtils::instance().setWritablePath(fuzz::scratch() + "save");
        return true;
    }();
    (void)once;
    std::error_code ec;
    std::filesystem::remove_all(fuzz::scratch() + "save", ec);
    std::filesystem::create_directories(fuzz::scratch() + "save", ec);
    fuzz::putFile(std::string("save/") + GlobalData::kSaveFileName, data, size);
    GlobalData* gd = GlobalData::instance();
    Json::Value v = gd->getDataJsonValue();
    // As the game changes a save: through the helper that makes a missing or mistyped member an object.
    JsonRead::ensureObject(v, "items")["coin"] = 1;
    gd->saveDataValue(v);
    GlobalData::Clean();
    fuzz::drain();
    return 0;
}
