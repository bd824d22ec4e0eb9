#pragma once
// Shared fixture of the editor widget tests: the widget fixture with the packaged pictures readable.

#include "support/WidgetFixture.h"

#include "data/Data.h"

class EditorWidgetTest : public WidgetTest {
protected:
    explicit EditorWidgetTest(int pixelWidth = 640, int pixelHeight = 960)
        : WidgetTest(pixelWidth, pixelHeight) {}
    void SetUp() override {
        WidgetTest::SetUp();
        Data::installDescrambler();
    }
};
