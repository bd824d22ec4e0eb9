/*
 * Builds the save dialog in stages and runs the solver check that it shows. init() makes the panel
 * that the summary and solver lines are then hung on, so it has to succeed before showInfo() or
 * checkLevel() is called. checkLevel() puts up blank labels and starts the check; showVerdict()
 * fills them once the check is done, either at once or from the per-frame poll. The buttons,
 * including the one showVerdict() may add, all report to pressBtn(), which tells them apart by id.
 * Words come from the tools texts, figures from the verdict.
 */
#include "editor/ToolsDialog.h"

#include "common/Messages.h"
#include "data/StrExt.h"
#include "editor/ToolsData.h"
#include "widgets/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

#include <regex>

using namespace tw;

namespace {
// The panel grows below the five summary lines to hold the solver's: verdict, reason, difficulty,
// suggested clock and its button.
constexpr float kPanelWidth = 520.f;
constexpr float kPanelHeight = 700.f;
constexpr float kFirstPanelHeight = 540.f;
constexpr Color3B kSolver{60, 60, 140};
constexpr Color3B kSummary{100, 100, 100};
constexpr Color3B kStars{255, 0, 0};

std::string text(const char* key) {
    return ToolsData::instance()->getText(key);
}

// The solver's reasons, as it gives them, and the texts that say them in the designer's language
// ($1, $2: the figures and cells taken from the reason).
struct Reason {
    const char* pattern;
    const char* key;
};
// A pattern has to cover the whole reason, and its groups become $1, $2 from the left. Where a
// group encloses escaped parentheses they belong to the figure: "two tiles on (3,4)" gives $1 =
// "(3,4)", not "3,4".
constexpr Reason kReasons[] = {
    {R"(fruit at (\(\d+,\d+\)) has a cover no pairing removes)", "reason1"},
    {R"(fruit (\d+) needs (\d+) tile pairings' worth of partners, an odd number)", "reason2"},
    {R"(no pair links at the start)", "reason3"},
    {R"(every line of play ends on a board without a linkable pair)", "reason4"},
    {R"((\d+) game deals not proven clearable)", "reason5"},
    {R"(search budget exhausted)", "reason6"},
    {R"(search cancelled)", "reason7"},
    {R"(more than 64 tiles)", "reason8"},
    {R"(two tiles on (\(\d+,\d+\)))", "reason9"},
    {R"(tile off the grid at (\(-?\d+,-?\d+\)))", "reason10"},
};

// Writes three label-time-unit groups in one pair of parentheses. The level's own times and the
// suggested ones both go through here, so the two lines can be compared at a glance.
std::string starLine(int s1, int s2, int s3) {
    const std::string sec = text("text2");
    return StrExt::stringWithFormat("(%s%d%s,%s%d%s,%s%d%s)", text("text13").c_str(), s1, sec.c_str(),
                                    text("text14").c_str(), s2, sec.c_str(), text("text15").c_str(), s3,
                                    sec.c_str());
}
} // namespace

// Takes the first pattern that matches in full. As the match is the whole reason, the replacement
// leaves none of the solver's wording: "5 game deals not proven clearable" becomes the text of
// "reason5" with 5 wherever it says $1.
std::string ToolsDialog::reasonText(const std::string& reason) {
    for (const Reason& r : kReasons) {
        const std::regex pattern(r.pattern);
        if (std::regex_match(reason, pattern)) return std::regex_replace(reason, pattern, text(r.key));
    }
    return reason; // a reason without a text of its own is shown as the solver gave it
}

ToolsDialog* ToolsDialog::create() {
    return createWith<ToolsDialog>();
}

