#include "shell/Screens.h"

#include "board/GameLayer.h"
#include "engine/scene/Node.h"

// The title screen, level map, board and counters join here as they are built.
namespace screens {
tw::Node* createTitle() {
    return nullptr;
}
tw::Node* createLevelMap() {
    return nullptr;
}
tw::Node* createBoard() {
    return GameLayer::create();
}
tw::Node* createItemsOverlay() {
    return nullptr;
}
} // namespace screens
