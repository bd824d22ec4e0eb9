/*
 * Holds whole copies of the record: a current one between two stacks. A new edit pushes the old
 * current onto undo_ and empties redo_; undo and redo are one move with the stacks swapped.
 */
#include "editor/EditHistory.h"

void EditHistory::reset(const Json::Value& record) {
    undo_.clear();
    redo_.clear();
    current_ = record;
    lastKind_.clear();
}

void EditHistory::edited(const Json::Value& record, const std::string& kind) {
    if (record == current_) return;
    redo_.clear();
    // While a gesture goes on, undo_.back() stays the record from before it, so only current_
    // changes.
    if (!kind.empty() && kind == lastKind_ && !undo_.empty()) {
        current_ = record;
        if (current_ == undo_.back()) { // the gesture ended where it began
            undo_.pop_back();
            lastKind_.clear();
        }
        return;
    }
    undo_.push_back(current_);
    if (undo_.size() > kSteps) undo_.erase(undo_.begin());
    current_ = record;
    lastKind_ = kind;
}

const Json::Value& EditHistory::undo() {
    return move(undo_, redo_);
}

const Json::Value& EditHistory::redo() {
    return move(redo_, undo_);
}

const Json::Value& EditHistory::move(std::vector<Json::Value>& from, std::vector<Json::Value>& to) {
    lastKind_.clear();
    if (from.empty()) return current_;
    to.push_back(current_);
    current_ = from.back();
    from.pop_back();
    return current_;
}
