/*
 * Feeds replayed and bot input into frames, with both sources echoing their events to one
 * recorder. current_ is one ahead of ran_ until the step is done, so input that ends the director
 * leaves ran_ at the frame before, and the reports and a later run call build on ran_.
 */
#include "HeadlessLoop.h"

#include "AutoPlayer.h"
#include "InputPlayer.h"
#include "InputRecorder.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <utility>

HeadlessLoop::HeadlessLoop(tw::HeadlessHost& host, InputPlayer* player, InputRecorder* recorder,
                           FrameShots shots)
    : host_(host), player_(player), recorder_(recorder), shots_(std::move(shots)) {}

long HeadlessLoop::run(long total) {
    tw::Director* director = tw::Director::instance();
    // total is not a count of further frames: run(10) and then run(15) adds frames 11 to 15.
    while (ran_ < total && !director->isEnding()) {
        current_ = ran_ + 1;
        if (recorder_) recorder_->setFrame(current_);
        if (player_)
            player_->deliverFrame(current_, [this](const InputEvent& e) {
                if (recorder_) recorder_->record(e);
            });
        // The replay may just have ended the run, and then the bot must not act.
        if (bot_ && !director->isEnding())
            bot_->deliverFrame(current_, [this](const InputEvent& e) {
                if (recorder_) recorder_->record(e);
            });
        if (director->isEnding()) break;
        host_.step();
        ran_ = current_;
        if (!shots_.take(ran_, [this](const std::string& path) { return host_.saveScreenshot(path); }))
            shotsOk_ = false;
    }
    return ran_;
}

bool HeadlessLoop::reportUnreached() const {
    if (player_ && player_->remaining() > 0)
        tw::tellLine("tarnwick: the run stopped after frame %ld with %zu replay events left", ran_,
                     player_->remaining());
    return shots_.reportMissed(ran_);
}