bool ToolsDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setColor(Color3B{10, 10, 10});
    setOpacity(100);
    setTouchPri(kTouchPriority);

    panel_ = Scale9Sprite::create("tools/tk_bg.png");
    // Without the panel there is nothing to hang a line on, so the dialog fails. A missing button
    // image below costs only that button.
    if (!panel_) return false;
    panel_->setContentSize(Size(kPanelWidth, kPanelHeight));
    // The panel grew upward from the first one's lower edge, so its buttons stay where designers'
    // recorded sessions tap them.
    const Point centre = getScreenCenter();
    // Raising the centre by (700 - 540) / 2 = 80 puts the lower edge at 350 - 80 = 270 below the
    // screen centre, where a panel 540 high would have it.
    panel_->setPosition(Point(centre.x, centre.y + (kPanelHeight - kFirstPanelHeight) * 0.5f));
    addChild(panel_);
    const Size ps = panel_->getContentSize();
    const struct {
        const char* image;
        int id;
        float dx;
    } buttons[] = {{"tools/qd_btn.png", kConfirm, 100.f}, {"tools/bj_btn.png", kBack, -100.f}};
    for (const auto& b : buttons) {
        BaseButton* button = BaseButton::create(b.image, false);
        if (!button) continue;
        button->setID(b.id);
        // Height 0 is the panel's lower edge. On the 520 wide panel the two buttons stand at x =
        // 360 and x = 160.
        button->setPosition(Point(ps.width * 0.5f + b.dx, 0));
        button->setTouchPriority(kButtonPriority);
        button->setTouchEvent(this, &ToolsDialog::pressBtn);
        panel_->addChild(button);
    }
    return true;
}

// `below` is counted down from the panel's top edge to the middle of the line: 80 gives y = 700 -
// 80 = 620. The label is the panel's child; the returned pointer serves to change it later.
LabelTTF* ToolsDialog::addLine(const std::string& line, float below, float size, Color3B colour) {
    const Size ps = panel_->getContentSize();
    LabelTTF* label = LabelTTF::create(line, "", size);
    label->setAnchorPoint(Point(0.5f, 0.5f));
    label->setPosition(Point(ps.width * 0.5f, ps.height - below));
    label->setColor(colour);
    panel_->addChild(label);
    return label;
}

// The level number is not an argument but read from the store, which must already hold the level
// being saved. The lines end at 360, above the solver's first one at 405.
void ToolsDialog::showInfo(int time, int type, int kinds, int starTime1, int starTime2, int starTime3) {
    const int lv = ToolsData::instance()->getLv();
    addLine(StrExt::stringWithFormat("%s%s%d%s", text("text4").c_str(), text("text5").c_str(), lv,
                                     text("text6").c_str()),
            80, 32, kSummary);
    addLine(StrExt::stringWithFormat("%s%d%s", text("text11").c_str(), kinds, text("text12").c_str()), 150,
            32, kSummary);
    // Types other than 1 and 2 have no text, so the placement stays blank after its label.
    const std::string placement = type == 1 ? text("text9") : type == 2 ? text("text10") : std::string();
    addLine(StrExt::stringWithFormat("%s%s", text("text8").c_str(), placement.c_str()), 220, 32, kSummary);
    addLine(StrExt::stringWithFormat("%s%d%s", text("text7").c_str(), time, text("text2").c_str()), 290, 32,
            kSummary);
    addLine(starLine(starTime1, starTime2, starTime3), 360, 24, kStars);
}

// The labels are made before the check starts, because a check that is done at once leads straight
// into showVerdict(), which writes to them.
void ToolsDialog::checkLevel(const Json::Value& doc, int level) {
    verdictLabel_ = addLine(text("check0"), 405, 26, kSolver);
    const Size ps = panel_->getContentSize();
    // A width of 520 - 50 = 470 with an open height lets a long reason wrap. Anchored at its top
    // edge, it grows downward from 425 and has 67 units before the difficulty text at 492.
    reasonLabel_ = LabelTTF::create("", "", 18, Size(ps.width - 50, 0), TextHAlign::Center);
    reasonLabel_->setAnchorPoint(Point(0.5f, 1.f));
    reasonLabel_->setPosition(Point(ps.width * 0.5f, ps.height - 425));
    reasonLabel_->setColor(Color3B{190, 30, 30});
    panel_->addChild(reasonLabel_);
    difficultyLabel_ = LabelTTF::create("", "", 18, Size(ps.width - 50, 0), TextHAlign::Center);
    difficultyLabel_->setAnchorPoint(Point(0.5f, 1.f));
    difficultyLabel_->setPosition(Point(ps.width * 0.5f, ps.height - 492));
    difficultyLabel_->setColor(kSolver);
    panel_->addChild(difficultyLabel_);
    suggestTimeLabel_ = addLine("", 560, 22, kSolver);
    suggestStarsLabel_ = addLine("", 590, 20, kSolver);
    check_ = LevelCheck::start(doc, level);
    if (check_->isDone())
        showVerdict();
    else
        schedule(&ToolsDialog::pollCheck);
}

