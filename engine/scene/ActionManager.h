#pragma once
// Runs the actions of every node, in the order their targets first got an action.

#include <memory>
#include <unordered_map>
#include <vector>

namespace tw {

class Action;
class Node;

class ActionManager {
public:
    /// Starts `action` on `target` (retains the action). Paused targets start paused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Steps every action of every unpaused target by dt.
    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions; // retained; null entries are removed after the pass
        bool paused = false;
        bool alive = true;
    };
    std::shared_ptr<Element> find(Node* target) const;
    void purge(Element& e);
    std::vector<std::shared_ptr<Element>> elements_;
    std::unordered_map<Node*, std::shared_ptr<Element>> index_;
    int updating_ = 0;
};

} // namespace tw
