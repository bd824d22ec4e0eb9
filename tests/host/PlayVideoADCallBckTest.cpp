// The rewarded-video watcher: it polls the host once per frame, calls back one frame after the
// first non-zero status, removes itself, and can be dismissed by message without a call back.

#include "host/PlayVideoADCallBck.h"
#include "common/Messages.h"
#include "support/HeadlessFixture.h"

#include "common/Messages.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "host/RecordingHost.h"

#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace {

// Receives the watcher's call back and notes the status it read.
class VideoListener : public tw::Ref {
public:
    static VideoListener* create() { return tw::createWith<VideoListener>(); }
    bool init() { return true; }
    // Both values are read from inside the call, so a test can see the watcher as it was at that
    // moment and not only after it has left the scene.
    void onVideoDone(PlayVideoADCallBck* watcher) {
        statuses.push_back(watcher->getPlayStatus());
        hadParent.push_back(watcher->getParent() != nullptr);
    }
    std::vector<int> statuses;
    std::vector<bool> hadParent;
};

} // namespace

class PlayVideoADCallBckTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        tw::setLogToStderr(false);
        recorder_ = std::make_unique<RecordingHost>();
        listener_ = VideoListener::create();
    }
    // The listener and the recorder go before the base fixture is taken down, and the log is
    // turned back on last, so the base teardown still runs quietly.
    void TearDown() override {
        listener_ = nullptr;
        recorder_.reset();
        HeadlessTest::TearDown();
        tw::setLogToStderr(true);
    }
    // Counts since the recorder was made or last cleared, so a test that starts several watchers
    // has to clear it between them.
    int polls() const { return recorder_->count("GetVideoADPlayStatus"); }

    // A started watcher in the running scene with the listener as its target.
    tw::RefPtr<PlayVideoADCallBck> startWatcher() {
        // The scene has to run first, because CreateIAPCallBack returns null without one. The
        // returned RefPtr keeps the watcher valid after it removes itself, which lets the tests go
        // on asking for its parent and status.
        scene();
        tw::RefPtr<PlayVideoADCallBck> w(PlayVideoADCallBck::CreateIAPCallBack());
        EXPECT_TRUE(w);
        if (!w) return w;
        w->setCallBack(listener_.get(), &VideoListener::onVideoDone);
        w->startPlayAD();
        return w;
    }

    std::unique_ptr<RecordingHost> recorder_;
    tw::RefPtr<VideoListener> listener_;
};

TEST_F(PlayVideoADCallBckTest, CreateNeedsARunningSceneAndJoinsIt) {
    ASSERT_EQ(tw::Director::instance()->getRunningScene(), nullptr);
    EXPECT_EQ(PlayVideoADCallBck::CreateIAPCallBack(), nullptr);

    tw::Scene* running = scene();
    PlayVideoADCallBck* w = PlayVideoADCallBck::CreateIAPCallBack();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getParent(), running);
    EXPECT_EQ(w->getPlayStatus(), 0);
    EXPECT_FALSE(w->hasCallBack());
    step(5);
    EXPECT_EQ(polls(), 0) << "no polling before startPlayAD";
}

TEST_F(PlayVideoADCallBckTest, CallsBackOneFrameAfterTheFirstNonZeroStatus) {
    for (int status : {1, 2, -1, 7}) {
        SCOPED_TRACE(status);
        // One recorder serves all four rounds. Without the reset to 0 the new watcher would read
        // the previous round's status on its first poll.
        recorder_->clear();
        recorder_->setVideoPlayStatus(0);
        listener_->statuses.clear();
        listener_->hadParent.clear();

        tw::RefPtr<PlayVideoADCallBck> w = startWatcher();
        ASSERT_TRUE(w);
        EXPECT_EQ(recorder_->count("PlayVideoAD"), 1);
        step(4);
        EXPECT_EQ(polls(), 4) << "one poll per frame";
        EXPECT_TRUE(listener_->statuses.empty());

        recorder_->setVideoPlayStatus(status);
        step();
        EXPECT_EQ(w->getPlayStatus(), status);
        EXPECT_TRUE(listener_->statuses.empty()) << "the call back waits for the next frame";
        step();
        EXPECT_EQ(listener_->statuses, std::vector<int>{status}) << "passed through uninterpreted";
        EXPECT_EQ(listener_->hadParent, std::vector<bool>{true}) << "called before it removes itself";
        EXPECT_EQ(w->getParent(), nullptr);
        // Four frames polled 0 and the fifth polled the status; the sixth made the call back
        // without polling again, so the total is 5.
        const int pollsAtEnd = polls();
        EXPECT_EQ(pollsAtEnd, 5);
        step(5);
        EXPECT_EQ(polls(), pollsAtEnd) << "no polling after the call back";
        EXPECT_EQ(listener_->statuses.size(), 1u);
    }
}