void ToolsDialog::pollCheck(float) {
    if (!check_ || !check_->isDone()) return;
    // Unscheduled first, so the verdict is shown, reported and given its button just once.
    unschedule(&ToolsDialog::pollCheck);
    showVerdict();
}

void ToolsDialog::showVerdict() {
    const LevelVerdict& v = check_->verdict();
    // These starting values are the look for Unavailable, which its case below leaves as they are.
    const char* key = "check6";
    Color3B colour{120, 120, 120};
    switch (v.kind) {
    case LevelVerdict::Kind::Clearable:
        key = "check1";
        colour = Color3B{20, 140, 60};
        break;
    case LevelVerdict::Kind::Stuck:
        key = "check2";
        colour = Color3B{210, 30, 30};
        break;
    case LevelVerdict::Kind::Unknown:
        key = "check3";
        colour = Color3B{210, 120, 0};
        break;
    case LevelVerdict::Kind::Invalid:
        key = "check4";
        colour = Color3B{210, 30, 30};
        break;
    case LevelVerdict::Kind::Unavailable:
        break;
    }
    verdictLabel_->setString(text(key));
    verdictLabel_->setColor(colour);
    // Without a verdict from the solver the other labels stay blank, and onVerdict_ is not called.
    if (v.kind == LevelVerdict::Kind::Unavailable) return;
    if (!v.report.empty()) logLine("%s", v.report.c_str());
    if (v.kind != LevelVerdict::Kind::Clearable && !v.reason.empty())
        reasonLabel_->setString(reasonText(v.reason));
    if (onVerdict_) onVerdict_(v);
    if (v.lines > 0) {
        // The texts hold the words; the figures are formatted here, as tarnwick_levelcheck prints them.
        const std::string figures[] = {
            StrExt::stringWithFormat("%.1f", v.difficulty),
            StrExt::stringWithFormat("%.0f%%", 100.0 * v.deadShare),
            StrExt::stringWithFormat("%.0f/%.0f/%.0f", v.fastSeconds, v.typicalSeconds, v.slowSeconds)};
        // Each figure takes the first "%s" still in the text, so they fill it from left to right,
        // and a text with fewer places simply drops the last ones. deadShare is a fraction: 0.25
        // is shown as 25%.
        std::string line = text("check7");
        for (const std::string& f : figures)
            if (std::size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, f);
        difficultyLabel_->setString(line);
    }
    suggestTimeLabel_->setString(
        StrExt::stringWithFormat("%s%d%s", text("check5").c_str(), v.time, text("text2").c_str()));
    suggestStarsLabel_->setString(starLine(v.starTime1, v.starTime2, v.starTime3));
    if (v.time <= 0) return;
    // The designer takes the suggested clock with one tap; the board editor applies it.
    BaseButton* use = BaseButton::create("tools/blank_btn.png", false);
    if (!use) return;
    use->setID(kUseSuggested);
    use->setScaleX(1.6f);
    use->setPosition(Point(panel_->getContentSize().width * 0.5f, panel_->getContentSize().height - 640));
    use->setTouchPriority(kButtonPriority);
    use->setTouchEvent(this, &ToolsDialog::pressBtn);
    if (LabelTTF* name = LabelTTF::create(text("check8"), "", 22)) {
        // The name sits inside the stretched button and is squeezed by the inverse, 1.6 * 0.625 =
        // 1, so its letters keep their normal width.
        name->setScaleX(1.f / 1.6f);
        use->setBtnName(name);
    }
    panel_->addChild(use);
}

void ToolsDialog::pressBtn(BaseButton* button) {
    // Keeps the dialog alive to the end of the call: leaving its parent may drop the last
    // reference while this method still runs.
    RefPtr<ToolsDialog> keep(this);
    if (button->getID() == kUseSuggested) {
        const LevelVerdict& v = check_->verdict();
        if (useSuggested_) useSuggested_(v.time, v.starTime1, v.starTime2, v.starTime3);
        // The suggestion can be taken once. The dialog stays open, so the designer still chooses
        // between saving and going back.
        button->removeFromParent();
        return;
    }
    if (button->getID() == kConfirm) MessageCenter::instance().post(msg::SaveData);
    removeFromParent();
}
