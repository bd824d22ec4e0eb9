#pragma once
// One entry of an editor palette: a button showing the entry's picture whose user object is the
// entry dictionary. On the tile palette (layer type 1) the buttons of paired tiles (type 10) show
// how many tiles of their id stand on the board, refreshed every frame.
//
// Lifetime: owned by its parent (a palette cell); the count label is its child.

#include "widgets/BaseButton.h"

#include <functional>

namespace tw {
class LabelTTF;
}

class SelectButton : public BaseButton {
public:
    /// Counts the tiles of an id on the board.
    using IDCounter = std::function<int(int id)>;

    SelectButton();

    /// One-image button; autoreleased, nullptr when the image cannot be loaded.
    static SelectButton* create(const char* image, bool frames);

    /// Where the counts come from; set before setLayerType. Without one ToolsData's counts are used.
    void setIDCounter(IDCounter counter) { counter_ = std::move(counter); }
    /// Stores the palette's layer type; on type 1 an entry of type 10 gets a count label polled
    /// every frame. Needs the entry as user object.
    void setLayerType(int type);
    int getLayerType() const { return layerType_; }
    /// Shows the current count of the entry's id (when the button has a count label).
    void refleshCount(float dt);
    /// The count label, or null.
    tw::LabelTTF* getCountLabel() const { return countLabel_; }

private:
    int currentCount() const;

    int layerType_;
    tw::LabelTTF* countLabel_; // a child of the button, not retained
    IDCounter counter_;
};
