#pragma once
// An invisible layer that exists only to receive the device's back key and pass it to the host.

#include "engine/scene/Layer.h"

class ExitGameLayer : public tw::Layer {
public:
    static ExitGameLayer* create();
    /// Initialises the layer with back-key handling on.
    bool init() override;
    /// Calls the host's "GoogleExitGame"; the game itself changes nothing.
    void keyBackClicked() override;
};
