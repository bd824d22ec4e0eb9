#pragma once
// Short one-shot frame animations over single board cells, asked for by the tiles with
// "EffectMsg" {"type": BoxedInt, "gnp": BoxedInt}: type 1 the hit flash of a tile taken by a chain
// removal (with "sound/bomb1.mp3" 0.2 s after it starts), 2 the explosion of a tile destroyed by
// the bomb item, 101 the debris of a broken ice cover; any other type shows nothing. Each effect
// is a sprite at the cell's pixel centre that removes itself when its animation ends. Covers the
// screen, takes no touches, keeps no state between effects.
//
// Lifetime: made by the board with create(), given a copy of the board's grid with initGridData
// before the first effect, and added after the lightning layer; it lives as long as the board,
// and running effects go with it. The frames come from the sheets loaded when the game starts.

#include "board/Grid.h"

#include "engine/base/Geometry.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Layer.h"

namespace tw {
class ObjectArray;
class Sprite;
} // namespace tw

class GameEffectsLayer : public tw::Layer {
public:
    /// Values of "type" that show something.
    enum EffectType { kHit = 1, kBomb = 2, kShellCrack = 100, kIceDebris = 101 };
    /// Shards thrown off a cracking shell, and how long they fly.
    static constexpr int kShellShards = 6;
    static constexpr float kShardSeconds = 0.45f;
    /// Seconds from the start of a hit effect to its explosion sound.
    static constexpr float kHitSoundDelay = 0.2f;
    static constexpr const char* kHitSound = "sound/bomb1.mp3";
    /// Frame-name patterns, frame counts and seconds per frame of the three animations.
    static constexpr const char* kHitFrames = "Hit_%d.png";
    static constexpr int kHitFrameCount = 12;
    static constexpr float kHitDelay = 0.04f;
    static constexpr const char* kBombFrames = "bomb_%d.png";
    static constexpr int kBombFrameCount = 11;
    static constexpr float kBombDelay = 0.04f;
    static constexpr const char* kIceFrames = "IceDebris_%d.png";
    static constexpr int kIceFrameCount = 14;
    static constexpr float kIceDelay = 0.06f;

    /// Two-phase construction; nullptr if init fails.
    static GameEffectsLayer* create();
    /// Base layer init (failure returns false), then takes the screen size and origin.
    bool init() override;
    /// Copies the board's grid; used only to turn a cell number into its pixel centre.
    void initGridData(const Grid& grid);
    const Grid& getGrid() const { return grid_; }
    /// Subscribes waitEffectMsg to "EffectMsg", then enters the stage.
    void onEnter() override;
    /// Ends the subscription, then leaves the stage.
    void onExit() override;

    /// "EffectMsg": plays one effect at the cell's pixel centre. A payload that is not a Dictionary
    /// with BoxedInt "type" and "gnp" is ignored with a log line.
    void waitEffectMsg(tw::Ref* payload);
    /// Removes `node` from its parent (nothing for null): the end callback of every effect sprite.
    void removeSelf(tw::Node* node);
    /// The shards of a cracked shell flying off the cell at `at`.
    void crackShell(const tw::Point& at);
    /// Plays "sound/bomb1.mp3" if `value` is a BoxedInt 1, else nothing.
    void delayTimePlaySound(tw::Ref* value);

    /// The frame names "pattern" formatted with 0 .. count-1, as BoxedStrings (autoreleased).
    static tw::ObjectArray* frameNames(const char* pattern, int count);

private:
    /// Adds `sprite` at `at` with z-order `z`, playing the frames once, then removeSelf.
    void play(tw::Sprite* sprite, const tw::Point& at, int z, const char* pattern, int count, float delay);

    [[maybe_unused]] tw::Size screenSize_; // visible area, kept for layout
    [[maybe_unused]] tw::Point screenOrigin_;
    Grid grid_;
    tw::Subscription sub_; // held while on the stage
};
