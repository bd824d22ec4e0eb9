#pragma once
// One editable cell of the editor's board: shows the grid background, reports a touch that begins
// on it by posting "TouchSpriteMsg" with itself, and carries its cell and the cell's tile and
// mechanism.
//
// Lifetime: owned by its parent like any node; registered with the touch dispatcher only while on
// the stage. It owns (retains) both content dictionaries.

#include "common/CellPos.h"

#include "engine/base/Dictionary.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Sprite.h"

class TouchSprite : public tw::Sprite, public tw::TouchDelegate {
public:
    TouchSprite();

    /// A cell showing "tools/gridbg.png"; autoreleased, nullptr when the picture is missing.
    static TouchSprite* create();
    /// The picture, cell (-1, -1) and two empty dictionaries.
    bool init() override;

    /// Registers for single touches at priority 0, not swallowing.
    void onEnter() override;
    /// Unregisters.
    void onExit() override;

    /// Tints red and posts "TouchSpriteMsg" when the touch begins on the cell; claims every touch.
    bool onTouchBegan(tw::Touch* touch) override;
    /// Does nothing.
    void onTouchMoved(tw::Touch* touch) override;
    /// Tints white again.
    void onTouchEnded(tw::Touch* touch) override;
    /// Tints white again.
    void onTouchCancelled(tw::Touch* touch) override;
    tw::Ref* touchOwner() override { return this; }

    void setCell(CellPos cell) { cell_ = cell; }
    /// The cell on the board; (-1, -1) until set.
    CellPos getCell() const { return cell_; }
    /// The cell's tile: empty, or "image", "type", "id". Never null after init.
    tw::Dictionary* getLinkDic() const { return linkDic_.get(); }
    /// The cell's mechanism, same keys. Never null after init.
    tw::Dictionary* getjgDic() const { return jgDic_.get(); }

private:
    CellPos cell_;
    tw::RefPtr<tw::Dictionary> linkDic_;
    tw::RefPtr<tw::Dictionary> jgDic_;
};
