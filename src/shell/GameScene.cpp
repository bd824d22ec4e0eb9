#include "shell/GameScene.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/InstallCheck.h"
#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "shell/ExitGameLayer.h"
#include "shell/InstallFaultLayer.h"
#include "shell/ScreenPictures.h"
#include "shell/Screens.h"
#include "widgets/SaveNotice.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace tw;

namespace {
constexpr int kNoticeZ = 50; // above the screens and the coin bar
} // namespace

GameScene* GameScene::create(const ServiceAddresses& services) {
    return createWith<GameScene>([&](GameScene* scene) {
        scene->services_ = services;
        return scene->init();
    });
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    random::seed(static_cast<long>(clock::seconds()));
    visibleSize_ = Director::instance()->getVisibleSize();
    visibleOrigin_ = Director::instance()->getVisibleOrigin();
    addChild(ExitGameLayer::create());
    holder_ = Node::create();
    addChild(holder_);
    showLogo();
    return true;
}

void GameScene::showLogo() {
    Sprite* logo = Sprite::create("platform_android/logo.png");
    if (!logo) {
        // Without the picture the sequence still runs, so the game still starts.
        logo = Sprite::create();
        logo->setContentSize(Size(640, 960));
    }
    // The picture at its own aspect on a backdrop of its colour that covers the window.
    logo_ = LayerColor::create(Color4B{0xe1, 0xf4, 0xd0, 0xff}, visibleSize_.width, visibleSize_.height);
    addChild(logo_, 1);
    logo_->addChild(logo);
    logoPicture_ = logo;
    fitLogo();
    const float fit = logo->getScaleX();
    logo->setScale(0);
    logo->runAction(Sequence::create({ScaleTo::create(0.5f, fit, fit), DelayTime::create(3.0f),
                                      CallFuncN::create(this, &GameScene::enterGame)}));
    // The logo's 3.5 s hide the loading: pictures decode on a worker, a few upload each frame.
    std::vector<std::string> pictures = ScreenPictures::sheets();
    for (std::string& p : ScreenPictures::afterLogo()) pictures.push_back(std::move(p));
    TextureCache::instance().preload(pictures);
    GlobalData::prepareLevels();
    schedule(&GameScene::loadDuringLogo);
}

void GameScene::fitLogo() {
    if (!logo_ || !logoPicture_) return;
    logo_->setPosition(visibleOrigin_);
    logo_->setContentSize(visibleSize_);
    logoPicture_->setPosition(visibleSize_.width * 0.5f, visibleSize_.height * 0.5f);
    const Size s = logoPicture_->getContentSize();
    // Fitted whole, never stretched.
    const float fit = (s.width > 0 && s.height > 0)
                          ? std::min(visibleSize_.width / s.width, visibleSize_.height / s.height)
                          : 1.f;
    logoPicture_->setScale(fit);
}

void GameScene::relayout() {
    Director* d = Director::instance();
    visibleSize_ = d->getVisibleSize();
    visibleOrigin_ = d->getVisibleOrigin();
    fitLogo();
    // Each screen that a new one replaces: made anew in its place, with its state carried over.
    auto remake = [](Node* parent, Node* old, const std::function<Node*()>& make) {
        const int z = old->getZOrder();
        const bool visible = old->isVisible();
        const screens::Carried state = screens::carriedState(old);
        old->removeFromParent(); // first: a map is the one map while it lives
        if (Node* fresh = make()) {
            fresh->setVisible(visible);
            parent->addChild(fresh, z);
            screens::restoreState(fresh, state);
        }
    };
    const std::vector<Node*> top(getChildren().begin(), getChildren().end());
    for (Node* n : top) {
        const screens::Kind kind = screens::kindOf(n); // n is gone once remade
        if (kind == screens::Kind::Title) remake(this, n, screens::createTitle);
        if (kind == screens::Kind::ItemsOverlay) remake(this, n, screens::createItemsOverlay);
    }
    const std::vector<Node*> held(holder_->getChildren().begin(), holder_->getChildren().end());
    for (Node* n : held)
        if (screens::kindOf(n) == screens::Kind::LevelMap)
            remake(holder_, n, [this] { return screens::createLevelMap(services_); });
}

void GameScene::loadDuringLogo(float) {
    // One piece a frame: each sheet once its picture is uploaded, then the global data, its levels'
    // tree a slice a frame.
    const std::vector<std::string> pictures = ScreenPictures::sheets();
    for (std::size_t i = 0; i < kSheetCount; ++i) {
        if (sheetLoaded_[i]) continue;
        if (!TextureCache::instance().textureForKey(pictures[i])) return;
        loadSheet(i);
        return;
    }
    constexpr double kTreeSliceMs = 2.0;
    if (!GlobalData::instance()->buildLevelTree(kTreeSliceMs)) return;
    finishLoading();
}

