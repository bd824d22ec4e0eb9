#include "board/LinkSprite.h"

#include "board/FrameNames.h"
#include "board/LinkBoard.h"
#include "common/GameSound.h"
#include "common/Messages.h"
#include "data/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/Animation.h"
#include "engine/scene/TextureCache.h"

namespace {
// Size of the tile picture (one board cell), used when the picture is missing.
constexpr float kTileWidth = 64.f;
constexpr float kTileHeight = 81.f;
// The tile's face is drawn 4 points above the middle of its picture, over its lip.
constexpr float kFaceLift = 4.f;
} // namespace

LinkSprite::LinkSprite() = default;

LinkSprite* LinkSprite::create() {
    return tw::createWith<LinkSprite>();
}

LinkSprite::~LinkSprite() = default;

bool LinkSprite::init() {
    if (!initWithFile(kNormalImage)) {
        tw::logLine("---*** tile picture %s missing, the tile has no background ***---", kNormalImage);
        if (!Sprite::init()) return false;
        setContentSize(tw::Size(kTileWidth, kTileHeight));
    }
    gnp_ = -1;
    linkStatus_ = TileInfo::kInPlay;
    revealed_ = false;
    selectedLook_ = false;
    return true;
}

void LinkSprite::onEnter() {
    auto& mc = tw::MessageCenter::instance();
    subs_.add(mc.subscribe(this, &LinkSprite::waitLinkSpriteMsg, msg::LinkSprite));
    subs_.add(mc.subscribe(this, &LinkSprite::waitTouchMsg, msg::Touch));
    subs_.add(mc.subscribe(this, &LinkSprite::waitRefleshMsg, msg::Reflesh));
    tw::Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    Sprite::onEnter();
}

void LinkSprite::onExit() {
    subs_.clear();
    tw::Director::instance()->getTouchDispatcher()->removeDelegate(this);
    Sprite::onExit();
}

bool LinkSprite::onTouchBegan(tw::Touch* touch) {
    tw::Node* parent = getParent();
    if (!parent || !touch) return true;
    const tw::Point p = parent->convertTouchToNodeSpace(touch);
    // Tiles fill their cells edge to edge: the right and top edges belong to the neighbour, so one
    // touch never lands on two tiles.
    const tw::Rect box = boundingBox();
    if (p.x < box.getMinX() || p.x >= box.getMaxX() || p.y < box.getMinY() || p.y >= box.getMaxY())
        return true;
    if (linkStatus_ != TileInfo::kInPlay) return true;

    auto& mc = tw::MessageCenter::instance();
    mc.post(msg::Touch, tw::BoxedInt::create(0));
    if (coverType() == TileInfo::kIce || linkType() == TileInfo::kFixed) return true;

    // The board may start this tile's removal while it handles the selection.
    tw::RefPtr<LinkSprite> keep(this);
    if (onSelect_) onSelect_(this);
    mc.post(msg::LinkSprite, this);
    if (coverType() == TileInfo::kMystery) {
        revealed_ = true;
        if (tw::Node* cover = getChildByTag(kCoverTag)) cover->runAction(tw::FadeTo::create(0.2f, 0));
    }
    showSelectedLook(true);
    return true;
}

void LinkSprite::onTouchEnded(tw::Touch*) {
    if (revealed_ || coverType() != TileInfo::kMystery) return;
    if (tw::Node* cover = getChildByTag(kCoverTag)) {
        cover->stopAllActions();
        cover->setOpacity(255);
    }
}

void LinkSprite::waitLinkSpriteMsg(tw::Ref* payload) {
    auto* selected = dynamic_cast<LinkSprite*>(payload);
    // A tile on its way out shows its removal frames: putting the plain picture back would flash
    // an empty tile until the next frame of the animation.
    if (linkStatus_ == TileInfo::kInPlay && (!selected || selected->getGnp() != gnp_))
        showSelectedLook(false);
    tw::MessageCenter::instance().post(msg::Reflesh);
}

void LinkSprite::waitTouchMsg(tw::Ref* payload) {
    if (JsonRead::intValue(payload, -1) == 0) revealed_ = false;
}

void LinkSprite::waitRefleshMsg(tw::Ref*) {
    if (linkStatus_ != TileInfo::kInPlay) return; // its children went with the removal
    removeChildByTag(kHintTag);
}

