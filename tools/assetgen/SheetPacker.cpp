/*
 * Arranges rectangles in rows on an atlas and describes the result as a property list. Packing
 * works through the items from tallest to shortest, tries three widths and keeps the one with the
 * smallest area. The positions are written into the caller's items, whose order in the vector does
 * not change.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace assetgen {
namespace {

// Returns the height needed, or -1 if an item plus padding on both sides is wider than the atlas.
// At width 512, two items 300 wide cannot share a row, so the second starts a new one below the
// tallest item of the first.
int shelfLayout(std::vector<PackItem>& items, const std::vector<std::size_t>& order, int width) {
    int x = SheetPacker::kPadding, y = SheetPacker::kPadding, shelfH = 0;
    for (std::size_t idx : order) {
        PackItem& it = items[idx];
        if (it.w + 2 * SheetPacker::kPadding > width) return -1;
        if (x + it.w + SheetPacker::kPadding > width) {
            y += shelfH + SheetPacker::kPadding;
            x = SheetPacker::kPadding;
            shelfH = 0;
        }
        it.x = x;
        it.y = y;
        x += it.w + SheetPacker::kPadding;
        shelfH = std::max(shelfH, it.h);
    }
    return y + shelfH + SheetPacker::kPadding;
}

} // namespace

bool SheetPacker::pack(std::vector<PackItem>& items, int& atlasW, int& atlasH) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Similar heights next to each other waste less room in a row. The stable sort keeps items of
    // equal height in their given order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].h > items[b].h; });
    long best = std::numeric_limits<long>::max();
    int bestW = 0;
    for (int w : {512, 1024, 2048}) {
        int h = shelfLayout(items, order, w);
        if (h < 0 || h > 4096) continue;
        // Rounds up to a multiple of 4: 97 becomes 100 and 100 stays. As 4096 is itself a
        // multiple, this cannot pass the limit checked above.
        h = (h + 3) / 4 * 4;
        long area = static_cast<long>(w) * h;
        // With equal areas the narrower width wins, since it was tried first.
        if (area < best) {
            best = area;
            bestW = w;
        }
    }
    if (bestW == 0) return false;
    atlasW = bestW;
    // The layout runs again because each trial overwrote the positions, and the last trial need
    // not be the best one.
    atlasH = (shelfLayout(items, order, bestW) + 3) / 4 * 4;
    return true;
}

std::string SheetPacker::plist(const std::vector<PackItem>& items, const std::string& textureFile, int atlasW,
                               int atlasH) {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& it : items) {
        std::string wh = "{" + std::to_string(it.w) + "," + std::to_string(it.h) + "}";
        s += "        <key>" + it.name + "</key>\n        <dict>\n";
        s += "            <key>frame</key>\n            <string>{{" + std::to_string(it.x) + "," +
             std::to_string(it.y) + "}," + wh + "}</string>\n";
        // Frames are packed whole and upright, so the offset is zero and the source size equals
        // the frame size.
        s += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        s += "            <key>rotated</key>\n            <false/>\n";
        s += "            <key>sourceSize</key>\n            <string>" + wh + "</string>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    s += "        <key>format</key>\n        <integer>2</integer>\n";
    s += "        <key>textureFileName</key>\n        <string>" + textureFile + "</string>\n";
    s += "        <key>size</key>\n        <string>{" + std::to_string(atlasW) + "," +
         std::to_string(atlasH) + "}</string>\n";
    s += "    </dict>\n</dict>\n</plist>\n";
    return s;
}

} // namespace assetgen
