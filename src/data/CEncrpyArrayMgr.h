#pragma once
// Development aid that makes a new scrambler table pair; the game never calls it.

#include <cstdint>

class CEncrpyArrayMgr {
public:
    /// Seeds the process's 48-bit generator with the current time, draws a new pair and writes
    /// both arrays to the log as "a[256] = {" and "b[256] = {" text, sixteen values a line.
    static void GenerateArray();
    /// Draws the pair for `seed` (reseeds the process's 48-bit generator): `a` is a random
    /// permutation of 0..255 (the encode table), `b` its inverse (the decode table).
    static void makeTables(long seed, uint8_t a[256], uint8_t b[256]);
};
