#include "shell/AppDelegate.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/SettingsStore.h"
#include "menus/GameFrontLayer.h"
#include "shell/GameScene.h"

using namespace tw;

bool AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::instance();
    d->setAnimationInterval(1.0 / 60.0);
    // Fixed height on screens at least as wide as 2:3; on taller ones the design width fills the
    // screen and the 640 x 960 area is centred, so every screen shows all of it.
    d->setDesignResolutionSize(640, 960, ResolutionPolicy::Expand);
    Data::installDescrambler();
    SettingsStore& settings = SettingsStore::instance();
    if (!settings.getBoolForKey("FirstEnerGame")) {
        settings.setBoolForKey("FirstEnerGame", true);
        settings.setBoolForKey("BGM", true);
        settings.setBoolForKey("EFFECT", true);
        settings.flush();
    }
    GameSound::applySoundSwitch();
    GameScene* scene = GameScene::create(services_);
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

void AppDelegate::endRun() {
    GlobalData::Clean();
    GameFrontLayer::setDailyBonusOffered(false);
}

void AppDelegate::applicationDidEnterBackground() {
    Director::instance()->stopAnimation();
    MessageCenter::instance().post(msg::EnterBackground);
    GameSound::pause();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::instance()->startAnimation();
    if (!Director::instance()->isPaused()) GameSound::resume(); // a paused level stays silent
}
