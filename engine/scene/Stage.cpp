#include "engine/scene/Stage.h"

#include "engine/platform/Scheduler.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/ActionManager.h"

#include <algorithm>

namespace tw {

Stage& Stage::instance() {
    // Never destroyed: nodes released by the last autorelease drain at exit still reach their
    // scheduler and action manager.
    static Stage* stage = new Stage();
    return *stage;
}

Stage::Stage()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()),
      touch_(std::make_unique<TouchDispatcher>()) {}

Stage::~Stage() = default;

void Stage::addKeypadLayer(Layer* layer) {
    if (std::find(keypad_.begin(), keypad_.end(), layer) == keypad_.end()) keypad_.push_back(layer);
}

void Stage::removeKeypadLayer(Layer* layer) {
    keypad_.erase(std::remove(keypad_.begin(), keypad_.end(), layer), keypad_.end());
}

} // namespace tw
