/*
 * Compares the save writer's problem and the language with the last seen pair on each scheduled
 * call and, when either changed, rewrites a dark red strip with one centred line. init() starts
 * hidden and schedules follow(), which gets the wording from text(), calls build() once there is
 * something to say, then sets the string, the height and the visibility. Strip and label stay as
 * children afterwards, so a later problem reuses them.
 */
#include "widgets/SaveNotice.h"

#include "data/Localization.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

#include <algorithm>

using tw::Point;
using tw::Size;

namespace {
constexpr float kStripHeight = 56.f;
constexpr float kMargin = 12.f;
} // namespace

std::string SaveNotice::text(SaveWriter::Problem problem, bool chinese) {
    using P = SaveWriter::Problem;
    switch (problem) {
    case P::None:
        return {};
    case P::DiskFull:
        return chinese ? "无法保存进度：磁盘已满" : "Progress cannot be saved: the disk is full";
    case P::Folder:
        return chinese ? "无法保存进度：数据文件夹无法使用"
                       : "Progress cannot be saved: the data folder is blocked";
    case P::Permission:
        return chinese ? "无法保存进度：没有写入权限" : "Progress cannot be saved: no permission to write";
    case P::TooLarge:
        return chinese ? "无法保存进度：存档过大" : "Progress cannot be saved: the save is too large";
    // Failed shares the general line after the switch, which also serves a value that matches no
    // case.
    case P::Failed:
        break;
    }
    return chinese ? "无法保存进度：磁盘出错" : "Progress cannot be saved: the disk reports an error";
}

bool SaveNotice::init() {
    if (!Node::init()) return false;
    setVisible(false);
    schedule(&SaveNotice::follow);
    return true;
}

void SaveNotice::build() {
    // Made when first needed: a game whose saves work never has these nodes.
    const tw::Rect safe = tw::Director::instance()->getSafeVisibleRect();
    // A safe area 640 wide gives a strip of 640 - 24 = 616 and a label of 600, 8 free on either
    // side.
    const float width = safe.size.width - 2 * kMargin;
    strip_ = tw::LayerColor::create(tw::Color4B{150, 24, 24, 220}, width, kStripHeight);
    if (!strip_) return;
    // Just above the bottom edge and a home bar there: clear of the HUD's clock and the coin bar at
    // the top.
    strip_->setPosition(Point(safe.origin.x + kMargin, safe.origin.y + kMargin));
    addChild(strip_);
    label_ = tw::LabelTTF::create("", "", 24.f, Size(width - 16, 0.f), tw::TextHAlign::Center);
    if (label_) {
        label_->setAnchorPoint(Point(0.5f, 0.5f));
        strip_->addChild(label_);
    }
}

void SaveNotice::follow(float) {
    const SaveWriter::Problem problem = SaveWriter::instance().problem();
    const int language = Localization::getType();
    // The language counts too: a switch during a problem must reword the notice, though only a
    // changed problem is logged.
    if (problem == problem_ && language == language_) return;
    if (problem != problem_ && problem == SaveWriter::Problem::None)
        tw::logLine("---*** progress is saved again ***---");
    else if (problem != problem_)
        tw::logLine("---*** notice: %s ***---", text(problem, false).c_str());
    problem_ = problem;
    language_ = language;
    shown_ = text(problem, language == 1);
    // A strip that could not be created is tried again at the next change, not every frame.
    if (!shown_.empty() && !strip_) build();
    if (label_ && strip_) {
        // The text goes in before the height is read, since the strip is sized from the wrapped
        // label: 28 high gives max(56, 44) = 56, 60 high gives 76.
        label_->setString(shown_);
        // The strip grows with a line that wraps.
        const float height = std::max(kStripHeight, label_->getContentSize().height + 16);
        strip_->setContentSize(Size(strip_->getContentSize().width, height));
        label_->setPosition(Point(strip_->getContentSize().width / 2, height / 2));
    }
    setVisible(!shown_.empty());
}
