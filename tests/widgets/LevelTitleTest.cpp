#include "support/WidgetFixture.h"

#include "widgets/LevelTitle.h"

#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelAtlas.h"

#include <string>

using namespace tw;

namespace {

class LevelTitleTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        useGameResources();
    }
    void TearDown() override {
        device::setLanguageCode("en");
        WidgetTest::TearDown();
    }
};

// The word and the number are one group on the band: English "Level" then the number, centred as a
// whole; Chinese "第 … 关" with the number in its gap, three digits shrunk to fit it.
TEST_F(LevelTitleTest, WordAndNumberAreCentredAsOneGroupOnTheBand) {
    const Point band(260, 600);
    for (const char* lang : {"en", "zh"}) {
        for (int level : {4, 12, 126}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(level));
            device::setLanguageCode(lang);
            Node* parent = Node::create();
            LevelTitle::add(parent, level, band, 1, 2);
            LabelAtlas* number = nullptr;
            Sprite* word = nullptr;
            for (Node* n : parent->getChildren()) {
                if (auto* l = dynamic_cast<LabelAtlas*>(n)) number = l;
                if (auto* s = dynamic_cast<Sprite*>(n)) word = s;
            }
            ASSERT_NE(number, nullptr);
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(number->getString(), std::to_string(level));
            const Rect nb = number->getBoundingBox(), wb = word->getBoundingBox();
            EXPECT_FLOAT_EQ(nb.getMidY(), band.y);
            EXPECT_NEAR(wb.getMidY(), band.y, 3.f);
            if (std::string(lang) == "zh") {
                EXPECT_FLOAT_EQ(nb.getMidX(), band.x);
                EXPECT_FLOAT_EQ(wb.getMidX(), band.x);
                EXPECT_LE(nb.size.width, 80.f + 0.01f) << "the number fits between the two characters";
                EXPECT_GT(word->getZOrder(), number->getZOrder());
            } else {
                // The word's ink starts 35 px into its picture; the group from there to the last digit.
                EXPECT_LT(wb.getMaxX(), nb.getMinX());
                EXPECT_NEAR((wb.getMinX() + 35 + nb.getMaxX()) / 2, band.x, 0.5f);
            }
        }
    }
}

} // namespace
