#pragma once
// The countdown before a level's clock starts: a light dimming with the word "ready" and then the
// word "go", each growing from half size and fading out in 0.6 s, with a sound for each. When "go"
// has faded the layer removes itself and posts "GameStatusMsg" 0, which starts the level clock.
// While it is up it is a modal dialog: it swallows every touch, so neither tiles nor HUD react.
//
// Lifetime: made by the board with create() and added last, over everything else on the board;
// it removes itself at the end. A shifting level's first play is made with createWithHint: a line
// saying where the tiles slide stands on the dimmed board for kHintSeconds before "ready". If the board goes
// away first, the countdown goes with it and nothing is posted.

#include "widgets/BaseDialogLayer.h"

#include <string>

namespace tw {
class Node;
class Sprite;
} // namespace tw

class ReadyGoLayer : public BaseDialogLayer {
public:
    /// Seconds each word grows and fades.
    static constexpr float kWordSeconds = 0.6f;
    /// Opacity (of 255) of the dimming colour (10, 10, 10).
    static constexpr int kDimOpacity = 110;

    /// Seconds the hint line stands before the countdown.
    static constexpr float kHintSeconds = 2.0f;

    /// Two-phase construction; nullptr if init fails.
    static ReadyGoLayer* create();
    /// The same, with `hint` shown before the countdown.
    static ReadyGoLayer* createWithHint(const std::string& hint);
    /// "Tiles slide down after each pair" and its kin for shift 1..6 (BoardShift), in Chinese when
    /// `chinese`; empty for any other value.
    static std::string shiftHint(int shift, bool chinese);
    /// Dialog base init (failure returns false), then dims the screen, shows "ready" and plays
    /// its sound. The countdown runs once the layer is on the stage.
    bool init() override;
    /// Dims the screen and shows `hint`; the countdown follows after kHintSeconds.
    bool initWithHint(const std::string& hint);
    /// Shows "ready" and plays its sound.
    void startCountdown(tw::Node* node);

    /// End of the "ready" word: removes it, shows "go" and plays its sound.
    void ready(tw::Node* node);
    /// End of the "go" word: removes the layer from its parent, then posts "GameStatusMsg" 0.
    void go(tw::Node* node);

private:
    /// Adds `file` at the screen centre at half size, growing and fading, then calling `done`.
    void showWord(const std::string& file, void (ReadyGoLayer::*done)(tw::Node*));
};
