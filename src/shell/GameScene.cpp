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
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "shell/ExitGameLayer.h"
#include "shell/InstallFaultLayer.h"
#include "shell/ScreenPictures.h"
#include "shell/Screens.h"
#include "widgets/SaveNotice.h"

#include <algorithm>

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
    // The studio's picture keeps its own shape; the screen beyond it takes its edge rows and
    // columns, stretched, so the whole screen grows in as one.
    Node* logo = Node::create();
    logo->setAnchorPoint(Point(0.5f, 0.5f));
    Sprite* picture = Sprite::create("platform_android/logo.png");
    const Size s = picture ? picture->getContentSize() : Size();
    const float scale = s.width > 0 && s.height > 0
                            ? std::min(visibleSize_.width / s.width, visibleSize_.height / s.height)
                            : 1.f;
    const Size local(visibleSize_.width / scale, visibleSize_.height / scale);
    logo->setContentSize(local);
    if (picture) {
        const Point mid(local.width / 2, local.height / 2);
        picture->setPosition(mid);
        logo->addChild(picture, 1);
        const float sideW = (local.width - s.width) / 2, bandH = (local.height - s.height) / 2;
        struct Edge {
            Rect texel;       // one row or column of the picture, in its pixels (y down)
            Point anchor, at; // where the stretched strip joins the picture
            Size size;        // the strip's size on screen, in the logo's points
        };
        const Edge edges[] = {
            {Rect(0, 0, 1, s.height), Point(1, 0.5f), Point(mid.x - s.width / 2, mid.y),
             Size(sideW, s.height)},
            {Rect(s.width - 1, 0, 1, s.height), Point(0, 0.5f), Point(mid.x + s.width / 2, mid.y),
             Size(sideW, s.height)},
            {Rect(0, 0, s.width, 1), Point(0.5f, 0), Point(mid.x, mid.y + s.height / 2),
             Size(s.width, bandH)},
            {Rect(0, s.height - 1, s.width, 1), Point(0.5f, 1), Point(mid.x, mid.y - s.height / 2),
             Size(s.width, bandH)},
        };
        for (const Edge& e : edges) {
            if (e.size.width < 0.5f || e.size.height < 0.5f) continue;
            Sprite* strip = Sprite::createWithTexture(picture->getTexture(), e.texel);
            if (!strip) continue;
            strip->setAnchorPoint(e.anchor);
            strip->setPosition(e.at);
            strip->setScaleX(e.size.width / e.texel.size.width);
            strip->setScaleY(e.size.height / e.texel.size.height);
            logo->addChild(strip);
        }
    }
    logo->setPosition(visibleOrigin_.x + visibleSize_.width * 0.5f,
                      visibleOrigin_.y + visibleSize_.height * 0.5f);
    addChild(logo, 1);
    logo->setScale(0);
    logo->runAction(Sequence::create({ScaleTo::create(0.5f, scale), DelayTime::create(3.0f),
                                      CallFuncN::create(this, &GameScene::enterGame)}));
    // The logo's 3.5 s hide the loading: pictures decode on a worker, a few upload each frame.
    std::vector<std::string> pictures = ScreenPictures::sheets();
    for (std::string& p : ScreenPictures::afterLogo()) pictures.push_back(std::move(p));
    TextureCache::instance().preload(pictures);
    schedule(&GameScene::loadDuringLogo);
}

void GameScene::loadDuringLogo(float) {
    // One piece a frame: each sheet once its picture is uploaded, then the global data.
    const std::vector<std::string> pictures = ScreenPictures::sheets();
    for (std::size_t i = 0; i < kSheetCount; ++i) {
        if (sheetLoaded_[i]) continue;
        if (!TextureCache::instance().textureForKey(pictures[i])) return;
        loadSheet(i);
        return;
    }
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
    if (logo) logo->removeFromParent();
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
    Scene::onEnter();
}

void GameScene::onExit() {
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
