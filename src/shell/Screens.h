#pragma once
// The one place where the shell learns how to make the game's screens. Each returns an
// autoreleased node, or nothing while that screen is not part of the game yet.

#include "menus/ServiceAddresses.h"

namespace tw {
class Node;
}

namespace screens {
/// The title screen (added to the scene itself).
tw::Node* createTitle();
/// A new level map for the content holder.
tw::Node* createLevelMap(const ServiceAddresses& services);
/// A new board of the current level for the content holder.
tw::Node* createBoard();
/// The item counters overlay, on top of the holder for the rest of the run.
tw::Node* createItemsOverlay();

/// Which of those screens a node is, for laying the running one out again on a new window shape.
enum class Kind { Title, LevelMap, Board, ItemsOverlay, Other };
Kind kindOf(tw::Node* node);
/// What of a screen's state its new layout takes over: the map's scroll position and its open
/// start dialog. Empty for the other screens.
struct Carried {
    bool hasOffset = false;
    float offsetY = 0;
    bool startDialogOpen = false;
};
Carried carriedState(tw::Node* screen);
void restoreState(tw::Node* screen, const Carried& state);
} // namespace screens
