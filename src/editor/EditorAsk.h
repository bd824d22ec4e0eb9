#pragma once
// The editor's question box: a veil over the screen with a panel holding a wrapped question and a
// row of answer buttons (e.g. Save / Discard / Cancel). An answer closes the box, then calls back
// with the answer's index; the last answer is the one the back key gives (cancel).
//
// Touch: the veil swallows every touch at priority -4, above the save dialog; its buttons, at -5,
// are asked first. Lifetime: owned by the board editor or the list while shown.

#include "widgets/BaseDialogLayer.h"

#include <functional>
#include <string>
#include <vector>

class BaseButton;
namespace tw {
class LabelTTF;
}

class EditorAsk : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = -4;
    static constexpr int kButtonPriority = -5;
    static constexpr int kZOrder = 40;
    using Answer = std::function<void(int choice)>;

    /// A box asking `question` with one button per entry of `answers`; autoreleased.
    static EditorAsk* create(const std::string& question, const std::vector<std::string>& answers,
                             Answer answer);
    bool initWithQuestion(const std::string& question, const std::vector<std::string>& answers,
                          Answer answer);

    /// Closes the box and calls back with `choice` (the buttons and the back key come here).
    void choose(int choice);
    /// The last answer (cancel).
    void cancel() { choose(answerCount_ - 1); }

    tw::LabelTTF* getQuestion() const { return question_; }
    int getAnswerCount() const { return answerCount_; }

private:
    void pressBtn(BaseButton* button);

    tw::LabelTTF* question_ = nullptr;
    int answerCount_ = 0;
    Answer answer_;
    bool answered_ = false;
};
