// The data-file descrambler and the decompressor of game.json.
#include "FuzzSupport.h"

#include "data/CEncrpyDecrpyMgr.h"
#include "data/Uncompress.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool once = (fuzz::quiet(), true);
    (void)once;
    // A copy, because both calls below change the bytes in place and the input is needed again for
    // the comparison.
    std::vector<uint8_t> bytes(data, data + size);
    CEncrpyDecrpyMgr::DecrpyData(bytes.data(), bytes.size());
    CEncrpyDecrpyMgr::EncrpyData(bytes.data(), bytes.size());
    if (bytes != std::vector<uint8_t>(data, data + size)) std::abort(); // scrambling undoes descrambling
    std::vector<uint8_t> out;
    // By now bytes equals the input again, so the decompressor gets the raw case, not its
    // descrambled form.
    Uncompress::uncompressData(bytes, out);
    return 0;
}
