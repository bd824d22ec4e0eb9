#pragma once
// The compressed file form of game.json: a 4-byte little-endian size of the inflated text,
// then a zlib stream (the format of zlib's compress) holding the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Uncompress {
public:
    /// Largest inflated size accepted; a bigger stated size is refused (bad or hostile input).
    static constexpr std::size_t kMaxInflatedSize = 64u << 20;

    /// Inflates `data` (`length` bytes; ownership taken, always freed) into a new zero-filled
    /// buffer of exactly the stated size, stored in `outSize`. Nothing (and outSize 0) when the
    /// input is shorter than its header, the stated size is over the cap, memory runs out or zlib
    /// reports an error (corrupt stream, stated size too small).
    static std::unique_ptr<uint8_t[]> uncompressData(std::unique_ptr<uint8_t[]> data, std::size_t length,
                                                     std::size_t& outSize);
    /// Convenience over a byte vector: false (and `out` empty) on any failure above.
    static bool uncompressData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

    /// The inverse: header plus zlib stream of `len` bytes (used by the packer and tests).
    static std::vector<uint8_t> compressData(const uint8_t* data, std::size_t len);
    static std::vector<uint8_t> compressData(const std::string& text) {
        return compressData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};
