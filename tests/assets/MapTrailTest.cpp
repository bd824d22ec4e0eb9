// The map's pages stack into one column: the first page, then the later pages' overlay again and
// again, then the closing page. Where two meet, the trail must run on without a step or a split
// dot: the lower page's top row and the upper page's bottom row, side by side in the column, show
// the same colours.

#include "RawPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Colour times coverage, as it lands on the page background, and the coverage.
int channel(const uint8_t* p, int k) {
    return k < 3 ? p[k] * p[3] / 255 : p[3];
}
// How far pixel `a` lies outside the colours between pixels `b` and `c` (an edge that one row
// covers in part lies between its neighbours in the next).
int outside(const uint8_t* a, const uint8_t* b, const uint8_t* c) {
    int d = 0;
    for (int k = 0; k < 4; ++k) {
        const int v = channel(a, k), lo = std::min(channel(b, k), channel(c, k)),
                  hi = std::max(channel(b, k), channel(c, k));
        d = std::max({d, lo - v, v - hi});
    }
    return d;
}

TEST(MapTrail, PagesMeetWithoutAStep) {
    const struct {
        const char *lower, *upper;
    } seams[] = {
        {"front_0.png", "front_1.png"}, {"front_1.png", "front_1.png"}, {"front_1.png", "front_end.png"}};
    for (const auto& s : seams) {
        tw::Image lower, upper;
        ASSERT_TRUE(rawpicture::load(rawpicture::folder() / s.lower, lower)) << s.lower;
        ASSERT_TRUE(rawpicture::load(rawpicture::folder() / s.upper, upper)) << s.upper;
        ASSERT_EQ(lower.width, upper.width);
        // The trail crosses the edge aslant, so one row on its edges lies a few pixels beside the
        // next; a step or a split dot moves them further.
        constexpr int kSlant = 3;
        const int bottom = upper.height - 1;
        int worst = 0, at = 0;
        for (int x = kSlant; x + kSlant + 1 < lower.width; ++x) {
            int best = 255;
            for (int dx = -kSlant; dx <= kSlant; ++dx)
                best = std::min(best, outside(lower.pixel(x, 0), upper.pixel(x + dx, bottom),
                                              upper.pixel(x + dx + 1, bottom)));
            if (best > worst) {
                worst = best;
                at = x;
            }
        }
        EXPECT_LE(worst, 24) << s.upper << " over " << s.lower << ": the rows part at x " << at << " by "
                             << worst;
    }
}

} // namespace
