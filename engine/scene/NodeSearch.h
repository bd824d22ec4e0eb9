#pragma once
// Finding nodes in a scene tree by what they are: for hosts, bots and tests that read a screen.

#include "engine/scene/Node.h"

namespace tw {

/// The first node of type T under `root` (itself included), depth first in child order; or null.
template <class T> T* findNode(Node* root) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (Node* c : root->getChildren())
        if (T* t = findNode<T>(c)) return t;
    return nullptr;
}

/// The first node of type T under `root` that `match` accepts, in the same order; or null.
template <class T, class Match> T* findNode(Node* root, const Match& match) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root); t && match(t)) return t;
    for (Node* c : root->getChildren())
        if (T* t = findNode<T>(c, match)) return t;
    return nullptr;
}

} // namespace tw
