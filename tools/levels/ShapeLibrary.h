#pragma once
// The board shapes of the campaign: silhouettes drawn on the board's 8 x 8 inner area, each named,
// with the symmetry it is drawn with, the family it belongs to (a section of the campaign takes its
// boards from one family), up to two block patterns that belong to the shape (a wall across a heart,
// pillars in a hall) and the place its covers go (a ring's inside, a diagonal, the outline).

#include <string>
#include <vector>

namespace leveltools {

/// How a silhouette maps onto itself.
enum class Symmetry {
    None,    ///< no symmetry
    Mirror,  ///< left-right mirror
    Flip,    ///< top-bottom mirror
    Both,    ///< left-right and top-bottom mirror
    Turn,    ///< half turn about the centre
    Quarter, ///< quarter turn about the centre (and so both mirrors or none)
};

/// Where a shape's covers (and shelled tiles) go first.
enum class CoverPattern {
    Scatter,  ///< anywhere
    Inside,   ///< next to an empty cell inside the board's box: the inner edge of a ring or frame
    Outline,  ///< the silhouette's outer edge
    Diagonal, ///< the board's two diagonals
    Core,     ///< nearest the board's centre
    Rows,     ///< every other row
    Columns,  ///< every other column
};

struct Shape {
    std::string name;
    std::string family;
    Symmetry symmetry = Symmetry::None;
    CoverPattern covers = CoverPattern::Scatter;
    /// Eight rows of eight cells, top row first: 'o' a fruit, 'a' a block of the first block pattern,
    /// 'b' one of the second, '#' one of both, '.' empty. Cells of a pattern not in use hold fruit.
    std::vector<std::string> rows;
};

class ShapeLibrary {
public:
    /// Every shape, grouped by family.
    static const std::vector<Shape>& all();
    /// The shape called `name`; nullptr when unknown.
    static const Shape* find(const std::string& name);
    /// The shapes of `family`, in the library's order.
    static std::vector<const Shape*> family(const std::string& family);
    /// The layout rows of `shape` with block pattern `blocks` (0 none, 1 'a', 2 'b'): 'o' a fruit,
    /// '#' a block, '.' empty, as LevelRecipe reads them.
    static std::vector<std::string> layout(const Shape& shape, int blocks);
    /// Block patterns the shape draws (0, 1 or 2).
    static int blockPatterns(const Shape& shape);
    /// Whether the cell (x, y) of the 8 x 8 area (0-based) lies on `shape`'s cover pattern.
    static bool onCoverPattern(const Shape& shape, int x, int y);
    /// Whether the silhouette (occupied cells) has the symmetry the shape declares.
    static bool hasSymmetry(const Shape& shape, Symmetry symmetry);
    static const char* symmetryName(Symmetry symmetry);
    /// The name of a layout as reports print it: the shape's name, with its block pattern.
    static std::string layoutName(const Shape& shape, int blocks);
};

} // namespace leveltools
