#pragma once
// The small notice that progress cannot be saved: a dark strip with one line over whatever screen
// shows (map, board), while the save writer's last write failed, saying why, in the device's
// language. It follows the writer every frame and hides once a save succeeds; the game tries again
// at every change.

#include "data/SaveWriter.h"
#include "engine/scene/Node.h"

#include <string>

namespace tw {
class LabelTTF;
class LayerColor;
} // namespace tw

class SaveNotice : public tw::Node {
public:
    static SaveNotice* create() { return tw::createWith<SaveNotice>(); }
    bool init() override;

    /// The line the player reads for `problem` (empty for None), in English or Chinese.
    static std::string text(SaveWriter::Problem problem, bool chinese);
    /// What the notice shows now (empty while hidden).
    const std::string& shown() const { return shown_; }

private:
    void follow(float dt);
    void build();

    tw::LayerColor* strip_ = nullptr; // children
    tw::LabelTTF* label_ = nullptr;
    std::string shown_;
    SaveWriter::Problem problem_ = SaveWriter::Problem::None;
    int language_ = -1;
};