void LinkSprite::show(Level::Effect effect) {
    tw::Node* cover = getChildByTag(kCoverTag);
    switch (effect) {
    case Level::Effect::Remove:
        runLinkAction(kRemove);
        break;
    case Level::Effect::CrackShell:
        // The shell cracks; the tile stays in play.
        if (cover) {
            cover->setOpacity(0);
            postEffect(TileInfo::kShell);
            coverType_ = TileInfo::kNoCover;
            // The freed tile pops once as its shell bursts.
            stopActionByTag(kPopTag);
            setScale(1.f);
            tw::Action* pop =
                tw::Sequence::create({tw::ScaleTo::create(0.08f, 1.18f), tw::ScaleTo::create(0.14f, 1.f)});
            pop->setTag(kPopTag);
            runAction(pop);
        }
        break;
    case Level::Effect::UncoverRemove:
        if (cover) cover->setOpacity(0);
        runLinkAction(kRemove);
        break;
    case Level::Effect::BreakIce:
        runLinkAction(kIceBreak);
        break;
    case Level::Effect::BonusRemove:
        runLinkAction(kBonus);
        break;
    case Level::Effect::BombRemove:
        runLinkAction(kBomb);
        break;
    }
}

void LinkSprite::runLinkAction(int kind) {
    switch (kind) {
    case kRemove: {
        linkStatus_ = TileInfo::kRemoving;
        removeAllChildren();
        tw::Animation* lk = FrameNames::animation("lk_%d.png", 14, 0.04f);
        runAction(tw::Sequence::create(
            {tw::Animate::create(lk), tw::CallFuncN::create(this, &LinkSprite::removeSelf)}));
        break;
    }
    case kBonus:
        linkStatus_ = TileInfo::kRemoving;
        runAction(tw::Sequence::create(
            {tw::DelayTime::create(0.2f), tw::CallFuncN::create(this, &LinkSprite::removeSelf)}));
        postEffect(kBonus);
        break;
    case kBomb:
        linkStatus_ = TileInfo::kRemoving;
        removeAllChildren();
        runAction(tw::Sequence::create(
            {tw::DelayTime::create(0.3f), tw::CallFuncN::create(this, &LinkSprite::removeSelf)}));
        postEffect(kBomb);
        break;
    case kHint:
        if (!getChildByTag(kHintTag)) {
            // Made from its first frame so it has its size at once, centred on the tile's face
            // (the face sits above the tile's lower lip).
            tw::Sprite* ring = tw::Sprite::createWithSpriteFrameName("Star_Circle_0.png");
            if (!ring) ring = tw::Sprite::create();
            ring->setAnchorPoint(tw::Point(0.5f, 0.5f));
            ring->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f + kFaceLift);
            ring->runAction(tw::RepeatForever::create(
                tw::Animate::create(FrameNames::animation("Star_Circle_%d.png", 32, 0.04f))));
            addChild(ring, 0, kHintTag);
        }
        break;
    case kIceBreak:
        if (tw::Node* cover = getChildByTag(kCoverTag)) {
            cover->setOpacity(0);
            postEffect(TileInfo::kIce);
            coverType_ = TileInfo::kNoCover;
            GameSound::playEffect("sound/icebreak1.mp3");
        }
        break;
    default:
        break;
    }
    tw::MessageCenter::instance().post(msg::CheckIsLink);
}

void LinkSprite::shake() {
    stopActionByTag(kShakeTag);
    setRotation(0);
    tw::Action* shake =
        tw::Sequence::create({tw::RotateTo::create(0.05f, -7.f), tw::RotateTo::create(0.1f, 7.f),
                              tw::RotateTo::create(0.05f, 0.f)});
    shake->setTag(kShakeTag);
    runAction(shake);
}

void LinkSprite::glideTo(const tw::Point& to, float seconds) {
    stopActionByTag(kGlideTag);
    restPosition_ = to;
    if (!isRunning() || getPosition().distance(to) < 0.5f) {
        setPosition(to);
        return;
    }
    // A re-deal is seen: the tile slides to its new cell instead of jumping there.
    tw::Action* glide = tw::EaseInOut::create(tw::MoveTo::create(seconds, to), 2.f);
    glide->setTag(kGlideTag);
    runAction(glide);
}

tw::Point LinkSprite::getRestPosition() const {
    return getActionByTag(kGlideTag) ? restPosition_ : getPosition();
}

void LinkSprite::removeSelf(tw::Node* node) {
    if (node) node->removeFromParent();
}

void LinkSprite::showSelectedLook(bool selected) {
    selectedLook_ = selected;
    tw::Texture2D* tex = tw::TextureCache::instance().addImage(selected ? kSelectedImage : kNormalImage);
    if (!tex) return;
    setTexture(tex);
    setTextureRect(
        tw::Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
}

void LinkSprite::postEffect(int type) {
    tw::Dictionary* d = tw::Dictionary::create();
    d->setObject(tw::BoxedInt::create(type), "type");
    d->setObject(tw::BoxedInt::create(gnp_), "gnp");
    tw::MessageCenter::instance().post(msg::Effect, d);
}
