// Bar progress display: which part of the picture each midpoint, change rate and percentage shows.

#include "UiTestSupport.h"
#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"

#include <cmath>
#include <limits>

using namespace tw;
using uitest::at;

namespace {

// 100 x 20 picture: red = 2 * column + 1 (so each column is recognisable), green = 10 * row from the top.
Image barPicture() {
    // Red runs from 1 to 199 and is odd, so no column of the picture can pass for the black
    // background. Green runs from 0 to 190, so both fit in a byte.
    Image img = uitest::blank(100, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(2 * x + 1), p[1] = static_cast<uint8_t>(10 * y), p[2] = 255,
            p[3] = 255;
        }
    return img;
}

// One bar setting and the part of the picture it must show. The y axis of shown points up, so a
// height of 0.5 from origin 0 is the lower half.
struct BarCase {
    const char* name;
    Point midpoint, rate;
    float percent;
    Rect shown; // in fractions
};
// GoogleTest finds this through the argument's namespace and prints the case name in failures
// instead of raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

// An axis with rate 0 stays at full length, while an axis with rate 1 is cut to the percentage,
// with the midpoint dividing what is hidden. For FromTheMiddle, 50 percent hides half the width,
// 0.25 on each side, so x runs from 0.25 to 0.75.
const BarCase kBars[] = {
    {"FromTheLeft", {0, 0.5f}, {1, 0}, 25, {0, 0, 0.25f, 1}},
    {"FromTheLeftFull", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
    {"FromTheLeftEmpty", {0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
    {"FromTheRight", {1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
    {"FromTheMiddle", {0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
    {"FromTheBottom", {0.5f, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},
    {"BothAxes", {0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},
};

class ProgressTimerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    // The ASSERT macros return without a value and so need a void function, which is why this
    // helper uses EXPECT and the tests check the pointer again.
    ProgressTimer* makeBar() {
        Texture2D* tex = Texture2D::createWithImage(barPicture(), false);
        EXPECT_NE(tex, nullptr);
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithTexture(tex));
        EXPECT_NE(t, nullptr);
        t->setType(ProgressTimerType::Bar);
        return t;
    }
};

class ProgressBars : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBars, DrawsTheSelectedPartOfThePicture) {
    const BarCase& c = GetParam();
    ProgressTimer* t = makeBar();
    ASSERT_NE(t, nullptr);
    t->setMidpoint(c.midpoint);
    t->setBarChangeRate(c.rate);
    t->setPercentage(c.percent);
    EXPECT_EQ(t->shownFraction(), c.shown);
    // Hiding part of the picture leaves the node's own size alone, so the anchor and the box
    // scanned below are the same for each case.
    EXPECT_EQ(t->getContentSize(), Size(100, 20));
    t->setPosition(320, 480); // anchor in the middle: covers x 270..369, y 470..489
    addToScene(t);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    screenshot();
    // Each pixel of the bar's box either shows its own picture pixel (not a stretched one) or nothing.
    int shown = 0, wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            Color4B p = at(frame, 270 + x, 470 + y);
            // The far edges are exclusive: FromTheLeft covers columns 0 to 24, and FromTheRight
            // covers 75 to 99.
            const bool inside = x >= c.shown.getMinX() * 100 && x < c.shown.getMaxX() * 100 &&
                                y >= c.shown.getMinY() * 20 && y < c.shown.getMaxY() * 20;
            if (inside) {
                ++shown;
                // Frame rows count from the bottom and picture rows from the top, hence 19 - y:
                // the lowest row, y = 0, must have green 190.
                wrong += p.r != 2 * x + 1 || p.g != 10 * (19 - y) || p.b != 255;
            } else {
                wrong += p.r != 0 || p.g != 0 || p.b != 0;
            }
        }
    EXPECT_EQ(wrong, 0);
    // The box has 100 * 20 = 2000 pixels, so BothAxes must show 0.5 * 0.5 * 2000 = 500. Rounding
    // absorbs float error in the product.
    EXPECT_EQ(shown, static_cast<int>(std::lround(c.shown.size.width * c.shown.size.height * 2000)));
}

INSTANTIATE_TEST_SUITE_P(Bars, ProgressBars, ::testing::ValuesIn(kBars),
                         [](const ::testing::TestParamInfo<BarCase>& i) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST_F(ProgressTimerTest, PercentageAndSettingsAreClipped) {
    ProgressTimer* t = makeBar();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPercentage(), 0.f);
    // Finite values clip to the nearer end of 0 to 100, but infinity gives 0, not 100, just as NaN
    // does.
    const std::pair<float, float> cases[] = {{42.5f, 42.5f},
                                             {150, 100},
                                             {-5, 0},
                                             {std::numeric_limits<float>::quiet_NaN(), 0},
                                             {std::numeric_limits<float>::infinity(), 0}};
    for (auto [in, out] : cases) {
        t->setPercentage(in);
        EXPECT_EQ(t->getPercentage(), out) << in;
    }
    // The two components are clipped separately, each to 0 to 1.
    t->setMidpoint(Point(-1, 2));
    EXPECT_EQ(t->getMidpoint(), Point(0, 1));
    t->setBarChangeRate(Point(3, -1));
    EXPECT_EQ(t->getBarChangeRate(), Point(1, 0));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, HudBarShrinksWithTheTimeLeft) {
    // As the level clock uses it: grows from the left edge, set from the fraction of time left.
    ProgressTimer* t = makeBar();
    ASSERT_NE(t, nullptr);
    t->setMidpoint(Point(0, 0));
    t->setBarChangeRate(Point(1, 0));
    t->setPercentage(100);
    t->setAnchorPoint(Point(0, 0));
    t->setPosition(10, 10);
    addToScene(t);
    for (int left : {60, 45, 30, 1}) {
        // With 45 of 60 left this is 75 percent, or 75 columns. With 1 left it is about 1.67,
        // which falls between whole columns, hence the tolerance of one below.
        t->setPercentage((left / 60.f) * 100);
        step();
        Image frame;
        ASSERT_TRUE(host().lastFrame(frame));
        int lit = 0;
        // Blue is 255 all over the picture, so it counts lit columns whatever their red and green.
        // Row 20 lies inside the bar, which covers y 10 to 29.
        for (int x = 0; x < 100; ++x) lit += at(frame, 10 + x, 20).b == 255;
        EXPECT_NEAR(lit, 100 * left / 60.0, 1.0) << left;
    }
}

TEST_F(ProgressTimerTest, ColourAndOpacityOfTimerAndSpriteMultiply) {
    ProgressTimer* t = makeBar();
    ASSERT_NE(t, nullptr);
    t->setPercentage(100);
    t->setAnchorPoint(Point(0, 0));
    // The tint sits on the timer and the opacity on its sprite, so the pixel is right only if both
    // take effect: red is multiplied by 0, and blue 255 at opacity 128 over black gives about 128.
    t->setColor(Color3B{0, 255, 255});
    t->getSprite()->setOpacity(128);
    addToScene(t);
    step();
    Image frame;
    ASSERT_TRUE(host().lastFrame(frame));
    Color4B p = at(frame, 50, 10);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.b, 128, 2);
    t->getSprite()->setFlipX(true); // mirrored picture: column 0 shows the last picture column
    // Opacity and tint go back to full so that red can again be read as an exact column number.
    t->getSprite()->setOpacity(255);
    t->setColor(Color3B{255, 255, 255});
    step();
    ASSERT_TRUE(host().lastFrame(frame));
    EXPECT_EQ(at(frame, 0, 10).r, 2 * 99 + 1);
    EXPECT_EQ(at(frame, 99, 10).r, 1);
}

} // namespace
