#include "BoardApp.h"

#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shell/GameScene.h"
#include "shell/Screens.h"

#include <vector>

using namespace tw;

bool BoardApp::applicationDidFinishLaunching() {
    outcome_ = Outcome::NoScene;
    if (!AppDelegate::applicationDidFinishLaunching()) return false;
    auto* scene = dynamic_cast<GameScene*>(Director::instance()->getRunningScene());
    if (!scene || !scene->getContentHolder()) {
        tw::tellLine("tarnwick: the game's scene did not start");
        return false;
    }
    // The logo is the scene's one child above z-order 0; its sequence would lead to the title.
    std::vector<Node*> logos;
    for (Node* child : scene->getChildren())
        if (child->getZOrder() > 0) logos.push_back(child);
    for (Node* logo : logos) {
        logo->stopAllActions();
        logo->removeFromParent();
    }
    // What the end of the logo sequence does, without the title screen.
    auto& frames = SpriteFrameCache::instance();
    for (const char* sheet : {"action1.plist", "action2.plist", "action3.plist"})
        frames.addSpriteFramesWithFile(sheet);
    GlobalData* data = GlobalData::instance();
    levelCount_ = LevelData::levelCount(data->getGameJsonDic());
    // The host says what went wrong, once.
    if (levelCount_ == 0) {
        outcome_ = Outcome::NoLevelData;
        return false;
    }
    if (level_ < 1 || level_ > levelCount_) {
        outcome_ = Outcome::NoSuchLevel;
        return false;
    }
    data->setLv(level_);
    scene->waitChangeLayerMsg(BoxedInt::create(1));
    if (scene->getContentHolder()->getChildrenCount() == 0) {
        outcome_ = Outcome::NoBoard;
        return false;
    }
    // As when the start dialog's play button opens a board: the coin and item bar stays hidden.
    if (Node* items = screens::createItemsOverlay()) {
        items->setVisible(false);
        scene->addChild(items);
    }
    outcome_ = Outcome::Shown;
    logLine("tarnwick: level %d", level_);
    return true;
}
