#pragma once
// Every engine widget on one screen, built from the game's generated resources: labels of the
// three kinds, nine-slice panel, progress bar, batch node, inverted clipping, table view, lines.

#include "engine/scene/Scene.h"

class GalleryScene : public tw::Scene {
public:
    static GalleryScene* create();
    bool init() override;
};
