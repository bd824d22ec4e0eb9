/*
 * Shows a palette entry and, for some entries, a live number over the picture. setLayerType reads
 * the entry through the user object, creates the label with a first count and schedules the
 * refresh that rewrites its text.
 */
#include "editor/SelectButton.h"

#include "editor/ToolsData.h"

#include "engine/base/Dictionary.h"
#include "engine/ui/LabelTTF.h"

#include <string>

namespace {
// An int member of an entry, or `def` when it is missing or not an int.
int entryInt(tw::Ref* entry, const char* key, int def) {
    // A null entry ends here too, since dynamic_cast of null gives null.
    auto* dic = dynamic_cast<tw::Dictionary*>(entry);
    if (!dic) return def;
    auto* v = dynamic_cast<tw::BoxedInt*>(dic->objectForKey(key));
    return v ? v->getValue() : def;
}
} // namespace

SelectButton::SelectButton() : layerType_(-1), countLabel_(nullptr) {}

SelectButton* SelectButton::create(const char* image, bool frames) {
    return tw::createWith<SelectButton>(
        [=](SelectButton* b) { return b->initWithTarget(image, nullptr, nullptr, frames); });
}

int SelectButton::currentCount() const {
    const int id = entryInt(getUserObject(), "id", 0);
    return counter_ ? counter_(id) : ToolsData::instance()->getIDCount(id);
}

void SelectButton::setLayerType(int type) {
    layerType_ = type;
    // With a label already present, a second call changes just the stored type and adds neither a
    // label nor another schedule.
    if (type != 1 || countLabel_) return;
    if (entryInt(getUserObject(), "type", -1) != 10) return;
    countLabel_ = tw::LabelTTF::create(std::to_string(currentCount()), "", 24);
    const tw::Rect bb = boundingBox();
    countLabel_->setPosition(tw::Point(bb.size.width * 0.5f, bb.size.height - 10));
    countLabel_->setColor(tw::Color3B{0, 255, 0});
    addChild(countLabel_);
    schedule(&SelectButton::refleshCount);
}

void SelectButton::refleshCount(float) {
    if (countLabel_) countLabel_->setString(std::to_string(currentCount()));
}
