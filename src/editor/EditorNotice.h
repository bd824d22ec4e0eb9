#pragma once
// The editor's notice of a level file that could not be written: a wrapped line near the top of
// the screen on a dark band, naming the file and the reason, shown for a few seconds over whatever
// screen runs. It never takes a touch and never stops the frames (the write itself runs off the
// main thread); every frame it takes the outcome of finished writes from ToolsData.
//
// Lifetime: a child of the editor scene for the whole editor run, above the screens.

#include "engine/scene/Node.h"

#include <string>

namespace tw {
class LabelTTF;
}

class EditorNotice : public tw::Node {
public:
    static constexpr float kSeconds = 6.f;

    static EditorNotice* create();
    bool init() override;
    /// Every frame: takes finished writes' outcomes and counts the shown line down.
    void tick(float dt);

    /// The line shown now, or null.
    tw::LabelTTF* getLabel() const { return label_; }

private:
    void show(const std::string& text);

    tw::LabelTTF* label_ = nullptr; // a child while shown
    int seen_ = 0;
    float left_ = 0.f;
};
