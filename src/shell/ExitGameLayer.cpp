/*
 * Hands the device's back key to the host; a failed base init leaves key handling off.
 */
#include "shell/ExitGameLayer.h"

#include "host/HostBridge.h"

ExitGameLayer* ExitGameLayer::create() {
    return tw::createWith<ExitGameLayer>();
}

bool ExitGameLayer::init() {
    if (!tw::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void ExitGameLayer::keyBackClicked() {
    HostBridge::exitGame();
}
