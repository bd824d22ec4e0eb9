#pragma once
// A full-screen node that can take touches (one single-touch registration) and the back key.

#include "engine/platform/KeyPress.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Node.h"

namespace tw {

class Layer : public Node, public TouchDelegate {
public:
    Layer();
    static Layer* create();
    bool init() override;
    ~Layer() override;

    /// Registers with the touch dispatcher while on the stage.
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Priority and swallowing used at the next registration (default 0, swallowing).
    void setTouchPriority(int p);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool s);
    /// Receives the back key while on the stage.
    virtual void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    /// Called when the back key is pressed.
    virtual void keyBackClicked() {}
    /// Called when another key is pressed (a desktop keyboard), while the back key is enabled.
    virtual void keyPressed(const KeyPress&) {}
    /// The mouse wheel turned `steps` notches (up is positive) with the pointer at `at` (design
    /// points), while the back key is enabled.
    virtual void wheelScrolled(Point, int) {}

    /// Registers this layer as a single-touch handler; subclasses may register differently.
    virtual void registerWithTouchDispatcher();
    /// Default: claims nothing.
    bool onTouchBegan(Touch* touch) override;
    Ref* touchOwner() override { return this; }

    void onEnter() override;
    void onExit() override;

protected:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    bool swallows_ = true;
};

} // namespace tw
