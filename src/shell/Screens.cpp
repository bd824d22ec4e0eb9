#include "shell/Screens.h"

#include "data/GlobalData.h"
#include "engine/scene/Node.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "play/GameLayer.h"
#include "play/Progress.h"

namespace screens {
tw::Node* createTitle() {
    return FirstLayer::create();
}
tw::Node* createLevelMap(const ServiceAddresses& services) {
    return GameFrontLayer::create(services);
}
tw::Node* createBoard() {
    // The board records its win over the game's one store.
    return GameLayer::create(Progress(*GlobalData::instance()));
}
tw::Node* createItemsOverlay() {
    return GameItemsLayer::create();
}
} // namespace screens