TEST_F(PlayVideoADCallBckTest, RemoveMessageDismissesWithoutCallBack) {
    tw::RefPtr<PlayVideoADCallBck> w = startWatcher();
    ASSERT_TRUE(w);
    step(2);
    recorder_->setVideoPlayStatus(1);
    step(); // status seen; the call back would come on the next frame
    // No frame is stepped between the post and the checks, so the dismissal has to happen within
    // the post itself.
    tw::MessageCenter::instance().post(msg::RemovePlayVideoADCallBck);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_FALSE(w->hasCallBack());
    const int pollsAtEnd = polls();
    step(5);
    EXPECT_TRUE(listener_->statuses.empty());
    EXPECT_EQ(polls(), pollsAtEnd);
    // The test still holds the watcher here, so a count of zero means it unsubscribes when
    // dismissed and not merely when destroyed.
    EXPECT_EQ(tw::MessageCenter::instance().subscriberCount(msg::RemovePlayVideoADCallBck), 0u);
}

TEST_F(PlayVideoADCallBckTest, RestartKeepsOnePollPerFrame) {
    tw::RefPtr<PlayVideoADCallBck> w = startWatcher();
    ASSERT_TRUE(w);
    // The second start asks the host to play again but must not add a second poll: three frames
    // give 3 polls, not 6.
    w->startPlayAD();
    EXPECT_EQ(recorder_->count("PlayVideoAD"), 2);
    step(3);
    EXPECT_EQ(polls(), 3);
}

TEST_F(PlayVideoADCallBckTest, TargetKeptAliveUntilTheCallBack) {
    tw::RefPtr<PlayVideoADCallBck> w = startWatcher();
    ASSERT_TRUE(w);
    VideoListener* raw = listener_.get();
    // The test takes a count of its own so that raw stays readable after listener_ lets go. Any
    // count above 1 is then held elsewhere, and the release at the end gives the test's own count
    // back.
    raw->retain();
    listener_ = nullptr; // the screen let go of it while the video plays
    EXPECT_GT(raw->getReferenceCount(), 1u) << "the watcher holds the target";
    recorder_->setVideoPlayStatus(3);
    // The first frame polls the 3 and the second makes the call back.
    step(2);
    EXPECT_EQ(raw->statuses, std::vector<int>{3});
    EXPECT_EQ(raw->getReferenceCount(), 1u) << "let go after the call back";
    raw->release();
}

TEST_F(PlayVideoADCallBckTest, HostWithoutStatusMethodNeverCallsBack) {
    recorder_.reset(); // no host methods at all
    scene();
    tw::RefPtr<PlayVideoADCallBck> w(PlayVideoADCallBck::CreateIAPCallBack());
    ASSERT_TRUE(w);
    w->setCallBack(listener_.get(), &VideoListener::onVideoDone);
    w->startPlayAD();
    step(10);
    // A missing host method reads as 0, the same as a video still playing, so the watcher stays in
    // the scene until the message removes it.
    EXPECT_EQ(w->getPlayStatus(), 0);
    EXPECT_TRUE(listener_->statuses.empty());
    EXPECT_NE(w->getParent(), nullptr);
    tw::MessageCenter::instance().post(msg::RemovePlayVideoADCallBck);
    EXPECT_EQ(w->getParent(), nullptr);
}
