#pragma once
// The data side of the generator, read from the recipe folder:
//  required.txt  every resource name the game asks for (the generator checks it produced them all);
//  texts.txt     the language-dependent text pictures: stem, kind, size, English and Chinese text;
//  tiles.txt     the tile faces, blocks and covers: file name, kind, design, tile type and id;
//  map_positions.txt  the level buttons' places on the two kinds of map page.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// One line of required.txt, before the expansion of its range and languages.
struct RequiredItem {
    std::string pattern;        // a name, possibly with one %d
    int first = 0, last = -1;   // range for %d (last < first: no range)
    bool asFile = true;         // must exist as a file in the output folder
    bool asFrame = false;       // must exist as a frame of a sprite sheet
    bool lang = false;          // one name per language: suffix EN / CH before the extension
    int glyphW = 0, glyphH = 0; // character map: glyph cell size
    char firstChar = 0;         // character map: first character
};

struct TextRecipe {
    std::string stem; // picture name without language suffix and extension
    std::string kind; // drawing style (see TextArt)
    int width = 0, height = 0;
    std::string en, zh;
};

struct TileRecipe {
    std::string name;   // picture file name
    std::string kind;   // fruit, block, cover, eraser
    std::string design; // which drawing
    int type = 0, id = 0;
};

struct MapPosition {
    int set = 0, index = 0; // set 0: first map page, set 1: every later page
    double x = 0, y = 0;    // overlay coordinates, origin at the lower left
};

class RecipeBook {
public:
    // Reads the three files of the folder; false (with messages) on any error.
    bool load(const std::filesystem::path& dir);

    const std::vector<RequiredItem>& required() const { return required_; }
    const std::vector<TextRecipe>& texts() const { return texts_; }
    const std::vector<TileRecipe>& tiles() const { return tiles_; }
    // The positions of one set, in index order.
    std::vector<MapPosition> mapPositions(int set) const;
    // The text recipe of a stem, or nullptr.
    const TextRecipe* text(const std::string& stem) const;
    // The required item of a character-map picture, or nullptr.
    const RequiredItem* charMap(const std::string& name) const;

    // All concrete names of an item: range and languages expanded.
    static std::vector<std::string> expand(const RequiredItem& item);
    // Parses one line of required.txt (comments and blank lines give false without an error).
    static bool parseRequired(const std::string& line, RequiredItem& out, std::string& error);

private:
    std::vector<RequiredItem> required_;
    std::vector<TextRecipe> texts_;
    std::vector<TileRecipe> tiles_;
    std::vector<MapPosition> positions_;
    std::map<std::string, std::size_t> textIndex_;
};

} // namespace assetgen
