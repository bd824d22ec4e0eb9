#pragma once
// Frame sequences of the sprite sheets: tile removal, hint ring, hit flash, bomb blast, ice debris,
// star landing burst, the map's frontier marker and start arrow, and the walking creature.
// Sheets: action1 board effects, action2 creature and results bursts, action3 level-map markers.

#include "ArtContext.h"

namespace assetgen {

class EffectArt {
public:
    static void build(const ArtContext& ctx);

private:
    static Canvas removal(const ArtContext& ctx, double t);
    static Canvas hintRing(const ArtContext& ctx, double phase);
    static Canvas hit(const ArtContext& ctx, double t);
    static Canvas blast(const ArtContext& ctx, double t);
    static Canvas iceDebris(const ArtContext& ctx, double t);
    static Canvas victory(const ArtContext& ctx, double t);
    static Canvas marker(const ArtContext& ctx, double phase);
    static Canvas startArrow(const ArtContext& ctx, double phase);
    static Canvas creature(const ArtContext& ctx, double phase);
};

} // namespace assetgen
