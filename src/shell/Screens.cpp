#include "shell/Screens.h"

#include "engine/scene/Node.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "play/GameLayer.h"

namespace screens {
tw::Node* createTitle() {
    return FirstLayer::create();
}
tw::Node* createLevelMap() {
    return GameFrontLayer::create();
}
tw::Node* createBoard() {
    return GameLayer::create();
}
tw::Node* createItemsOverlay() {
    return GameItemsLayer::create();
}
} // namespace screens
