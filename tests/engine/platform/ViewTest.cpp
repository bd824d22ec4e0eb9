#include "engine/platform/View.h"

#include <gtest/gtest.h>

using namespace tw;

// The insets a page or a phone reports (window pixels) narrow the visible area in design points,
// on a tall phone (the design area centred, visible origin below 0) and on a wide window.
TEST(ViewTest, SafeAreaInsetsNarrowTheVisibleAreaInDesignPoints) {
    View v;
    v.setFrameSize(1170, 2532); // 390x844 at ratio 3: 640 points fill the width
    v.setDesignResolutionSize(640, 960, ResolutionPolicy::Expand);
    const float s = v.scaleX();
    EXPECT_EQ(v.safeVisibleRect(), v.visibleRect()); // nothing covers by default
    v.setSafeAreaInsets(141, 0, 102, 0);
    Rect safe = v.safeVisibleRect();
    EXPECT_FLOAT_EQ(safe.origin.y, v.visibleOrigin().y + 102 / s);
    EXPECT_FLOAT_EQ(safe.size.height, v.visibleSize().height - 243 / s);
    EXPECT_FLOAT_EQ(safe.size.width, 640);

    v.setFrameSize(2532, 1170); // the same phone turned: the height fills
    v.setSafeAreaInsets(0, 141, 63, 141);
    safe = v.safeVisibleRect();
    EXPECT_FLOAT_EQ(safe.origin.x, 141 / v.scaleX());
    EXPECT_FLOAT_EQ(safe.size.width, v.visibleSize().width - 282 / v.scaleX());
    EXPECT_FLOAT_EQ(safe.origin.y, 63 / v.scaleY());
}
