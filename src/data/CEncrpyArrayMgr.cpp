/*
 * Draws a random byte permutation together with its inverse and can print both as array text; the
 * seed alone decides the tables, because the generator is reseeded before the first draw.
 */
#include "data/CEncrpyArrayMgr.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

namespace {
void drawTables(uint8_t a[256], uint8_t b[256]) {
    uint8_t pool[256];
    for (int i = 0; i < 256; ++i) pool[i] = static_cast<uint8_t>(i);
    for (int k = 0; k < 256; ++k) {
        int r = static_cast<int>(tw::random::next31() % (256 - k));
        a[k] = pool[r];
        b[pool[r]] = static_cast<uint8_t>(k);
        // Moves the used value out of the range the next draw can reach: at k = 0 a draw of 5
        // swaps pool[5] with pool[255], and k = 1 draws from 0..254.
        std::swap(pool[r], pool[255 - k]);
    }
}

void logArray(const char* name, const uint8_t v[256]) {
    tw::logLine("%s[256] = {", name);
    for (int row = 0; row < 16; ++row) {
        std::string line;
        for (int col = 0; col < 16; ++col) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X,", v[row * 16 + col]);
            if (col) line += ' ';
            line += buf;
        }
        tw::logLine("%s", line.c_str());
    }
    tw::logLine("};");
}
} // namespace

void CEncrpyArrayMgr::makeTables(long seed, uint8_t a[256], uint8_t b[256]) {
    tw::random::seed(seed);
    drawTables(a, b);
}

void CEncrpyArrayMgr::GenerateArray() {
    uint8_t a[256], b[256];
    makeTables(static_cast<long>(std::time(nullptr)), a, b);
    logArray("a", a);
    logArray("b", b);
}
