#pragma once
// Every sound of the game, synthesised: short effects for clicks, the countdown, pairs, misses,
// ice, items, warnings and results, and a looping background tune of 32 seconds.

#include "ArtContext.h"
#include "SoundSynth.h"

namespace assetgen {

class SoundArt {
public:
    static void build(const ArtContext& ctx);
    // The background tune (exposed for its own check of loop length).
    static SoundSynth tune();

private:
    static void put(const ArtContext& ctx, const char* name, SoundSynth& s, double fade = 0.05);
};

} // namespace assetgen
