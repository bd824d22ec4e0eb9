// config.json: the install check and the readers of prices, map positions, rewards and guide cells.
#include "FuzzSupport.h"

#include "data/Data.h"
#include "data/InstallCheck.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"
#include "data/PointStrExt.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"

// The JSON goes through the readers in the order check, conversion to a dictionary, then lookups
// by key path. The results are dropped, since only the reading itself is exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = (fuzz::quiet(), true);
    (void)once;
    Json::Value v;
    // The parse result is not tested, so the steps below also run on whatever v holds after a
    // failed parse.
    Data::parseJsonText(reinterpret_cast<const char*>(data), size, v);
    InstallCheck::problem(Json::Value(), v);
    tw::Dictionary* config = tw::Dictionary::create();
    JsonDic::parseJsonToDic(config, v);
    for (const char* item : {"bomb", "find", "refresh", "time"}) JsonRead::intAt(config, {"items", item}, -1);
    for (const char* day : {"1", "2", "3", "4", "5", "6", "7"})
        JsonRead::intAt(config, {"reward", day, "coins"});
    for (const char* page : {"0", "1"})
        if (tw::Dictionary* pos = JsonRead::dicAt(config, {"position", page}))
            for (const auto& e : pos->entries())
                if (auto* s = dynamic_cast<tw::BoxedString*>(e.value))
                    PointStrExt::stringToPosition(s->getValue());
    if (tw::Dictionary* guide = JsonRead::dicOf(config, "nsGuide"))
        for (const auto& e : guide->entries())
            if (auto* arr = dynamic_cast<tw::ObjectArray*>(e.value))
                for (tw::Ref* r : *arr)
                    if (auto* s = dynamic_cast<tw::BoxedString*>(r)) {
                        int col = 0, row = 0;
                        PointStrExt::stringToCell(s->getValue(), col, row);
                    }
    // Comes last because config and the values reached through it are used up to here and are not
    // released by hand.
    fuzz::drain();
    return 0;
}
