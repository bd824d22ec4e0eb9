#pragma once
// Packs frames onto one atlas picture in shelves (tallest first, 2 px apart, no rotation) and
// writes the sheet's XML property list in the format the engine's sprite-frame cache reads.

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int w = 0, h = 0;
    int x = 0, y = 0; // set by pack()
};

class SheetPacker {
public:
    static constexpr int kPadding = 2;
    // Places the items; chooses the atlas width among 512, 1024 and 2048 for the smallest area.
    // Returns false if they do not fit into 2048 x 4096.
    static bool pack(std::vector<PackItem>& items, int& atlasW, int& atlasH);
    // The property list text of a packed sheet, frames in the order given.
    static std::string plist(const std::vector<PackItem>& items, const std::string& textureFile, int atlasW,
                             int atlasH);
};

} // namespace assetgen
