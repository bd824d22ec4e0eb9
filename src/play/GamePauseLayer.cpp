#include "play/GamePauseLayer.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/GlobalData.h"
#include "data/Localization.h"
#include "host/HostBridge.h"
#include "menus/GameStartLayer.h"
#include "menus/SettingsLayer.h"
#include "widgets/BaseButton.h"

#include "engine/base/Boxed.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "widgets/SpriteHelper.h"

using tw::Point;

namespace {
constexpr float kSoundBelow = 70.f; // the sound switch's centre below the board's lower edge
constexpr float kSoundScale = 0.8f;
constexpr float kSettingsDx = 100.f; // the settings button right of the sound switch
} // namespace

GamePauseLayer::GamePauseLayer() {
    GameSound::pause();
}

GamePauseLayer::~GamePauseLayer() = default;

void GamePauseLayer::onEnter() {
    tw::Director::instance()->pause();
    BaseDialogLayer::onEnter();
}

void GamePauseLayer::onExit() {
    tw::Director::instance()->resume();
    BaseDialogLayer::onExit();
}

GamePauseLayer* GamePauseLayer::create() {
    return tw::createWith<GamePauseLayer>();
}

bool GamePauseLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const Point centre = getScreenCenter();

    addScreenBackground("dialog_bg_1.jpg");

    if (tw::Sprite* board = tw::Sprite::create("pause_bg.png")) {
        board->setPosition(centre);
        addChild(board);
        board_ = board;
        const float hw = board->getContentSize().width / 2;
        const float hh = board->getContentSize().height / 2;
        // The pressed look comes first here: these pictures are drawn the other way round.
        struct ButtonDef {
            int id;
            const char* stem;
            float dy;
        };
        const ButtonDef buttons[] = {{kResumeBtn, "resume_btn", 100.f},
                                     {kRestartBtn, "restart_btn", -10.f},
                                     {kHomeBtn, "home_btn", -130.f}};
        for (const ButtonDef& s : buttons) {
            const std::string first = Localization::imgNation(std::string(s.stem) + "_1", "png");
            const std::string second = Localization::imgNation(std::string(s.stem) + "_0", "png");
            BaseButton* b = BaseButton::create(first.c_str(), second.c_str(), false);
            if (!b) continue;
            b->setID(s.id);
            b->setTouchPriority(kDefaultTouchPriority);
            b->setTouchEvent(this, &GamePauseLayer::pressBtn);
            b->setPosition(Point(hw, hh + s.dy));
            board->addChild(b);
            buttons_[s.id] = b;
        }
        addSoundButton(GameSound::isSoundOn() || GameSound::isMusicOn());
        // The settings beside the sound switch: music and effects apart.
        if (BaseButton* b = BaseButton::create("settings_btn_0.png", "settings_btn_1.png", false)) {
            b->setID(kSettingsBtn);
            b->setTouchPriority(kDefaultTouchPriority);
            b->setTouchEvent(this, &GamePauseLayer::pressBtn);
            b->setScale(kSoundScale);
            b->setPosition(Point(hw + kSettingsDx, -kSoundBelow));
            board->addChild(b);
            buttons_[kSettingsBtn] = b;
        }
    }

    HostBridge::showInterstitial(0);
    return true;
}

void GamePauseLayer::addSoundButton(bool on) {
    if (!board_) return;
    BaseButton* b = BaseButton::create(GameSound::soundImage(on), nullptr, false);
    buttons_[kSoundBtn] = b;
    if (!b) return;
    b->setID(kSoundBtn);
    b->setTouchPriority(kDefaultTouchPriority);
    b->setTouchEvent(this, &GamePauseLayer::pressBtn);
    const tw::Size bs = board_->getContentSize();
    b->setScale(kSoundScale);
    b->setPosition(Point(bs.width / 2, -kSoundBelow));
    board_->addChild(b);
}

BaseButton* GamePauseLayer::getButton(int id) const {
    return id >= 0 && id <= kSettingsBtn ? buttons_[id] : nullptr;
}

void GamePauseLayer::pressBtn(BaseButton* btn) {
    if (!btn) return;
    if (btn->getID() == kSoundBtn) {
        // The switch as on the title screen; the dialog stays open and the sound stays paused
        // until the level resumes, at the new volume.
        const bool on = GameSound::switchSound();
        // The old button is inside its own click; it keeps itself alive until the click is done.
        btn->removeFromParent();
        addSoundButton(on);
        return;
    }
    if (btn->getID() == kSettingsBtn) {
        // The panel over this dialog; its switches hold at once, the sound button follows them.
        auto refresh = [this](bool) {
            if (buttons_[kSoundBtn]) buttons_[kSoundBtn]->removeFromParent();
            addSoundButton(GameSound::isSoundOn() || GameSound::isMusicOn());
        };
        if (SettingsLayer* panel = SettingsLayer::create(false, refresh)) addChild(panel, 1);
        return;
    }
    // Leaving the level removes the board, the HUD and this dialog; stay alive until done.
    tw::RefPtr<GamePauseLayer> keep(this);
    tw::MessageCenter& mc = tw::MessageCenter::instance();
    tw::Director::instance()->resume();
    int changeLayer = -1;
    switch (btn->getID()) {
    case kRestartBtn:
        GameSound::stop();
        // The level start dialog takes over above the paused board; its play button restarts.
        if (getParent())
            if (GameStartLayer* start = GameStartLayer::create()) getParent()->addChild(start);
        mc.post(msg::ShowItemsLayer, tw::BoxedBool::create(true));
        HostBridge::onEventValue("Button", "ClickPauseRestartBtn", GlobalData::instance()->getLv());
        break;
    case kResumeBtn:
        GameSound::resume();
        mc.post(msg::GameStatus, tw::BoxedInt::create(1));
        break;
    case kHomeBtn:
        GameSound::stop();
        mc.post(msg::ShowItemsLayer, tw::BoxedBool::create(true));
        changeLayer = 0;
        break;
    default:
        break;
    }
    if (getParent()) removeFromParent();
    if (changeLayer >= 0) mc.post(msg::ChangeLayer, tw::BoxedInt::create(changeLayer));
}
