/*
 * Turns each effect message into short-lived sprites over one cell. waitEffectMsg checks the
 * record, converts the cell number to a point through grid_, and picks the effect by type; play
 * runs frame animations and crackShell throws moving shards. Both end their action sequences with
 * removeSelf, so finished sprites need no list here. The grid must be set before the first
 * message, or the points are wrong.
 */
#include "play/GameEffectsLayer.h"

#include <cmath>

#include "common/GameSound.h"
#include "common/Messages.h"
#include "widgets/AnimationHelper.h"

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectArray.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

namespace {
// The int under `key`, or false when it is missing or not a BoxedInt.
bool intAt(tw::Dictionary* d, const char* key, int& out) {
    // The cast yields null for a missing entry and for one of another type, so both take the same
    // way out.
    auto* v = dynamic_cast<tw::BoxedInt*>(d->objectForKey(key));
    if (!v) return false;
    out = v->getValue();
    return true;
}
} // namespace

GameEffectsLayer* GameEffectsLayer::create() {
    return tw::createWith<GameEffectsLayer>();
}

bool GameEffectsLayer::init() {
    if (!tw::Layer::init()) return false;
    tw::Director* d = tw::Director::instance();
    screenSize_ = d->getVisibleSize();
    screenOrigin_ = d->getVisibleOrigin();
    return true;
}

void GameEffectsLayer::initGridData(const Grid& grid) {
    grid_ = grid;
}

void GameEffectsLayer::onEnter() {
    sub_ = tw::MessageCenter::instance().subscribe(this, &GameEffectsLayer::waitEffectMsg, msg::Effect);
    tw::Layer::onEnter();
}

void GameEffectsLayer::onExit() {
    // Dropped on leaving the stage, so messages posted while the layer is off it start no effects;
    // onEnter subscribes anew.
    sub_.reset();
    tw::Layer::onExit();
}

tw::ObjectArray* GameEffectsLayer::frameNames(const char* pattern, int count) {
    tw::ObjectArray* names = tw::ObjectArray::create();
    char buf[64];
    for (int i = 0; i < count; ++i) {
        // The pattern must hold exactly one %d. A count of 11 with "bomb_%d.png" gives bomb_0.png
        // to bomb_10.png; names over 63 characters would be cut.
        std::snprintf(buf, sizeof buf, pattern, i);
        names->addObject(tw::BoxedString::create(buf));
    }
    return names;
}

void GameEffectsLayer::waitEffectMsg(tw::Ref* payload) {
    auto* record = dynamic_cast<tw::Dictionary*>(payload);
    int type = 0, gnp = 0;
    if (!record || !intAt(record, "type", type) || !intAt(record, "gnp", gnp)) {
        tw::logLine("---*** GameEffectsLayer: EffectMsg without an int \"type\" and \"gnp\" ***---");
        return;
    }
    const tw::Point at = grid_.centreOf(CellPos::fromGnp(gnp));
    switch (type) {
    case kBomb:
        // The sprite starts without a picture; the animation supplies its frames.
        play(tw::Sprite::create(), at, 0, kBombFrames, kBombFrameCount, kBombDelay);
        break;
    case kHit:
        // Drawn at z-order 1, above bomb and ice effects at 0. The flash lasts 12 x 0.04 = 0.48 s,
        // so the sound at 0.2 s falls inside it.
        play(tw::Sprite::create(), at, 1, kHitFrames, kHitFrameCount, kHitDelay);
        // The explosion sound follows the flash, while the flash still runs.
        runAction(tw::Sequence::create({
            tw::DelayTime::create(kHitSoundDelay),
            tw::CallFuncO::create(this, &GameEffectsLayer::delayTimePlaySound,
                                  static_cast<tw::Ref*>(tw::BoxedInt::create(1))),
        }));
        break;
    case kIceDebris: {
        char first[64];
        std::snprintf(first, sizeof first, kIceFrames, 0);
        // Starts on its first frame, so a missing frame is logged here and no animation is begun.
        tw::Sprite* debris = tw::Sprite::createWithSpriteFrameName(first);
        if (!debris) {
            tw::logLine("---*** GameEffectsLayer: no frame %s ***---", first);
            return;
        }
        debris->setAnchorPoint(tw::Point(0.5f, 0.5f));
        play(debris, at, 0, kIceFrames, kIceFrameCount, kIceDelay);
        break;
    }
    case kShellCrack:
        crackShell(at);
        break;
    default:
        break; // anything else shows nothing
    }
}

void GameEffectsLayer::crackShell(const tw::Point& at) {
    // The shell bursts: shards fly out from the tile's edge, spin and fade, so a first pairing of a
    // shelled tile reads as a hit, not as a failed match.
    for (int i = 0; i < kShellShards; ++i) {
        tw::Sprite* shard = tw::Sprite::create("shell_shard.png");
        // All shards use the same picture, so one failure ends the loop.
        if (!shard) return;
        // Six shards stand 60 degrees apart, and the 0.4 radians turn the ring by about 23 degrees
        // so that none flies exactly sideways.
        const float a = static_cast<float>(i) * 6.2832f / kShellShards + 0.4f;
        const tw::Point dir(std::cos(a), std::sin(a));
        // The start ring is an ellipse, 18 to each side and 24 up and down.
        shard->setPosition(tw::Point(at.x + dir.x * 18, at.y + dir.y * 24));
        shard->setRotation(static_cast<float>(i) * 60.f);
        addChild(shard, 1);
        // Move, spin and fade run together for kShardSeconds, and removal waits for all three. The
        // extra -20 pulls shards down: one aimed straight up would rise 26, one aimed straight
        // down would drop 66. Odd and even shards spin opposite ways.
        shard->runAction(tw::Sequence::create({
            tw::Spawn::create({tw::MoveBy::create(kShardSeconds, tw::Point(dir.x * 46, dir.y * 46 - 20)),
                               tw::RotateBy::create(kShardSeconds, i % 2 ? 240.f : -240.f),
                               tw::FadeTo::create(kShardSeconds, 0)}),
            tw::CallFuncN::create(this, &GameEffectsLayer::removeSelf),
        }));
    }
}

// Takes any sprite, with or without a picture, and does nothing for null. The sprite belongs to
// this layer until the sequence reaches removeSelf, count x delay seconds later.
void GameEffectsLayer::play(tw::Sprite* sprite, const tw::Point& at, int z, const char* pattern, int count,
                            float delay) {
    if (!sprite) return;
    sprite->setPosition(at);
    addChild(sprite, z);
    tw::Animation* anim = AnimationHelper::createWithFrameArray(frameNames(pattern, count), delay);
    sprite->runAction(tw::Sequence::create({
        tw::Animate::create(anim),
        tw::CallFuncN::create(this, &GameEffectsLayer::removeSelf),
    }));
}

// Runs as the last step of a sprite's own sequence, so nothing may use the node after it.
void GameEffectsLayer::removeSelf(tw::Node* node) {
    if (node) node->removeFromParent();
}

void GameEffectsLayer::delayTimePlaySound(tw::Ref* value) {
    // The value travels boxed through the delayed call; anything but a BoxedInt of 1 stays silent.
    auto* v = dynamic_cast<tw::BoxedInt*>(value);
    if (v && v->getValue() == 1) GameSound::playEffect(kHitSound);
}
