/*
 * Sets up the director at launch and hands it the demo scene, then stops and restarts the
 * director's animation as the application goes to the background and comes back.
 */
#include "DemoApp.h"

#include "demo/DemoScene.h"
#include "engine/director/Director.h"

bool DemoApp::applicationDidFinishLaunching() {
    tw::Director* d = tw::Director::instance();
    d->setAnimationInterval(1.0 / 60.0);
    d->setDesignResolutionSize(640, 960, tw::ResolutionPolicy::FixedHeight);
    d->setClearColor({24, 52, 40, 255});
    tw::Scene* scene = DemoScene::create();
    // Without a scene the launch reports failure before runWithScene is reached.
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    tw::Director::instance()->stopAnimation();
}

void DemoApp::applicationWillEnterForeground() {
    tw::Director::instance()->startAnimation();
}

std::unique_ptr<tw::Application> tw_demo_create_application() {
    return std::make_unique<DemoApp>();
}
