/*
 * Builds a question on a panel sized to its wrapped text and lays a row of answer buttons under
 * it. A button carries its answer's index as its ID; pressBtn hands that to choose, which cancel
 * uses as well. choose acts once: it takes the callback out, removes the box and calls back last,
 * so the callback finds the box already gone from its parent.
 */
#include "editor/EditorAsk.h"

#include "widgets/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

using namespace tw;

namespace {
constexpr float kPanelWidth = 520.f;
constexpr float kButtonStep = 165.f;
} // namespace

EditorAsk* EditorAsk::create(const std::string& question, const std::vector<std::string>& answers,
                             Answer answer) {
    return createWith<EditorAsk>(&EditorAsk::initWithQuestion, question, answers, std::move(answer));
}

bool EditorAsk::initWithQuestion(const std::string& question, const std::vector<std::string>& answers,
                                 Answer answer) {
    if (!BaseDialogLayer::init() || answers.empty()) return false;
    setColor(Color3B{10, 10, 10});
    setOpacity(120);
    setTouchPri(kTouchPriority);
    answer_ = std::move(answer);
    answerCount_ = static_cast<int>(answers.size());

    question_ = LabelTTF::create(question, "", 24, Size(kPanelWidth - 60, 0), TextHAlign::Center);
    question_->setColor(Color3B{80, 60, 40});
    // The 150 points beyond the text hold the 30-point top margin and the button row placed at
    // height 55.
    const float height = question_->getContentSize().height + 150;
    Scale9Sprite* panel = Scale9Sprite::create("tools/tk_bg.png");
    if (!panel) return false;
    panel->setContentSize(Size(kPanelWidth, height));
    panel->setPosition(getScreenCenter());
    addChild(panel);
    question_->setAnchorPoint(Point(0.5f, 1.f));
    question_->setPosition(Point(kPanelWidth * 0.5f, height - 30));
    panel->addChild(question_);
    // Centres the row: three answers give 260 - 82.5 * 2 = 95, so the buttons stand at 95, 260 and
    // 425.
    const float first = kPanelWidth * 0.5f - kButtonStep * 0.5f * static_cast<float>(answerCount_ - 1);
    for (int i = 0; i < answerCount_; ++i) {
        BaseButton* b = BaseButton::create("tools/blank_btn.png", false);
        if (!b) continue;
        b->setID(i);
        b->setPosition(Point(first + kButtonStep * static_cast<float>(i), 55));
        b->setTouchPriority(kButtonPriority);
        b->setTouchEvent(this, &EditorAsk::pressBtn);
        b->setBtnName(answers[static_cast<std::size_t>(i)], "", 22);
        panel->addChild(b);
    }
    logLine("---*** editor asks: %s ***---", question.c_str());
    return true;
}

void EditorAsk::pressBtn(BaseButton* button) {
    choose(button->getID());
}

void EditorAsk::choose(int choice) {
    if (answered_) return;
    answered_ = true;
    // Removal may drop the last reference to the box; this one keeps it alive until the callback
    // returns.
    RefPtr<EditorAsk> keep(this);
    Answer answer = std::move(answer_);
    removeFromParent();
    if (answer) answer(choice);
}
