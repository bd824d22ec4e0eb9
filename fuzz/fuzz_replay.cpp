// The replay reader (--replay files), and the written form of what it read.
#include "FuzzSupport.h"

#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    InputScript s;
    std::string error;
    if (InputScript::parse(text, s, error)) {
        // What a recording writes reads back the same.
        InputScript back;
        if (!InputScript::parse(s.toText(), back, error) || back.events != s.events || back.flags != s.flags)
            std::abort();
    }
    return 0;
}
