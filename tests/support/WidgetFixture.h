#pragma once
// The fixture of the tests that put widgets, layers and dialogs on the stage: a headless host (see
// HeadlessTest), the log captured, the message spy started, and on request the game's packaged
// resources. Helpers make tiny pictures at run time (as sprite frames in the frame cache and as PNG
// files in the test's writable directory) and buttons that report to a click target.

#include "support/HeadlessFixture.h"
#include "support/MessageSpy.h"

#include "widgets/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

/// Records the IDs of the buttons that fired; `onPress` runs inside the callback.
struct ClickTarget {
    std::vector<int> ids;
    std::function<void(BaseButton*)> onPress;
    void pressBtn(BaseButton* b) {
        ids.push_back(b->getID());
        if (onPress) onPress(b);
    }
};

class WidgetTest : public HeadlessTest {
protected:
    using HeadlessTest::HeadlessTest;

    /// Captures the log (nothing on stderr) and starts the spy.
    void SetUp() override;
    /// Stops the spy, tears the host down, starts GlobalData over when the game's resources were in
    /// use, and gives the log back to stderr.
    void TearDown() override;

    /// The game's packaged resources: the descrambler, the three sprite sheets, and GlobalData
    /// started over (and again in TearDown).
    void useGameResources();

    /// The board's background picture ("bg.jpg", with the game's resources) stretched over the
    /// visible area of the running scene, behind everything; null when it cannot be read.
    tw::Node* addBoardBackground();

    /// A w x h picture of one colour.
    static tw::Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b);
    /// Puts a w x h frame of its own texture into the frame cache under `name`.
    static tw::SpriteFrame* addFrame(const std::string& name, int w, int h, uint8_t shade = 200);
    /// Writes a w x h PNG into the writable directory; returns its absolute path ("" on failure).
    std::string writePng(const std::string& name, int w, int h, uint8_t shade = 200);

    /// A button of the given images added to `parent` (the scene when null) at `pos`, calling `target`.
    BaseButton* addButton(BaseButton* b, tw::Point pos, tw::Node* parent = nullptr, int id = 1);

    tw::TouchDispatcher* td() { return tw::Director::instance()->getTouchDispatcher(); }
    void down(tw::Point p) { host().touchBegan(p); }
    void up(tw::Point p) { host().touchEnded(p); }
    /// Down and up at once (no frame between).
    void click(tw::Point p) { host().tap(p, 0); }

    /// Whether a captured log line holds `part`.
    bool logged(const std::string& part) const;

    MessageSpy spy;
    ClickTarget target;
    std::vector<std::string> log;

private:
    bool gameResources_ = false;
};
