/*
 * Packed data is a four-byte size followed by a zlib stream. Inflating reads the size first and
 * checks it against the cap before allocating, so a damaged header cannot ask for a huge buffer.
 * The vector form copies its input because the form that does the work takes ownership of its
 * buffer.
 */
#include "data/Uncompress.h"

#include "engine/base/Log.h"

#include <cstring>
#include <new>
#include <zlib.h>

std::unique_ptr<uint8_t[]> Uncompress::uncompressData(std::unique_ptr<uint8_t[]> data, std::size_t length,
                                                      std::size_t& outSize) {
    outSize = 0;
    // The header alone is four bytes; anything shorter cannot even state a size.
    if (!data || length < 4) return nullptr;
    // Lowest byte first: the bytes 0, 1, 0, 0 state a size of 256.
    const uint32_t size = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                          (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    if (size > kMaxInflatedSize) {
        tw::logLine("---*** compressed data states %u bytes, refused ***---", size);
        return nullptr;
    }
    // At least one byte is allocated, so that a stated size of 0 still gives a non-null result,
    // which callers can tell from a failure.
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
    if (!out) return nullptr;
    uLongf destLen = size;
    int rc = ::uncompress(out.get(), &destLen, data.get() + 4, static_cast<uLong>(length - 4));
    if (rc != Z_OK) {
        tw::logLine("---*** uncompress failed: zlib error %d ***---", rc);
        return nullptr;
    }
    outSize = size;
    return out;
}

bool Uncompress::uncompressData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    out.clear();
    if (in.empty()) return false;
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[in.size()]);
    if (!copy) return false;
    std::memcpy(copy.get(), in.data(), in.size());
    std::size_t size = 0;
    auto buf = uncompressData(std::move(copy), in.size(), size);
    if (!buf) return false;
    out.assign(buf.get(), buf.get() + size);
    return true;
}

std::vector<uint8_t> Uncompress::compressData(const uint8_t* data, std::size_t len) {
    uLongf bound = compressBound(static_cast<uLong>(len));
    std::vector<uint8_t> out(4 + bound);
    const uint32_t size = static_cast<uint32_t>(len);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(size >> (8 * i));
    static const uint8_t kEmpty = 0;
    // bound goes in as the room available and comes back as the length written, which the resize
    // below relies on. kEmpty gives zlib a valid address when there is no text.
    int rc = ::compress2(out.data() + 4, &bound, len ? data : &kEmpty, static_cast<uLong>(len),
                         Z_BEST_COMPRESSION);
    if (rc != Z_OK) return {};
    out.resize(4 + bound);
    return out;
}
