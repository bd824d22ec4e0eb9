#pragma once
// The frames of a headless run: before each frame the replayed input of that frame is delivered
// (and recorded), then the host steps one frame (clock + 1/60 s, one main loop), then the pictures
// of that frame are saved. Stops early when the director is ending (the exit method was called);
// the frame during whose input that happened does not run, as in a window.
//
// Lifetime: keeps references to the host, the player and the recorder, which must outlive it.

#include "FrameShots.h"

namespace tw {
class HeadlessHost;
}
class AutoPlayer;
class InputPlayer;
class InputRecorder;

class HeadlessLoop {
public:
    /// `player` and `recorder` may be null (no replay, no recording).
    HeadlessLoop(tw::HeadlessHost& host, InputPlayer* player, InputRecorder* recorder, FrameShots shots = {});

    /// A bot whose touches follow the replayed input of each frame (may be null).
    void setAutoPlayer(AutoPlayer* bot) { bot_ = bot; }
    /// Runs frames 1..`total` (counting on from earlier calls); returns the last frame that ran.
    long run(long total);
    /// The frame being prepared or run (0 before the first); input handlers see its number.
    long currentFrame() const { return current_; }
    /// The last frame that ran; 0 before the first.
    long lastFrameRun() const { return ran_; }
    /// False once a picture could not be saved.
    bool shotsOk() const { return shotsOk_; }
    /// The pictures of chosen frames and which of them were written.
    const FrameShots& shots() const { return shots_; }
    /// Logs the pictures and replay events the run never reached; false when a picture is missing.
    bool reportUnreached() const;

private:
    tw::HeadlessHost& host_;
    InputPlayer* player_;
    InputRecorder* recorder_;
    AutoPlayer* bot_ = nullptr;
    FrameShots shots_;
    long current_ = 0;
    long ran_ = 0;
    bool shotsOk_ = true;
};
