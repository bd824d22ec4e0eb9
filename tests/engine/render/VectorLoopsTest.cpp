// The drawing loops' SSE2 (x86-64) or NEON (arm64) steps give the bytes of their word-at-a-time
// arithmetic, over every kind of copy and fill.

#include "VectorScene.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(VectorLoopsTest, GiveTheSamePixelsAsTheScalarLoops) {
#if defined(__SSE2__) || defined(__ARM_NEON)
    const std::vector<uint8_t> vec = test::VectorScene::draw<SoftRaster>();
    const std::vector<uint8_t> scalar = test::drawVectorSceneScalar();
    ASSERT_EQ(vec.size(), scalar.size());
    int differ = 0;
    for (std::size_t i = 0; i < vec.size(); ++i)
        if (vec[i] != scalar[i] && differ++ < 8)
            ADD_FAILURE() << "pixel " << i / 4 % test::VectorScene::kW << "," << i / 4 / test::VectorScene::kW
                          << " channel " << i % 4 << ": " << int(vec[i]) << " vs " << int(scalar[i]);
    EXPECT_EQ(differ, 0);
    // The scene covers the target: most bytes changed from the background.
    const std::vector<uint8_t> before =
        test::VectorScene::noise(test::VectorScene::kW, test::VectorScene::kH, 7);
    int changed = 0;
    for (std::size_t i = 0; i < vec.size(); ++i) changed += vec[i] != before[i];
    EXPECT_GT(changed, static_cast<int>(vec.size() / 2));
#else
    GTEST_SKIP() << "this CPU's build has no vector drawing loops";
#endif
}
