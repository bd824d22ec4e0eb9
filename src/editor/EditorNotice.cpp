/*
 * A per-frame tick polls ToolsData's finished writes and compares its problem count with the last
 * one seen. A changed count replaces the label with the current problem's text and restarts the
 * countdown; when that runs out the label is removed and label_ goes back to null, which marks
 * that nothing is shown.
 */
#include "editor/EditorNotice.h"

#include "editor/ToolsData.h"

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

using namespace tw;

EditorNotice* EditorNotice::create() {
    return createWith<EditorNotice>();
}

bool EditorNotice::init() {
    if (!Node::init()) return false;
    // Starting from the present count leaves out problems recorded before this node existed.
    seen_ = ToolsData::instance()->writeProblemCount();
    schedule(&EditorNotice::tick);
    return true;
}

void EditorNotice::tick(float dt) {
    ToolsData* store = ToolsData::instance();
    store->pollWrites();
    if (store->writeProblemCount() != seen_) {
        seen_ = store->writeProblemCount();
        show(store->writeProblem());
    }
    if (!label_) return;
    left_ -= dt;
    if (left_ <= 0.f) {
        label_->removeFromParent();
        label_ = nullptr;
    }
}

void EditorNotice::show(const std::string& text) {
    if (label_) label_->removeFromParent();
    Director* d = Director::instance();
    const Size vs = d->getVisibleSize();
    const Point vo = d->getVisibleOrigin();
    label_ = LabelTTF::create(text, "", 22, Size(vs.width - 60, 0), TextHAlign::Center);
    label_->setColor(Color3B{255, 150, 130});
    label_->setAnchorPoint(Point(0.5f, 1.f));
    label_->setPosition(Point(vo.x + vs.width * 0.5f, vo.y + vs.height - 90));
    const Size size = label_->getContentSize();
    // The band is the label's child, so it goes when the label goes; its offset of 12 and 8 is
    // half the extra 24 and 16 points.
    if (LayerColor* band = LayerColor::create(Color4B{30, 10, 10, 215}, size.width + 24, size.height + 16)) {
        band->setPosition(Point(-12, -8));
        label_->addChild(band, -1);
    }
    addChild(label_);
    left_ = kSeconds;
}
