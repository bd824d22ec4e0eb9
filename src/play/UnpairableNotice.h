#pragma once
// What a board that can never pair shows before its level ends lost: one line in the middle of the
// board ("No pair can ever form" in the device's language) for a moment, then the loss is posted
// to the HUD (GameStatusMsg 4), which ends the level with its results as a time-out does.

#include "engine/scene/Node.h"

class UnpairableNotice : public tw::Node {
public:
    /// How long the line shows before the level ends.
    static constexpr float kSeconds = 1.5f;
    static UnpairableNotice* create() { return tw::createWith<UnpairableNotice>(); }
    bool init() override;

private:
    void endLevel(float dt);
};
