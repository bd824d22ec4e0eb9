#include "EditorApp.h"

#include "data/Data.h"
#include "editor/ToolsScene.h"
#include "engine/platform/Director.h"

bool EditorApp::applicationDidFinishLaunching() {
    tw::Director* d = tw::Director::getInstance();
    d->setAnimationInterval(1.0 / 60.0);
    d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
    Data::installDescrambler();
    ToolsScene* scene = ToolsScene::create();
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void EditorApp::applicationDidEnterBackground() {
    tw::Director::getInstance()->stopAnimation();
}

void EditorApp::applicationWillEnterForeground() {
    tw::Director::getInstance()->startAnimation();
}
