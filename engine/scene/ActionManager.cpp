/*
 * Keeps one element per target, holding its retained actions, and steps them once per update. A
 * list of elements gives the order and a map finds the element of a target. During a pass nothing
 * is taken out of the list: a removed action leaves a null slot, and a dropped element leaves the
 * map but stays in the list marked dead. The outermost pass sweeps both when it ends, so a
 * callback can add or remove actions while its own is being stepped.
 */
#include "engine/scene/ActionManager.h"

#include "engine/scene/Action.h"

#include <algorithm>

namespace tw {

std::shared_ptr<ActionManager::Element> ActionManager::find(Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = find(target);
    // The paused argument counts only for a new element; a target that already has one keeps its
    // current state.
    if (!e) {
        e = std::make_shared<Element>();
        e->target = target;
        e->paused = paused;
        elements_.push_back(e);
        index_[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::purge(Element& e) {
    e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), nullptr), e.actions.end());
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action that was never started has a null target, which addAction never indexes, so it is
    // ignored here.
    auto e = find(action->getTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a == action) {
            a = nullptr;
            action->release();
            break;
        }
    }
    if (!updating_) purge(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            Action* dead = a;
            a = nullptr;
            dead->release();
            break;
        }
    }
    if (!updating_) purge(*e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto e = find(target);
    if (!e) return;
    // Out of the map first: an action added to this target from now on, even while the old ones
    // are released, gets a fresh element.
    index_.erase(target);
    e->alive = false;
    std::vector<Action*> dead;
    // A release may destroy an action and run other code, so the loop below walks a private list.
    dead.swap(e->actions);
    for (Action* a : dead)
        if (a) a->release();
    if (!updating_) elements_.erase(std::remove(elements_.begin(), elements_.end(), e), elements_.end());
}

void ActionManager::removeAllActions() {
    // Works on a copy, because outside a pass each call below erases from elements_.
    auto all = elements_;
    for (auto& e : all)
        if (e->alive) removeAllActionsFromTarget(e->target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto e = find(target);
    if (!e) return 0;
    return static_cast<unsigned>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (auto e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    // A counter, not a flag, so that an update called from a callback leaves the sweep to the
    // outer pass.
    ++updating_;
    auto snapshot = elements_;
    for (auto& e : snapshot) {
        if (!e->alive || e->paused) continue;
        // Actions added during the pass wait for the next frame.
        std::size_t n = e->actions.size();
        // Slots are not purged during a pass, so an index below n stays valid until the element
        // dies, which empties its vector; hence the alive test before each access.
        for (std::size_t i = 0; i < n && e->alive; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            a->retain(); // a callback may stop the action or destroy its target
            a->step(dt);
            // The step may have removed the action; its slot is then null and the list's reference
            // is already released, so it must not be released again.
            if (e->alive && e->actions[i] == a && a->isDone()) {
                e->actions[i] = nullptr;
                a->stop();
                a->release();
            }
            a->release();
        }
    }
    --updating_;
    if (!updating_) {
        for (auto& e : elements_) purge(*e);
        elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                       [this](auto& e) {
                                           // A dead element left the map when it was dropped.
                                           // Erasing by target here could take out a newer element
                                           // of the same target.
                                           if (!e->alive) return true;
                                           if (e->actions.empty()) {
                                               index_.erase(e->target);
                                               return true;
                                           }
                                           return false;
                                       }),
                        elements_.end());
    }
}

} // namespace tw
