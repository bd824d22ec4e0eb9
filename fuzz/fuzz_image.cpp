// Pictures through the image codec (PNG and JPEG).
#include "FuzzSupport.h"

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static tw::SdlImageCodec* codec = (fuzz::quiet(), new tw::SdlImageCodec());
    tw::Image img;
    codec->decode(data, size, img);
    return 0;
}
