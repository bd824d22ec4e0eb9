#include "play/ReadyGoLayer.h"

#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/Localization.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"

ReadyGoLayer* ReadyGoLayer::create() {
    return tw::createWith<ReadyGoLayer>();
}

ReadyGoLayer* ReadyGoLayer::createWithHint(const std::string& hint) {
    return tw::createWith<ReadyGoLayer>(&ReadyGoLayer::initWithHint, hint);
}

std::string ReadyGoLayer::shiftHint(int shift, bool chinese) {
    static const char* const kEnglish[] = {
        "down", "up", "left", "right", "to the middle row", "to the middle column"};
    static const char* const kChinese[] = {"向下", "向上", "向左", "向右", "向中间一行", "向中间一列"};
    if (shift < 1 || shift > 6) return {};
    const auto k = static_cast<std::size_t>(shift - 1);
    return chinese ? std::string("每消除一对，方块") + kChinese[k] + "滑动"
                   : std::string("Tiles slide ") + kEnglish[k] + " after each pair";
}

bool ReadyGoLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    setColor(tw::Color3B{10, 10, 10});
    setOpacity(static_cast<uint8_t>(kDimOpacity));
    startCountdown(nullptr);
    return true;
}

bool ReadyGoLayer::initWithHint(const std::string& hint) {
    if (!BaseDialogLayer::init()) return false;
    setColor(tw::Color3B{10, 10, 10});
    setOpacity(static_cast<uint8_t>(kDimOpacity));
    if (tw::LabelTTF* line = tw::LabelTTF::create(hint, "", 34)) {
        line->setPosition(getScreenCenter());
        addChild(line);
        line->runAction(
            tw::Sequence::create({tw::DelayTime::create(kHintSeconds - 0.3f), tw::FadeTo::create(0.3f, 0),
                                  tw::CallFuncN::create(this, &ReadyGoLayer::startCountdown)}));
    } else {
        startCountdown(nullptr);
    }
    return true;
}

void ReadyGoLayer::startCountdown(tw::Node* node) {
    if (node) node->removeFromParent();
    showWord(Localization::imgNation("ready", "png"), &ReadyGoLayer::ready);
    GameSound::playEffect("sound/ready1.mp3");
}

void ReadyGoLayer::showWord(const std::string& file, void (ReadyGoLayer::*done)(tw::Node*)) {
    tw::Sprite* word = tw::Sprite::create(file);
    if (!word) {
        // Without its picture the countdown still keeps its timing, so the level still starts.
        tw::logLine("---*** ReadyGoLayer: no picture %s ***---", file.c_str());
        word = tw::Sprite::create();
    }
    word->setPosition(getScreenCenter());
    addChild(word);
    // The word springs up to full size at full strength, holds so it can be read over a full board,
    // and only then grows away and fades: the same 0.6 s as before.
    word->setScale(0.5f);
    const float in = kWordSeconds * 0.25f, hold = kWordSeconds * 0.45f, out = kWordSeconds - in - hold;
    word->runAction(tw::Sequence::create({
        tw::EaseBackOut::create(tw::ScaleTo::create(in, 1.0f)),
        tw::DelayTime::create(hold),
        tw::Spawn::create({tw::FadeTo::create(out, 0), tw::ScaleTo::create(out, 1.3f)}),
        tw::CallFuncN::create(this, done),
    }));
}

void ReadyGoLayer::ready(tw::Node* node) {
    if (node) node->removeFromParent();
    showWord(Localization::imgNation("go", "png"), &ReadyGoLayer::go);
    GameSound::playEffect("sound/go1.mp3");
}

void ReadyGoLayer::go(tw::Node*) {
    // The running callback keeps this layer alive until it returns, so posting after the removal
    // is safe; the clock starts with the countdown already off the stage.
    removeFromParent();
    tw::MessageCenter::instance().post(msg::GameStatus, tw::BoxedInt::create(0));
}
