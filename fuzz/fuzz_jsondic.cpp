// The JSON reader and the JSON-to-dictionary bridge.
#include "FuzzSupport.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "engine/base/Dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = (fuzz::quiet(), true);
    (void)once;
    Json::Value v;
    // Only accepted text goes further; styledText takes the JSON value itself, not the dictionary
    // built from it.
    if (Data::parseJsonText(reinterpret_cast<const char*>(data), size, v)) {
        tw::Dictionary* d = tw::Dictionary::create();
        JsonDic::parseJsonToDic(d, v);
        Data::styledText(v);
    }
    // Outside the branch, so rejected input drains the pool too.
    fuzz::drain();
    return 0;
}
