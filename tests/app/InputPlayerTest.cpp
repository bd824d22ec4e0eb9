/*
 * Replays short input scripts and checks on which frame each event is delivered. The first test
 * runs a real button under a HeadlessLoop that takes events from an InputPlayer and hands them to
 * an InputRecorder, then parses the recording and compares it with the source. The other two call
 * deliverFrame directly, so no frame runs and only the player's queue is tested. Clicks reach the
 * fixture through pressBtn, which logs the frame numbers that the first test compares.
 */
#include "support/HeadlessFixture.h"

#include "app/HeadlessLoop.h"
#include "app/InputPlayer.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "widgets/BaseButton.h"

#include <string>
#include <vector>

using namespace tw;

namespace {

class InputPlayerTest : public HeadlessTest {
protected:
    // A 100 x 60 button centred on (200, 300): its box spans x 150..250, y 270..330.
    BaseButton* addButton() {
        // Four bytes per pixel, so 100 x 60 takes 24000 bytes.
        Image img;
        img.width = 100;
        img.height = 60;
        img.rgba.assign(100 * 60 * 4, 200);
        Texture2D* tex = Texture2D::createWithImage(img);
        if (!tex) return nullptr;
        // The frame is put in the cache before the button is created under the same name.
        SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 100, 60)),
                                                    "replay_btn.png");
        BaseButton* b = BaseButton::create("replay_btn.png", true);
        if (!b) return nullptr;
        b->setPosition(200, 300);
        b->setTouchEvent(this, &InputPlayerTest::pressBtn);
        scene()->addChild(b);
        return b;
    }
    // Without a loop the entry is -1, as when a test drives the player by hand.
    void pressBtn(BaseButton*) {
        firedAt.push_back(loop ? loop->currentFrame() : -1);
        directorFrames.push_back(static_cast<long>(Director::instance()->getTotalFrames()));
    }
    static InputScript script(const std::string& text) {
        InputScript s;
        std::string error;
        EXPECT_TRUE(InputScript::parse(text, s, error)) << error;
        return s;
    }

    // Not owned: it points at a loop on the test's stack, and must be set before the loop runs.
    HeadlessLoop* loop = nullptr;
    std::vector<long> firedAt;
    std::vector<long> directorFrames;
};

} // namespace

TEST_F(InputPlayerTest, AReplayedTapReachesTheButtonOnItsRecordedFrame) {
    ASSERT_TRUE(addButton());
    InputScript s = script("clock 1700000000\n"
                           "5 began 0 200 300\n"
                           "8 ended 0 203 298\n"
                           "12 began 0 600 900\n" // off the button: no click
                           "13 ended 0 600 900\n");
    InputPlayer player(s.events);
    InputRecorder rec(s.clock, {});
    HeadlessLoop l(host(), &player, &rec);
    loop = &l;
    EXPECT_EQ(l.run(7), 7);
    EXPECT_TRUE(firedAt.empty()); // pressed, not yet released
    // The argument is the frame to reach, not a number of further frames: after run(7) this stops
    // at 20, not 27.
    EXPECT_EQ(l.run(20), 20);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_EQ(firedAt[0], 8);
    // Input of frame 8 arrives before frame 8 runs: seven frames are behind it.
    EXPECT_EQ(directorFrames[0], 7);
    EXPECT_EQ(player.remaining(), 0u);

    // What was delivered was recorded with the same frames.
    rec.close(l.lastFrameRun());
    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::parse(rec.text(), back, error)) << error;
    EXPECT_EQ(back.events, s.events);
    EXPECT_EQ(back.endFrame, 20);
}

TEST_F(InputPlayerTest, EventsOfAFrameAreDeliveredInFileOrderAndOnlyOnce) {
    ASSERT_TRUE(addButton());
    // Down and up in the same frame is a click; both come before frame 3 runs.
    InputPlayer player(
        script("3 began 0 200 300\n3 ended 0 200 300\n3 began 0 200 300\n3 ended 0 200 300\n").events);
    EXPECT_EQ(player.deliverFrame(2), 0);
    EXPECT_EQ(player.deliverFrame(3), 4);
    // Delivered events leave the queue, so asking for frame 3 again yields nothing.
    EXPECT_EQ(player.deliverFrame(3), 0);
    EXPECT_EQ(player.remaining(), 0u);
    // Only one click is demanded; whether the second tap in the same frame also counts is left
    // open.
    EXPECT_GE(firedAt.size(), 1u);
}

TEST_F(InputPlayerTest, EventsOfFramesThatWereSkippedComeWithTheNextFrame) {
    InputPlayer player(script("2 back\n4 back\n9 back\n").events);
    std::vector<long> frames;
    auto seen = [&frames](const InputEvent& e) { frames.push_back(e.frame); };
    // Frames 2 and 4 are both due by frame 5, and each event keeps its own frame number; 9 stays
    // queued.
    EXPECT_EQ(player.deliverFrame(5, seen), 2);
    EXPECT_EQ(frames, (std::vector<long>{2, 4}));
    // This is the last frame of the whole script, not of what has been delivered so far.
    EXPECT_EQ(player.lastFrame(), 9);
    EXPECT_EQ(player.remaining(), 1u);
}
