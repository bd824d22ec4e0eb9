#include "editor/ToolsScene.h"

#include "common/Messages.h"
#include "editor/EditorNotice.h"
#include "editor/ToolsFrontLayer.h"
#include "editor/ToolsLayer.h"

#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/TextureCache.h"

using namespace tw;

ToolsScene* ToolsScene::create() {
    return createWith<ToolsScene>();
}

bool ToolsScene::init() {
    if (!Scene::init()) return false;
    random::seed(static_cast<long>(clock::seconds()));
    visibleSize_ = Director::instance()->getVisibleSize();
    visibleOrigin_ = Director::instance()->getVisibleOrigin();
    holder_ = Node::create();
    addChild(holder_);
    if (Node* list = ToolsFrontLayer::create()) holder_->addChild(list);
    // A failed write is told over any screen, without a box that stops the frames.
    if (Node* notice = EditorNotice::create()) addChild(notice, 100);
    return true;
}

void ToolsScene::onEnter() {
    sub_ = MessageCenter::instance().subscribe(this, &ToolsScene::waitChangeLayerMsg, msg::ChangeLayer);
    // Closing the window with an unsaved level asks first, as leaving it does.
    Director::instance()->setCloseGuard([this] {
        auto* board =
            holder_->getChildrenCount() ? dynamic_cast<ToolsLayer*>(holder_->getChildren().at(0)) : nullptr;
        return !board || board->mayClose();
    });
    Scene::onEnter();
}

void ToolsScene::onExit() {
    sub_.reset();
    Director::instance()->setCloseGuard({});
    Scene::onExit();
}

void ToolsScene::waitChangeLayerMsg(Ref* payload) {
    holder_->removeAllChildren();
    TextureCache::instance().removeUnusedTextures();
    auto* code = dynamic_cast<BoxedInt*>(payload);
    if (!code) {
        logLine("---*** ChangeLayerMsg without a code ***---");
        return;
    }
    Node* next = nullptr;
    if (code->getValue() == 0) next = ToolsFrontLayer::create();
    if (code->getValue() == 1) next = ToolsLayer::create();
    if (next) holder_->addChild(next);
}