void GameScene::finishLoading() {
    unschedule(&GameScene::loadDuringLogo);
    if (loaded_) return;
    loaded_ = true;
    for (std::size_t i = 0; i < kSheetCount; ++i)
        if (!sheetLoaded_[i]) loadSheet(i);
    GlobalData::instance();
    // The map's pages follow the save, which the global data has just read.
    TextureCache::instance().preload(ScreenPictures::mapPages());
}

void GameScene::loadSheet(std::size_t i) {
    static const char* const kSheets[kSheetCount] = {"action1.plist", "action2.plist", "action3.plist"};
    SpriteFrameCache::instance().addSpriteFramesWithFile(kSheets[i]);
    sheetLoaded_[i] = true;
}

void GameScene::enterGame(Node* logo) {
    // The picture (the action's target) goes with its backdrop.
    if (logo_)
        logo_->removeFromParent();
    else if (logo)
        logo->removeFromParent();
    logo_ = nullptr;
    logoPicture_ = nullptr;
    TextureCache::instance().removeUnusedTextures(); // the full-screen logo is not shown again
    // Done already unless the logo was cut short.
    finishLoading();
    // Broken packaged files are an install fault: said once, plainly, instead of a broken game.
    if (const std::string fault = InstallCheck::problem(); !fault.empty()) {
        logLine("---*** Error: install fault: %s ***---", fault.c_str());
        if (InstallFaultLayer* notice = InstallFaultLayer::create(fault)) addChild(notice, 2);
        return;
    }
    // Over every screen from here on: says so while progress cannot be saved.
    if (SaveNotice* notice = SaveNotice::create()) addChild(notice, kNoticeZ);
    if (Node* title = screens::createTitle())
        addChild(title);
    else
        waitFirstLayerMsg(nullptr); // no title screen yet: go on as if the player had started
}

Node* GameScene::createMapOrNearest() {
    // Until the level map exists, the board of the current level stands in for it.
    if (Node* map = screens::createLevelMap(services_)) return map;
    return screens::createBoard();
}

void GameScene::onEnter() {
    auto& mc = MessageCenter::instance();
    subs_.add(mc.subscribe(this, &GameScene::waitChangeLayerMsg, msg::ChangeLayer));
    subs_.add(mc.subscribe(this, &GameScene::waitBASE_BUTTON_SOUND_EFFECTMsg, msg::BaseButtonSoundEffect));
    subs_.add(mc.subscribe(this, &GameScene::waitFirstLayerMsg, msg::FirstLayer));
    subs_.add(mc.subscribe(this, &GameScene::waitStartDialogShownMsg, msg::StartDialogShown));
    layoutListener_ = Director::instance()->addLayoutListener([this] { relayout(); });
    Scene::onEnter();
}

void GameScene::onExit() {
    Director::instance()->removeLayoutListener(layoutListener_);
    layoutListener_ = 0;
    subs_.clear();
    Scene::onExit();
}

void GameScene::waitFirstLayerMsg(Ref*) {
    // The start dialog opens from the map: its pictures decode while the map is looked at.
    TextureCache::instance().preload(ScreenPictures::startDialog());
    if (Node* map = createMapOrNearest()) holder_->addChild(map);
    if (Node* items = screens::createItemsOverlay()) addChild(items);
    // The title leaves the scene right after this message; its pictures go with the next frame.
    scheduleOnce(&GameScene::dropTitlePictures, 0.f);
}

void GameScene::waitStartDialogShownMsg(Ref*) {
    // Play is the dialog's way on: the board's pictures decode while it is looked at (after a level
    // the way back to the map let them go).
    TextureCache::instance().preload(ScreenPictures::board());
}

void GameScene::dropTitlePictures(float) {
    TextureCache::instance().removeUnusedTextures();
}

void GameScene::waitChangeLayerMsg(Ref* payload) {
    auto* code = dynamic_cast<BoxedInt*>(payload);
    // What the next screen shows stays through the clean-up (it is preloaded, so kept); what only
    // the old screens showed or were preloaded for (the title, map pages never shown) goes. A level
    // keeps the pictures of its end too, which get ready while it is played.
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> keep;
    if (code && code->getValue() == 0) keep = ScreenPictures::levelEnd();
    if (code && code->getValue() == 1) keep = ScreenPictures::levelStart();
    cache.dropPreloadsExcept(keep);
    cache.preload(keep);
    holder_->removeAllChildren();
    cache.removeUnusedTextures();
    GameSound::stop();
    if (!code) {
        logLine("---*** ChangeLayerMsg without a code ***---");
        return;
    }
    Node* next = nullptr;
    if (code->getValue() == 0) next = createMapOrNearest();
    if (code->getValue() == 1) next = screens::createBoard();
    if (next) holder_->addChild(next);
}

void GameScene::waitBASE_BUTTON_SOUND_EFFECTMsg(Ref*) {
    GameSound::playEffect("sound/click.wav");
}
