/*
 * Keeps one screen at a time in holder_ and swaps it on request. A ChangeLayer message replaces
 * the child with a level list or a board editor, while playTest replaces it with the game's board
 * and retains the editor in editor_. A set editor_ is what marks a running play-test, so the
 * message handler and the close guard look at it before anything else. playTest takes copies of
 * the level data and the save, and endPlayTest puts them back before it changes the screen.
 */
#include "editor/ToolsScene.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/JsonDic.h"
#include "editor/ToolsData.h"
#include "editor/ToolsFrontLayer.h"
#include "editor/ToolsLayer.h"
#include "play/GameLayer.h"
#include "play/Progress.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/SpriteFrameCache.h"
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
    return true;
}

void ToolsScene::onEnter() {
    sub_ = MessageCenter::instance().subscribe(this, &ToolsScene::waitChangeLayerMsg, msg::ChangeLayer);
    // Closing the window with an unsaved level asks first, as leaving it does.
    Director::instance()->setCloseGuard([this] {
        // During a play-test the board editor comes back first: its unsaved edit is asked about.
        if (editor_) endPlayTest();
        // The level list is not a ToolsLayer, so the cast gives null for it and the window closes
        // without a question.
        auto* board =
            holder_->getChildrenCount() ? dynamic_cast<ToolsLayer*>(holder_->getChildren().at(0)) : nullptr;
        return !board || board->mayClose();
    });
    Scene::onEnter();
}

void ToolsScene::onExit() {
    sub_.reset();
    // The guard captures this scene, so it has to be dropped before the scene goes away.
    Director::instance()->setCloseGuard({});
    Scene::onExit();
}

namespace {
// The Back button over a play-test's board, and the back key while it runs.
class PlayTestBar : public Layer {
public:
    static PlayTestBar* create(ToolsScene* scene) {
        return createWith<PlayTestBar>(&PlayTestBar::initFor, scene);
    }
    bool initFor(ToolsScene* scene) {
        if (!Layer::init()) return false;
        scene_ = scene;
        const Size size = Director::instance()->getVisibleSize();
        const Point origin = Director::instance()->getVisibleOrigin();
        BaseButton* back = BaseButton::create("tools/blank_btn.png", false);
        if (!back) return false;
        back->setScale(0.6f);
        back->setPosition(Point(origin.x + size.width - 60, origin.y + 30));
        back->setBtnName(ToolsData::instance()->getText("play2"), "", 40);
        back->setTouchPriority(kBackPriority);
        back->setTouchEvent(this, &PlayTestBar::pressBtn);
        addChild(back);
        setKeypadEnabled(true);
        return true;
    }
    // endPlayTest takes this bar off its parent, which can destroy it, so nothing may use the
    // bar's members after the call.
    void pressBtn(BaseButton*) { scene_->endPlayTest(); }
    void keyBackClicked() override { scene_->endPlayTest(); }

private:
    static constexpr int kBackPriority = -200; // above the board and its dialogs
    ToolsScene* scene_ = nullptr;              // the scene this bar is a child of
};
} // namespace

bool ToolsScene::playTest(const Json::Value& doc, int lv) {
    if (editor_ || holder_->getChildrenCount() == 0) return false;
    GlobalData* game = GlobalData::instance();
    // Both copies must be taken before replaceGameJson below, because endPlayTest restores from
    // them.
    gameBefore_ = game->getGameJsonValue();
    saveBefore_ = game->getDataJsonValue();
    for (const char* sheet : {"action1.plist", "action2.plist", "action3.plist"})
        SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    // The level data is handed over in two forms, JSON and dictionary tree, both built from the
    // same document so that they agree.
    RefPtr<Dictionary> tree(Dictionary::create());
    JsonDic::parseJsonToDic(tree.get(), doc);
    game->replaceGameJson(Json::Value(doc), tree.get());
    game->setLv(lv);
    // Progress is built from the game's data, so the level data and the level number have to be in
    // place first.
    Node* board = GameLayer::create(Progress(*game));
    if (!board) {
        // editor_ is still null here, so this call restores the data and returns before it touches
        // the holder. The board editor stays on screen.
        endPlayTest();
        return false;
    }
    // Retained before the holder lets go of its children; the other way round the editor could be
    // destroyed with its unsaved edit.
    editor_ = holder_->getChildren().at(0);
    holder_->removeAllChildren();
    holder_->addChild(board);
    playBar_ = PlayTestBar::create(this);
    // The bar is a child of the scene and not of the holder, so child 0 of the holder is still the
    // board.
    if (playBar_) addChild(playBar_, kPlayBarZ);
    logLine("---*** editor: play-test of level %d ***---", lv);
    return true;
}

void ToolsScene::endPlayTest() {
    // The game's data as it was: a won play-test leaves no record in the save.
    GlobalData* game = GlobalData::instance();
    RefPtr<Dictionary> tree(Dictionary::create());
    JsonDic::parseJsonToDic(tree.get(), gameBefore_);
    game->replaceGameJson(Json::Value(gameBefore_), tree.get());
    // The save is written back only when the play changed it, and a null copy is never written
    // over it.
    if (!saveBefore_.isNull() && !(game->getDataJsonValue() == saveBefore_)) {
        game->saveDataValue(saveBefore_);
        GlobalData::finishSaves();
    }
    if (!editor_) return;
    // The local reference keeps the editor alive between clearing editor_ and adding it to the
    // holder again.
    RefPtr<Node> editor = editor_;
    editor_ = nullptr;
    if (playBar_) playBar_->removeFromParent();
    playBar_ = nullptr;
    holder_->removeAllChildren();
    GameSound::stop();
    holder_->addChild(editor.get());
    logLine("---*** editor: back from the play-test ***---");
}

Node* ToolsScene::getPlayTestBoard() const {
    // Without a play-test, child 0 is the level list or the board editor, so editor_ is tested
    // first.
    return editor_ && holder_->getChildrenCount() ? holder_->getChildren().at(0) : nullptr;
}

void ToolsScene::waitChangeLayerMsg(Ref* payload) {
    // Any end of a play-test's level (results, the pause menu) goes back to the board editor.
    if (editor_) {
        endPlayTest();
        return;
    }
    holder_->removeAllChildren();
    // Comes after the old screen is removed, since its sprites would otherwise still be using
    // their textures.
    TextureCache::instance().removeUnusedTextures();
    // A null payload or one of another type gives null here. The holder has been emptied by then
    // and stays empty.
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
