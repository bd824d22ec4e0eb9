#pragma once
// The board editor's undo and redo: the level's record (its content and info as the save writes
// them) after each edit. An edit of the same kind as the one before (a held time button, one
// painting stroke) extends that step instead of adding one, so an undo takes back one gesture; a step
// that ends where it began is dropped. A plain model: no nodes, no engine.

#include <cstddef>
#include <json/json.h>
#include <string>
#include <vector>

class EditHistory {
public:
    /// Steps kept; older ones are dropped.
    static constexpr std::size_t kSteps = 200;

    /// Starts afresh on `record` (the level as opened): nothing to undo or redo.
    void reset(const Json::Value& record);
    /// The level became `record` by an edit of `kind` (empty: never merged with the step before).
    /// An unchanged record adds nothing; any edit clears what could be redone.
    void edited(const Json::Value& record, const std::string& kind = "");
    /// The next edit starts a step of its own whatever its kind (a stroke ended).
    void seal() { lastKind_.clear(); }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    /// Steps back (or forward) and gives the record to show; the current one when there is none.
    const Json::Value& undo();
    const Json::Value& redo();
    const Json::Value& current() const { return current_; }

private:
    // Makes the last record of `from` current, the current one going onto `to`.
    const Json::Value& move(std::vector<Json::Value>& from, std::vector<Json::Value>& to);

    std::vector<Json::Value> undo_, redo_;
    Json::Value current_;
    std::string lastKind_;
};
