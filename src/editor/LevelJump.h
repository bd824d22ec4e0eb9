#pragma once
// The level list's "Go to level" box: a veil with a panel holding the number typed so far and a
// key pad (1-9, delete, 0, Go) and Cancel. Go with a number calls back with it and closes the box;
// Cancel (or the back key, through cancel()) closes it without a call.
//
// Touch: like EditorAsk, the veil swallows every touch at its priority; its keys are asked first.
// Lifetime: owned by the level list while shown.

#include "widgets/BaseDialogLayer.h"

#include <functional>
#include <string>

class BaseButton;
namespace tw {
class LabelTTF;
}

class LevelJump : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = -4;
    static constexpr int kButtonPriority = -5;
    static constexpr int kZOrder = 40;
    /// Key ids: 0-9 the digits, then these.
    enum Key { kDelete = 10, kGo = 11, kCancel = 12 };
    using Chosen = std::function<void(int level)>;

    /// A box titled `title` for levels 1..`last`, its Go key labelled `go`; autoreleased.
    static LevelJump* create(const std::string& title, const std::string& go, const std::string& cancel,
                             int last, Chosen chosen);
    bool initWithTitle(const std::string& title, const std::string& go, const std::string& cancel, int last,
                       Chosen chosen);

    /// What a key does (the buttons come here).
    void press(int key);
    /// Closes the box without a choice.
    void cancel() { press(kCancel); }
    /// The number typed so far ("" when none).
    const std::string& getTyped() const { return typed_; }

private:
    void pressBtn(BaseButton* button);
    void showTyped();

    tw::LabelTTF* display_ = nullptr;
    std::string typed_;
    int last_ = 0;
    Chosen chosen_;
    bool done_ = false;
};
