/*
 * Builds a number pad on a dimmed layer and turns its presses into one level number. Each button
 * carries its key id, which pressBtn() hands to press(); that edits typed_ and refreshes the
 * display, or closes the box. Closing happens once, as done_ turns later keys away, and the
 * callback runs last, after the box has left its parent.
 */
#include "editor/LevelJump.h"

#include "widgets/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

using namespace tw;

namespace {
constexpr float kPanelWidth = 420.f;
constexpr float kKeyStep = 120.f;
constexpr float kRowStep = 62.f;
// Keeps the number at 99999 or less, so std::stoi in press() cannot overflow an int.
constexpr std::size_t kMaxDigits = 5;
} // namespace

LevelJump* LevelJump::create(const std::string& title, const std::string& go, const std::string& cancel,
                             int last, Chosen chosen) {
    return createWith<LevelJump>(&LevelJump::initWithTitle, title, go, cancel, last, std::move(chosen));
}

bool LevelJump::initWithTitle(const std::string& title, const std::string& go, const std::string& cancel,
                              int last, Chosen chosen) {
    if (!BaseDialogLayer::init()) return false;
    setColor(Color3B{10, 10, 10});
    setOpacity(120);
    setTouchPri(kTouchPriority);
    last_ = last;
    chosen_ = std::move(chosen);

    // Heading and display take the top 150 units and five key rows the rest: 150 + 5 * 62 = 460,
    // which puts the pad's rows at y 310, 248, 186 and 124 and Cancel at 62.
    const float height = 150 + 5 * kRowStep;
    Scale9Sprite* panel = Scale9Sprite::create("tools/tk_bg.png");
    if (!panel) return false;
    panel->setContentSize(Size(kPanelWidth, height));
    panel->setPosition(getScreenCenter());
    addChild(panel);
    LabelTTF* heading = LabelTTF::create(title + " (1-" + std::to_string(last) + ")", "", 24,
                                         Size(kPanelWidth - 40, 0), TextHAlign::Center);
    heading->setColor(Color3B{80, 60, 40});
    heading->setAnchorPoint(Point(0.5f, 1.f));
    heading->setPosition(Point(kPanelWidth * 0.5f, height - 24));
    panel->addChild(heading);
    display_ = LabelTTF::create("", "", 30);
    display_->setColor(Color3B{30, 50, 90});
    display_->setPosition(Point(kPanelWidth * 0.5f, height - 90));
    panel->addChild(display_);

    // Rows from the top: 1 2 3 / 4 5 6 / 7 8 9 / delete 0 Go / Cancel.
    const int keys[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {kDelete, 0, kGo}};
    auto key = [&](int id, const std::string& label, Point at) {
        BaseButton* b = BaseButton::create("tools/blank_btn.png", false);
        // A key whose button cannot be made is left out, and the box still opens.
        if (!b) return;
        b->setID(id);
        b->setScale(0.75f);
        b->setPosition(at);
        b->setTouchPriority(kButtonPriority);
        b->setTouchEvent(this, &LevelJump::pressBtn);
        b->setBtnName(label, "", 26);
        panel->addChild(b);
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int id = keys[r][c];
            const std::string label = id == kDelete ? "\u2190" : id == kGo ? go : std::to_string(id);
            // The columns stand around the panel's middle: 210 - 120 = 90, then 210 and 330.
            key(id, label,
                Point(kPanelWidth * 0.5f + kKeyStep * static_cast<float>(c - 1),
                      height - 150 - kRowStep * r));
        }
    key(kCancel, cancel, Point(kPanelWidth * 0.5f, height - 150 - kRowStep * 4));
    showTyped();
    return true;
}

void LevelJump::pressBtn(BaseButton* button) {
    press(button->getID());
}

void LevelJump::showTyped() {
    if (display_) display_->setString(typed_.empty() ? "_" : typed_);
}

void LevelJump::press(int key) {
    if (done_) return;
    if (key >= 0 && key <= 9) {
        // A leading zero is dropped, so typed_ is empty or starts with 1-9: the keys 0, 0, 7 give
        // "7". A digit past the fifth is ignored.
        if (typed_.size() < kMaxDigits && !(typed_.empty() && key == 0))
            typed_ += static_cast<char>('0' + key);
        showTyped();
        return;
    }
    if (key == kDelete) {
        if (!typed_.empty()) typed_.pop_back();
        showTyped();
        return;
    }
    // Go with nothing typed leaves the box open; std::stoi below would throw on an empty string.
    if (key == kGo && typed_.empty()) return;
    done_ = true;
    // Leaving the parent may drop the last other reference; this one keeps typed_ and last_
    // readable until the callback returns.
    RefPtr<LevelJump> keep(this);
    Chosen chosen = std::move(chosen_);
    removeFromParent();
    if (key == kGo && chosen) {
        const int level = std::stoi(typed_);
        logLine("---*** editor list: go to level %d ***---", level);
        chosen(level < 1 ? 1 : level > last_ ? last_ : level);
    }
}
