#pragma once
// The byte scrambler that protects packaged pictures, config.json and the save file on disk.
//
// Scramble: b[i] = E[(b[i] + k(i)) mod 256]; descramble: b[i] = (D[b[i]] - k(i)) mod 256, with
// the position offset k(i) = (i mod 255) + 1. E is a fixed permutation of 0..255, D its inverse.

#include <cstddef>
#include <cstdint>

class CEncrpyDecrpyMgr {
public:
    /// Scrambles `len` bytes of `buf` in place; returns `buf`. A null buffer is left alone.
    static uint8_t* EncrpyData(uint8_t* buf, std::size_t len);
    /// Undoes EncrpyData in place; returns `buf`. A null buffer is left alone.
    static uint8_t* DecrpyData(uint8_t* buf, std::size_t len);

    /// The encode table E (256 entries, read-only data).
    static const uint8_t* encodeTable();
    /// The decode table D (256 entries), D[E[x]] == x.
    static const uint8_t* decodeTable();
    /// Seed with which CEncrpyArrayMgr::makeTables reproduces the shipped pair.
    static constexpr long kTableSeed = 0x54574B;

    /// Position offset of the byte at index i: 1..255, repeating every 255 bytes.
    static constexpr uint8_t offsetAt(std::size_t i) { return static_cast<uint8_t>(i % 255 + 1); }
};
