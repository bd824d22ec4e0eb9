#include "EditorApp.h"

#include "data/Data.h"
#include "editor/ToolsScene.h"
#include "engine/director/Director.h"

bool EditorApp::applicationDidFinishLaunching() {
    tw::Director* d = tw::Director::instance();
    d->setAnimationInterval(1.0 / 60.0);
    // The game's screen fit: on screens narrower than 2:3 the width fits and the area is centred.
    d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::Expand);
    Data::installDescrambler();
    ToolsScene* scene = ToolsScene::create();
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void EditorApp::applicationDidEnterBackground() {
    tw::Director::instance()->stopAnimation();
}

void EditorApp::applicationWillEnterForeground() {
    tw::Director::instance()->startAnimation();
}
