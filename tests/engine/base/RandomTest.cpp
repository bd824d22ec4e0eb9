#include "engine/base/Random.h"

#include <gtest/gtest.h>

// The 48-bit generator must deal identically everywhere: pin the first draws of a seed.
TEST(Random, SameSeedSameSequenceWithinThirtyOneBits) {
    tw::random::seed(12345);
    long a[4];
    for (long& v : a) v = tw::random::next31();
    tw::random::seed(12345);
    for (long v : a) EXPECT_EQ(tw::random::next31(), v);
    for (long v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1L << 31);
    }
    // drand48 family, seed 0: state 0x330E, first draw (a*x + c) >> 17.
    tw::random::seed(0);
    uint64_t x = (0x5DEECE66DULL * 0x330EULL + 0xB) & ((1ULL << 48) - 1);
    EXPECT_EQ(tw::random::next31(), static_cast<long>(x >> 17));
}
