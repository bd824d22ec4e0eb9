#pragma once
// What the player sees instead of the title screen when the game's own packaged files are broken:
// one plain message saying which file and what to do. Nothing on it can be pressed; the back key
// still reaches the host.

#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

#include <string>

class InstallFaultLayer : public tw::LayerColor {
public:
    /// A full-screen message about `fault` (from InstallCheck); nullptr when init fails.
    static InstallFaultLayer* create(const std::string& fault) {
        return tw::createWith<InstallFaultLayer>(fault);
    }
    using tw::LayerColor::init;
    bool init(const std::string& fault);
    /// The whole text shown.
    const std::string& getText() const { return text_; }

private:
    std::string text_;
};
