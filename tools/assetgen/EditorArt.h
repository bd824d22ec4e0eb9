#pragma once
// Pictures of the level editor under "tools/": its background, cells, list buttons, header and
// badges, palette titles, command buttons, placement radio buttons, arrows and the dialog panel.
// Editor pictures carry both languages, since the editor is a tool for the designers.

#include "ArtContext.h"

namespace assetgen {

class EditorArt {
public:
    static void build(const ArtContext& ctx);

private:
    static Canvas textButton(const ArtContext& ctx, int w, int h, const char* text, const Rgba& base,
                             int state, Icon icon, bool withIcon);
};

} // namespace assetgen
