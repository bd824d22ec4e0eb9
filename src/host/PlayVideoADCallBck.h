#pragma once
// An invisible layer that watches a rewarded video played by the host application: after
// startPlayAD it asks the host for the play status once per frame and, one frame after the host
// first reports a non-zero status, calls its target back with itself and removes itself. The
// status value is passed through uninterpreted. "RemovePlayVideoADCallBckMsg" removes it without
// a call back.
//
// Who makes it: no screen of the game offers a rewarded video yet. A screen that does (say, time
// or an item for watching a video) calls CreateIAPCallBack, setCallBack with its own handler and
// startPlayAD, and gives the reward in that handler when the status says the video was watched.
//
// Lifetime: owned by the running scene (CreateIAPCallBack adds it). The target is retained from
// setCallBack until the call back has run or the watcher is dismissed, so a screen that goes away
// while the video plays is never called back dead. Main thread only.

#include "engine/base/Ref.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <type_traits>

class PlayVideoADCallBck : public tw::Layer {
public:
    /// If a scene is running: a new watcher added to it; otherwise nullptr.
    static PlayVideoADCallBck* CreateIAPCallBack();
    /// Two-phase construction (not added anywhere); nullptr if init fails.
    static PlayVideoADCallBck* create();
    /// Base layer init; the play status starts at 0.
    bool init() override;

    /// The member function of `target` called with this watcher once the host reports an outcome;
    /// `target` is retained until then. A null target or callback clears both.
    template <class T, class U> void setCallBack(T* target, void (U::*callback)(PlayVideoADCallBck*)) {
        static_assert(std::is_base_of_v<U, T>, "the callback must be a member of the target's class");
        static_assert(std::is_base_of_v<tw::Ref, T>, "the callback target must be a Ref");
        if (!target || !callback) {
            clearCallBack();
            return;
        }
        target_ = target;
        callback_ = [target, callback](PlayVideoADCallBck* w) { (static_cast<U*>(target)->*callback)(w); };
    }
    /// Forgets target and callback.
    void clearCallBack();
    bool hasCallBack() const { return target_ && callback_; }

    /// Asks the host to play the video ("PlayVideoAD"), then polls every frame (restarting a
    /// poll already running).
    void startPlayAD();
    /// The last status from "GetVideoADPlayStatus" (0 while the video plays).
    int getPlayStatus() const { return playStatus_; }

    /// The per-frame poll: calls back and removes the watcher once a non-zero status was seen on
    /// the previous frame, else stores the host's current status.
    void scheduleCheckADPlayStatus(float dt);
    /// Subscribes to "RemovePlayVideoADCallBckMsg".
    void onEnter() override;
    /// Unsubscribes.
    void onExit() override;
    /// Clears target and callback and removes the watcher from its parent without calling back.
    void waitRemovePlayVideoADCallBckMsg(tw::Ref* payload);

private:
    tw::RefPtr<tw::Ref> target_;
    std::function<void(PlayVideoADCallBck*)> callback_;
    int playStatus_ = 0;
    tw::Subscription sub_; // held while on the stage
};
