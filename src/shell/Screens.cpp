/*
 * Makes the game's screens and carries what a new layout must keep. kindOf names the old node's
 * screen, carriedState reads that node and restoreState applies the result to its replacement;
 * they share nothing but the Carried value. Both state functions accept any node, since one that
 * is not a level map gives and takes nothing.
 */
#include "shell/Screens.h"

#include "data/GlobalData.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/TableView.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "menus/GameStartLayer.h"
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

// A null node fails each cast and so comes out as Other.
Kind kindOf(tw::Node* node) {
    if (dynamic_cast<FirstLayer*>(node)) return Kind::Title;
    if (dynamic_cast<GameFrontLayer*>(node)) return Kind::LevelMap;
    if (dynamic_cast<GameLayer*>(node)) return Kind::Board;
    if (dynamic_cast<GameItemsLayer*>(node)) return Kind::ItemsOverlay;
    return Kind::Other;
}

Carried carriedState(tw::Node* screen) {
    Carried c;
    if (auto* map = dynamic_cast<GameFrontLayer*>(screen)) {
        // Without a table hasOffset stays false, which makes restoreState leave the new map's own
        // scroll position alone.
        if (tw::TableView* table = map->getTableView()) {
            c.hasOffset = true;
            c.offsetY = table->getContentOffset().y;
        }
        c.startDialogOpen = tw::findNode<GameStartLayer>(map) != nullptr;
    }
    return c;
}

void restoreState(tw::Node* screen, const Carried& state) {
    auto* map = dynamic_cast<GameFrontLayer*>(screen);
    if (!map) return;
    // The map's own check keeps the column within its ends for the new height.
    if (tw::TableView* table = map->getTableView(); table && state.hasOffset)
        table->setContentOffset(tw::Point(0, state.offsetY), false);
    // The dialog is created afresh: only the fact that it was open is carried, not anything set
    // inside it.
    if (state.startDialogOpen)
        if (GameStartLayer* dialog = GameStartLayer::create()) map->addChild(dialog, 1);
}
} // namespace screens
