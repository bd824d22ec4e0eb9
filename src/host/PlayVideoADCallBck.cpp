/*
 * Waits for the outcome of a host video by polling, with playStatus_ carrying the result from one
 * tick to the next. Statuses of 0, 0, 2 store the 2 on the third tick and call back on the fourth.
 * Both ways out, outcome and dismissal, stop the poll, clear the target and remove the layer.
 */
#include "host/PlayVideoADCallBck.h"

#include "common/Messages.h"
#include "host/HostBridge.h"

#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Scene.h"

PlayVideoADCallBck* PlayVideoADCallBck::CreateIAPCallBack() {
    tw::Scene* scene = tw::Director::instance()->getRunningScene();
    if (!scene) return nullptr;
    PlayVideoADCallBck* watcher = create();
    if (watcher) scene->addChild(watcher);
    return watcher;
}

PlayVideoADCallBck* PlayVideoADCallBck::create() {
    return tw::createWith<PlayVideoADCallBck>();
}

bool PlayVideoADCallBck::init() {
    if (!tw::Layer::init()) return false;
    playStatus_ = 0;
    return true;
}

void PlayVideoADCallBck::clearCallBack() {
    callback_ = nullptr;
    target_ = nullptr;
}

void PlayVideoADCallBck::startPlayAD() {
    HostBridge::playVideoAD();
    // Removing the poll first means a second start does not depend on how schedule treats one
    // already running.
    unschedule(&PlayVideoADCallBck::scheduleCheckADPlayStatus);
    schedule(&PlayVideoADCallBck::scheduleCheckADPlayStatus);
}

void PlayVideoADCallBck::scheduleCheckADPlayStatus(float /*dt*/) {
    if (playStatus_ != 0) {
        // Keep this watcher and the target alive through the call back and the removal.
        tw::RefPtr<tw::Ref> self(this);
        unschedule(&PlayVideoADCallBck::scheduleCheckADPlayStatus);
        // Moved to locals so the members are empty before the handler runs. The callback holds
        // only a raw pointer, and the local target reference keeps that object alive.
        auto callback = std::move(callback_);
        tw::RefPtr<tw::Ref> target = std::move(target_);
        clearCallBack();
        if (target && callback) callback(this);
        // The handler may have removed the watcher already.
        if (getParent()) removeFromParent();
        return;
    }
    playStatus_ = HostBridge::getVideoADPlayStatus(); // 0 when the host lacks the method
}

void PlayVideoADCallBck::onEnter() {
    sub_ = tw::MessageCenter::instance().subscribe(this, &PlayVideoADCallBck::waitRemovePlayVideoADCallBckMsg,
                                                   msg::RemovePlayVideoADCallBck);
    tw::Layer::onEnter();
}

void PlayVideoADCallBck::onExit() {
    sub_.reset();
    tw::Layer::onExit();
}

void PlayVideoADCallBck::waitRemovePlayVideoADCallBckMsg(tw::Ref* /*payload*/) {
    // Removal can drop the last reference to the watcher while this method is still running.
    tw::RefPtr<tw::Ref> self(this);
    clearCallBack();
    unschedule(&PlayVideoADCallBck::scheduleCheckADPlayStatus);
    if (getParent()) removeFromParent();
}
