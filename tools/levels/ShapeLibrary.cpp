/*
 * Keeps a fixed table of 8x8 board outlines drawn as text and answers questions about them. A
 * caller takes a shape from all(), find() or family(), asks blockPatterns() how high the block
 * number may go, and passes that number to layout() for the finished rows and to layoutName() for
 * a matching label. onCoverPattern() and hasSymmetry() work cell by cell on the same drawing
 * through one bounds-checked test, occupied(). The table is the only shared state and is constant,
 * so the calls can come in any order.
 */
#include "ShapeLibrary.h"

#include <algorithm>
#include <cstdlib>

namespace leveltools {

namespace {

using S = Symmetry;
using C = CoverPattern;

// Tells whether a cell of the drawing holds anything, whatever its letter: only '.' is empty.
// Coordinates off the board count as empty rather than as an error, and the neighbour search in
// onCoverPattern() relies on that when it walks past the edge. Rows are indexed first, so y picks
// the string and x the character in it.
bool occupied(const Shape& s, int x, int y) {
    // This must come before the lookup, because a negative coordinate cast to size_t would turn
    // into a huge index.
    if (x < 0 || y < 0 || x > 7 || y > 7) return false;
    return s.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '.';
}

} // namespace

// Families in the campaign's order: small boards for the first page, rooms for the blocks, big letters
// for more fruit kinds, stars for shells (along their diagonals), rings for ice (on their inner edge),
// hearts and flowers for bonus covers, islands for mystery covers, pictures of things, patterns and
// stairs for the mixes of covers; then one small family per direction of the shifting boards (each
// shape settled the way its tiles slide) and currents for the shifting boards with covers.
const std::vector<Shape>& ShapeLibrary::all() {
    // Built on the first call and kept until the program ends, which is why find() and family()
    // can hand out plain pointers into it. Each entry gives name, family, symmetry, cover pattern
    // and eight rows from top to bottom. In a row '.' is empty and 'o' a plain cell, while 'a' and
    // 'b' are plain cells that become blocks under block number 1 or 2. Every row needs exactly
    // eight characters, since occupied() checks the coordinates against the board and not against
    // the string's length. The order of entries is the order family() returns.
    static const std::vector<Shape> kShapes = {
        // small
        {"little plus",
         "small",
         S::Quarter,
         C::Core,
         {"........", "...oo...", "...oo...", ".oooooo.", ".oooooo.", "...oo...", "...oo...", "........"}},
        {"little diamond",
         "small",
         S::Quarter,
         C::Outline,
         {"........", "...oo...", "..oooo..", ".oooooo.", ".oooooo.", "..oooo..", "...oo...", "........"}},
        {"little ring",
         "small",
         S::Quarter,
         C::Inside,
         {"........", ".oooooo.", ".oooooo.", ".oo..oo.", ".oo..oo.", ".oooooo.", ".oooooo.", "........"}},
        {"bow tie",
         "small",
         S::Both,
         C::Diagonal,
         {"........", "oo....oo", "ooo..ooo", "oooooooo", "oooooooo", "ooo..ooo", "oo....oo", "........"}},
        {"little heart",
         "small",
         S::Mirror,
         C::Core,
         {".oo..oo.", "oooooooo", "oooooooo", "oooooooo", ".oooooo.", "..oooo..", "...oo...", "........"}},
        // rooms
        {"great hall",
         "rooms",
         S::Quarter,
         C::Scatter,
         {"oooooooo", "oaooooao", "oobooboo", "oooooooo", "oooooooo", "oobooboo", "oaooooao", "oooooooo"}},
        {"cloister",
         "rooms",
         S::Quarter,
         C::Inside,
         {"oooooooo", "oboooobo", "ooaooaoo", "ooo..ooo", "ooo..ooo", "ooaooaoo", "oboooobo", "oooooooo"}},
        {"courtyard",
         "rooms",
         S::Both,
         C::Inside,
         {"oooooooo", "oaooooao", "ooo..ooo", "obo..obo", "obo..obo", "ooo..ooo", "oaooooao", "oooooooo"}},
        {"gallery",
         "rooms",
         S::Both,
         C::Rows,
         {"........", "oooooooo", "oaoaaoao", "ooobbooo", "ooobbooo", "oaoaaoao", "oooooooo", "........"}},
        {"barracks",
         "rooms",
         S::Both,
         C::Columns,
         {".oooooo.", "ooaooaoo", "ooaooaoo", "oboooobo", "oboooobo", "ooaooaoo", "ooaooaoo", ".oooooo."}},
        {"chapel",
         "rooms",
         S::Mirror,
         C::Core,
         {"..oooo..", "..oaao..", "oooooooo", "oboooobo", "oooooooo", "..oaao..", "..oooo..", "..oooo.."}},
        {"twin rooms",
         "rooms",
         S::Both,
         C::Columns,
         {"ooo..ooo", "oaobboao", "ooo..ooo", "ooo..ooo", "ooo..ooo", "ooo..ooo", "oaobboao", "ooo..ooo"}},
        {"tower",
         "rooms",
         S::Mirror,
         C::Outline,
         {"..oooo..", "..oaao..", "..oooo..", ".oooooo.", ".oboobo.", "oooooooo", "oooooooo", "oaooooao"}},
        {"fortress",
         "rooms",
         S::Quarter,
         C::Outline,
         {"ooo..ooo", "oaooooao", "oooooooo", ".oobboo.", ".oobboo.", "oooooooo", "oaooooao", "ooo..ooo"}},
        {"arena",
         "rooms",
         S::Quarter,
         C::Core,
         {"..oooo..", ".oooooo.", "ooaooaoo", "ooobbooo", "ooobbooo", "ooaooaoo", ".oooooo.", "..oooo.."}},
        // letters
        {"letter H",
         "letters",
         S::Both,
         C::Columns,
         {"ooo..ooo", "ooo..ooo", "ooo..ooo", "oooaaooo", "oooaaooo", "ooo..ooo", "ooo..ooo", "ooo..ooo"}},
        {"letter T",
         "letters",
         S::Mirror,
         C::Rows,
         {"oooooooo", "oooooooo", "..oooo..", "..oooo..", "..oaao..", "..oooo..", "..oooo..", "..oooo.."}},
        {"letter U",
         "letters",
         S::Mirror,
         C::Outline,
         {"ooo..ooo", "ooo..ooo", "ooo..ooo", "oao..oao", "ooo..ooo", "ooo..ooo", "oooooooo", ".oooooo."}},
        {"letter X",
         "letters",
         S::Quarter,
         C::Diagonal,
         {"oo....oo", "ooo..ooo", ".oooooo.", "..oaao..", "..oaao..", ".oooooo.", "ooo..ooo", "oo....oo"}},
        {"letter E",
         "letters",
         S::Flip,
         C::Rows,
         {"oooooooo", "oooooooo", "ooo.....", "oooaoo..", "oooaoo..", "ooo.....", "oooooooo", "oooooooo"}},
        {"letter L",
         "letters",
         S::None,
         C::Outline,
         {"oooo....", "oooo....", "oooo....", "oooo....", "oaoo....", "oooo....", "oooooaoo", "oooooooo"}},
        {"letter S",
         "letters",
         S::Turn,
         C::Rows,
         {".ooooooo", "oooooooo", "ooo.....", "ooaooooo", "oooooaoo", ".....ooo", "oooooooo", "ooooooo."}},
        // stars
        {"star",
         "stars",
         S::Mirror,
         C::Diagonal,
         {"...oo...", "...oo...", "boooooob", ".ooaaoo.", "..oooo..", ".oooooo.", "ooo..ooo", "oo....oo"}},
        {"sun",
         "stars",
         S::Quarter,
         C::Diagonal,
         {"o..oo..o", ".boooob.", ".oooooo.", "oooaaooo", "oooaaooo", ".oooooo.", ".boooob.", "o..oo..o"}},
        {"snowflake",
         "stars",
         S::Quarter,
         C::Diagonal,
         {"o..oo..o", ".o.oo.o.", "..oooo..", "booaaoob", "booaaoob", "..oooo..", ".o.oo.o.", "o..oo..o"}},
        {"diamond",
         "stars",
         S::Quarter,
         C::Diagonal,
         {"...oo...", "..oooo..", ".oooooo.", "booaaoob", "booaaoob", ".oooooo.", "..oooo..", "...oo..."}},
        {"envelope",
         "stars",
         S::Quarter,
         C::Diagonal,
         {"aooooooa", "oo....oo", "o.o..o.o", "o..bb..o", "o..bb..o", "o.o..o.o", "oo....oo", "aooooooa"}},
        {"kite",
         "stars",
         S::Mirror,
         C::Diagonal,
         {"...oo...", "..boob..", ".oooooo.", "oooaaooo", ".oooooo.", "..oooo..", "...oo...", "...oo..."}},
        {"crown",
         "stars",
         S::Mirror,
         C::Diagonal,
         {"........", "o..oo..o", "oo.oo.oo", "oooooooo", "ooobbooo", "oaooooao", "oooooooo", "........"}},
        {"hourglass",
         "stars",
         S::Both,
         C::Diagonal,
         {"aooooooa", ".oooooo.", "..oooo..", "...bb...", "...bb...", "..oooo..", ".oooooo.", "aooooooa"}},
        // rings
        {"ring",
         "rings",
         S::Quarter,
         C::Inside,
         {"..oaao..", ".oooooo.", "ooo..ooo", "bo....ob", "bo....ob", "ooo..ooo", ".oooooo.", "..oaao.."}},
        {"square frame",
         "rings",
         S::Quarter,
         C::Inside,
         {"ooobbooo", "oaooooao", "oo....oo", "oo....oo", "oo....oo", "oo....oo", "oaooooao", "ooobbooo"}},
        {"double ring",
         "rings",
         S::Quarter,
         C::Inside,
         {"oooaaooo", "o......o", "o.obbo.o", "o.o..o.o", "o.o..o.o", "o.obbo.o", "o......o", "oooaaooo"}},
        {"eye",
         "rings",
         S::Both,
         C::Inside,
         {"..obbo..", ".oooooo.", "oo....oo", "o..aa..o", "o..aa..o", "oo....oo", ".oooooo.", "..obbo.."}},
        {"horseshoe",
         "rings",
         S::Mirror,
         C::Inside,
         {"..oooo..", ".oboobo.", "ooo..ooo", "oo....oo", "oo....oo", "oo....oo", "oo....oo", "aa....aa"}},
        {"four windows",
         "rings",
         S::Quarter,
         C::Inside,
         {"boooooob", "o..oo..o", "o..oo..o", "oooaaooo", "oooaaooo", "o..oo..o", "o..oo..o", "boooooob"}},
        {"keyhole",
         "rings",
         S::Mirror,
         C::Inside,
         {"oooaaooo", "ooo..ooo", "ob....bo", "ob....bo", "ooo..ooo", "ooo..ooo", "oo....oo", "oooaaooo"}},
        {"swiss cheese",
         "rings",
         S::Quarter,
         C::Inside,
         {"oooooooo", "boooooob", "oo.oo.oo", "oooaaooo", "oooaaooo", "oo.oo.oo", "boooooob", "oooooooo"}},
        // hearts
        {"heart",
         "hearts",
         S::Mirror,
         C::Core,
         {".oo..oo.", "ooobbooo", "oooooooo", "oaaooaao", "oooooooo", ".oooooo.", "..oooo..", "...oo..."}},
        {"clover",
         "hearts",
         S::Both,
         C::Core,
         {".oo..oo.", "boooooob", "oooooooo", ".ooaaoo.", ".ooaaoo.", "oooooooo", "boooooob", ".oo..oo."}},
        {"tulip",
         "hearts",
         S::Mirror,
         C::Core,
         {"oo.oo.oo", "ooobbooo", "ooaooaoo", ".oooooo.", "..oooo..", "...oo...", "oo.oo.oo", "...oo..."}},
        {"bell",
         "hearts",
         S::Mirror,
         C::Core,
         {"...oo...", "..oooo..", ".oooooo.", ".oobboo.", ".oooooo.", "aooooooa", "oooooooo", "...oo..."}},
        {"apple",
         "hearts",
         S::Mirror,
         C::Core,
         {"...oo...", ".oo..oo.", "boooooob", "oooooooo", "ooaaaaoo", "oooooooo", ".oooooo.", "..oooo.."}},
        {"goblet",
         "hearts",
         S::Mirror,
         C::Core,
         {"oooaaooo", "oooooooo", ".oooooo.", "..oooo..", "...bb...", "...bb...", "..oooo..", ".oooooo."}},
        {"mushroom",
         "hearts",
         S::Mirror,
         C::Core,
         {"..oooo..", ".oooooo.", "oaooooao", "ooobbooo", "...oo...", "...oo...", "..oooo..", "..oooo.."}},
        // islands
        {"four islands",
         "islands",
         S::Quarter,
         C::Outline,
         {"boo..oob", "oao..oao", "ooo..ooo", "........", "........", "ooo..ooo", "oao..oao", "boo..oob"}},
        {"archipelago",
         "islands",
         S::None,
         C::Scatter,
         {"oo..oaoo", "oo..oooo", "........", "oooo..bo", "oaoo..oo", "........", "ob.ooooo", "oo.ooooo"}},
        {"twin islands",
         "islands",
         S::Turn,
         C::Outline,
         {"oooo....", "oaoo....", "oooo....", "ooob....", "....booo", "....ooao", "....oooo", "....oooo"}},
        {"stepping stones",
         "islands",
         S::Quarter,
         C::Scatter,
         {"bo.oo.ob", "oo.oo.oo", "........", "oo.aa.oo", "oo.aa.oo", "........", "oo.oo.oo", "bo.oo.ob"}},
        {"atoll",
         "islands",
         S::Quarter,
         C::Core,
         {"..obbo..", ".o....o.", "o..oo..o", "o.oaao.o", "o.oaao.o", "o..oo..o", ".o....o.", "..obbo.."}},
        {"delta",
         "islands",
         S::Mirror,
         C::Outline,
         {"boo..oob", "ooo..ooo", "oo.oo.oo", "oo.oo.oo", "o.oooo.o", "o.oooo.o", ".ooaaoo.", ".oooooo."}},
        {"scattered isles",
         "islands",
         S::None,
         C::Scatter,
         {"ooo.....", "ooo.oaoo", "....oooo", ".oo.....", ".ob.ooo.", "....ooo.", "oaoo....", "oooo..ob"}},
        {"two moons",
         "islands",
         S::Turn,
         C::Outline,
         {"ooaooo..", "boo.....", "ooo.....", "oooooo..", "..oooooo", ".....ooo", ".....oob", "..oooaoo"}},
        // things
        {"house",
         "things",
         S::Mirror,
         C::Outline,
         {"...oo...", "..oooo..", ".oooooo.", "oooooooo", ".oaooao.", ".oo..oo.", ".oo..oo.", ".oobboo."}},
        {"boat",
         "things",
         S::Mirror,
         C::Rows,
         {"...oo...", "..oooo..", ".oooooo.", "...bb...", "oooooooo", "oaooooao", ".oooooo.", "..oooo.."}},
        {"fish",
         "things",
         S::None,
         C::Outline,
         {"..oooo..", ".ooooo.o", "o.oooooo", "ooaooboo", "ooaooboo", ".ooooo.o", "..ooo...", "........"}},
        {"tree",
         "things",
         S::Mirror,
         C::Core,
         {"...oo...", "..oooo..", ".oooooo.", "..oooo..", ".oooooo.", "oooaaooo", "...bb...", "..oooo.."}},
        {"rocket",
         "things",
         S::Mirror,
         C::Outline,
         {"...oo...", "..oooo..", "..oaao..", "..oooo..", ".oooooo.", "boooooob", "oo.oo.oo", "o..oo..o"}},
        {"cat",
         "things",
         S::Mirror,
         C::Core,
         {"oo....oo", "ooo..ooo", "oooooooo", "oo.oo.oo", "oooaaooo", "oboooobo", ".oooooo.", "..oooo.."}},
        {"butterfly",
         "things",
         S::Mirror,
         C::Diagonal,
         {"oo....oo", "boo..oob", "oooooooo", "..oaao..", "..oaao..", "oooooooo", "ooo..ooo", ".oo..oo."}},
        {"anchor",
         "things",
         S::Mirror,
         C::Outline,
         {"...oo...", "..o..o..", "...oo...", ".aooooa.", "...oo...", "o..oo..o", "oo.oo.oo", ".oobboo."}},
        {"castle",
         "things",
         S::Mirror,
         C::Outline,
         {"o.o..o.o", "oobooboo", "oooooooo", "oo.oo.oo", "oaooooao", "oooooooo", "ooo..ooo", "ooo..ooo"}},
        // patterns
        {"stripes",
         "patterns",
         S::Both,
         C::Rows,
         {"oooooooo", "ooobbooo", "........", "aooooooa", "aooooooa", "........", "ooobbooo", "oooooooo"}},
        {"bars",
         "patterns",
         S::Both,
         C::Columns,
         {"oo.aa.oo", "oo.oo.oo", "oo.oo.oo", "bo.oo.ob", "bo.oo.ob", "oo.oo.oo", "oo.oo.oo", "oo.aa.oo"}},
        {"chequer",
         "patterns",
         S::Turn,
         C::Scatter,
         {"ao..oo..", "oo..oo..", "..oo..oo", "..ob..oo", "oo..bo..", "oo..oo..", "..oo..oo", "..oo..oa"}},
        {"chevrons",
         "patterns",
         S::Mirror,
         C::Rows,
         {"o......o", "oo....oo", "ooo..ooo", ".oaooao.", "o.oooo.o", "oo.oo.oo", "boo..oob", ".o....o."}},
        {"diagonal stripes",
         "patterns",
         S::None,
         C::Diagonal,
         {"oo..oo..", ".oo..oo.", "..oo..oo", "o..aa..o", "bo..oo..", ".ob..oo.", "..oo..oo", "o..oo..o"}},
        {"crosses",
         "patterns",
         S::Quarter,
         C::Core,
         {".o....o.", "obo..obo", ".o.oo.o.", "..oaao..", "..oaao..", ".o.oo.o.", "obo..obo", ".o....o."}},
        {"spiral",
         "patterns",
         S::None,
         C::Outline,
         {"ooooaooo", "......oo", "oooob..o", "o...o..o", "o.o.o..o", "o.obo..o", "o......o", "oooaoooo"}},
        {"waves",
         "patterns",
         S::None,
         C::Rows,
         {"oo..oo..", "oaoboooo", "..oo..oo", "........", "oo..oo..", "oooobaoo", "..oo..oo", "........"}},
        {"ladder",
         "patterns",
         S::Both,
         C::Rows,
         {"oo....oo", "oboooobo", "oo....oo", "oooaaooo", "oooaaooo", "oo....oo", "oboooobo", "oo....oo"}},
        {"argyle",
         "patterns",
         S::Quarter,
         C::Diagonal,
         {"...oo...", "..obbo..", ".oo..oo.", "oo.aa.oo", "oo.aa.oo", ".oo..oo.", "..obbo..", "...oo..."}},
        // stairs
        {"stairs",
         "stairs",
         S::None,
         C::Diagonal,
         {"oo......", "oo......", "oooo....", "oooo....", "oooooo..", "ooaooo..", "ooooaooo", "boooooob"}},
        {"pyramid",
         "stairs",
         S::Mirror,
         C::Rows,
         {"...oo...", "...oo...", "..oooo..", "..oooo..", ".oooooo.", ".ooaaoo.", "oooooooo", "boooooob"}},
        {"arrow",
         "stairs",
         S::Mirror,
         C::Columns,
         {"...oo...", "..oooo..", ".oooooo.", "boooooob", "..oooo..", "..oaao..", "..oooo..", "..oooo.."}},
        {"bolt",
         "stairs",
         S::Turn,
         C::Diagonal,
         {"...ooooo", "..obooo.", ".ooooo..", "ooaooooo", "oooooaoo", "..ooooo.", ".ooobo..", "ooooo..."}},
        {"valley",
         "stairs",
         S::Mirror,
         C::Outline,
         {"oo....oo", "oo....oo", "ooo..ooo", "ooo..ooo", "ooobbooo", "oaooooao", "oooooooo", "oooooooo"}},
        {"snake",
         "stairs",
         S::Turn,
         C::Rows,
         {"booooooo", "oooooooo", "......oo", "oooaoooo", "ooooaooo", "oo......", "oooooooo", "ooooooob"}},
        {"sash",
         "stairs",
         S::Turn,
         C::Diagonal,
         {"ooo.....", "booo....", ".oooo...", "..oaoo..", "..ooao..", "...oooo.", "....ooob", ".....ooo"}},
        {"tetrominoes",
         "stairs",
         S::None,
         C::Scatter,
         {"oooo....", "oooo....", "oa..oooo", "oo..oboo", "ooooao..", "oooooo..", "..booooo", "..oooooo"}},
        {"hook",
         "stairs",
         S::None,
         C::Outline,
         {"oooooooo", "ooooaooo", "......oo", "......oo", "ob....oo", "oo....bo", "ooaooooo", "oooooooo"}},
        {"funnel",
         "stairs",
         S::Mirror,
         C::Columns,
         {"oooooooo", "oaooooao", ".oooooo.", ".oooooo.", "..obbo..", "..oooo..", "...oo...", "...oo..."}},
        // shifting boards: each direction's introduction, then the mixed boards
        {"skyline",
         "falls",
         S::None,
         C::Core,
         {"........", "........", "........", "...oo...", "..oaao..", "..oooo..", ".oooooo.", ".oooooo."}},
        {"icicles",
         "rises",
         S::None,
         C::Core,
         {".oooooo.", ".oooooo.", "..oooo..", "..oaao..", "...oo...", "........", "........", "........"}},
        {"wedge",
         "leftward",
         S::None,
         C::Columns,
         {"oo......", "ooo.....", "oooo....", "ooaoo...", "ooaoo...", "oooo....", "ooo.....", "oo......"}},
        {"sail",
         "rightward",
         S::None,
         C::Columns,
         {"......oo", ".....ooo", "....oooo", "...ooaoo", "...ooaoo", "....oooo", ".....ooo", "......oo"}},
        {"belt",
         "middle rows",
         S::None,
         C::Rows,
         {"........", "........", "..oooo..", "oooaaooo", "oooooooo", "..oooo..", "........", "........"}},
        {"pillar",
         "middle columns",
         S::None,
         C::Columns,
         {"...oo...", "...oo...", "..oooo..", "..oaoo..", "..oaoo..", "..oooo..", "...oo...", "...oo..."}},
        {"terraces",
         "currents",
         S::None,
         C::Scatter,
         {"........", "........", "oo....oo", "ao....oa", "oooooooo", "oobooboo", "oooooooo", "........"}},
        {"crossroads",
         "currents",
         S::None,
         C::Core,
         {"...oo...", "...oo...", "...aa...", "oooooooo", "oboooobo", "oooooooo", "...oo...", "...oo..."}},
        {"comb",
         "currents",
         S::None,
         C::Columns,
         {"oooooooo", "oaooooao", "o.o..o.o", "o.o..o.o", "o.b..b.o", "........", "........", "........"}},
        {"steps",
         "currents",
         S::None,
         C::Diagonal,
         {"o.......", "oo......", "ooo.....", "oaoo....", "ooooo...", "oooooo..", "ooooboo.", "ooaobooo"}},
        {"bridge",
         "currents",
         S::None,
         C::Outline,
         {"........", "oooooooo", "oo.aa.oo", "oo....oo", "ob....bo", "oo....oo", "........", "........"}},
        {"zigzag",
         "currents",
         S::None,
         C::Scatter,
         {"oooo....", "ooao....", "..oooo..", "..oboo..", "....oooo", "....oaoo", "..oooo..", "..oobo.."}},
        {"towers",
         "currents",
         S::None,
         C::Rows,
         {"o..oo..o", "o..oo..o", "oa.oo.ao", "oo.bb.oo", "oo.oo.oo", "oooooooo", "........", "........"}},
    };
    return kShapes;
}

// Looks a shape up by its exact name, case and spaces included, so "Letter H" does not find
// "letter H". The scan returns the first match, which means a second entry with the same name
// could not be reached. The pointer leads into the table, and the caller must not delete it.
const Shape* ShapeLibrary::find(const std::string& name) {
    for (const Shape& s : all())
        if (s.name == name) return &s;
    // An unknown name is a normal result here, so callers have to test the pointer before using
    // it.
    return nullptr;
}

// Collects the shapes of one family in table order, which callers can use as a stable numbering
// within the family. The vector belongs to the caller, but the shapes it points to stay in the
// table. An unknown family gives an empty vector.
std::vector<const Shape*> ShapeLibrary::family(const std::string& family) {
    std::vector<const Shape*> out;
    for (const Shape& s : all())
        if (s.family == family) out.push_back(&s);
    return out;
}

// Draws the shape with one choice of blocks, using just three characters in the result: '.' for
// empty, '#' for a block and 'o' for any other cell. With blocks 0 the letters 'a' and 'b' both
// turn into plain cells. The row "oaobboao" becomes "o#oooo#o" for 1 and "ooo##ooo" for 2. The
// outline is the same for every number; only the split between blocks and plain cells changes.
std::vector<std::string> ShapeLibrary::layout(const Shape& shape, int blocks) {
    // A copy, because the loop below rewrites the characters in place and the shape is shared.
    std::vector<std::string> rows = shape.rows;
    for (std::string& row : rows)
        for (char& c : row) {
            // Decided before the character is overwritten on the next line, since the letter is
            // lost after that. A '#' in the drawing is a block under every number, even 0.
            const bool block = c == '#' || (blocks == 1 && c == 'a') || (blocks == 2 && c == 'b');
            // Empty cells are tested first so that they stay empty; a letter that was not chosen
            // falls through to 'o' and keeps its place on the board.
            c = c == '.' ? '.' : block ? '#' : 'o';
        }
    return rows;
}

// Gives the highest block number that makes sense for layout(), found by looking for the letters
// in the drawing. "great hall" has both 'a' and 'b' and gives 2, "letter H" has only 'a' and gives
// 1, and "little plus" has neither and gives 0, so only its plain layout exists.
int ShapeLibrary::blockPatterns(const Shape& shape) {
    bool a = false, b = false;
    for (const std::string& row : shape.rows)
        for (char c : row) {
            // A '#' sets both flags, as it is a block under either number. The flags are only ever
            // switched on, so the order of the cells does not matter.
            a = a || c == 'a' || c == '#';
            b = b || c == 'b' || c == '#';
        }
    // 'b' is tested first because its number is the higher one.
    return b ? 2 : a ? 1 : 0;
}

// Tells whether a cell belongs to the places where this shape wants its covers. The answer rests
// on the outline and the position alone: 'a' and 'b' cells count like any other, so a caller that
// has placed blocks must exclude those cells itself.
bool ShapeLibrary::onCoverPattern(const Shape& shape, int x, int y) {
    // Settles empty and off-board cells for every pattern, so the cases below can speak of
    // position only.
    if (!occupied(shape, x, y)) return false;
    switch (shape.covers) {
    case CoverPattern::Scatter:
        return true;
    case CoverPattern::Inside:
    case CoverPattern::Outline: {
        // An empty neighbour with occupied cells beyond it on both sides of a line is inside the shape.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            // An occupied neighbour is no edge, so this direction says nothing. A neighbour off
            // the board counts as empty and goes on to the search below.
            if (occupied(shape, nx, ny)) continue;
            bool enclosed = false;
            // Walks on from the empty neighbour in the same direction until it meets an occupied
            // cell. Seven steps are enough to cross the board from any cell, and steps beyond the
            // edge simply find nothing. Only this one line is looked at, so a gap open at one end
            // can still count as enclosed: in "horseshoe" the cells beside the gap see the other
            // leg across it.
            for (int k = 1; k < 8 && !enclosed; ++k) enclosed = occupied(shape, nx + dx * k, ny + dy * k);
            // One matching side is enough. In "little ring", row 3 is ".oo..oo.": the cell at x=2
            // looks right over x=3 and x=4 and meets x=5, so it is Inside. The cell at x=1 looks
            // left, finds nothing, and would be Outline. A wall one cell thick can satisfy both
            // patterns, each through a different side.
            if (enclosed == (shape.covers == CoverPattern::Inside)) return true;
        }
        // Reached by cells with occupied neighbours all round, and by edge cells whose empty sides
        // are all of the other sort.
        return false;
    }
    case CoverPattern::Diagonal:
        // Both diagonals, each widened by one cell to either side. (2,3) is in because x and y
        // differ by 1; (0,3) is out, being 3 away from one diagonal and 4 from the other.
        return x == y || x == 7 - y || std::abs(x - y) == 1 || std::abs(x + y - 7) == 1;
    case CoverPattern::Core:
        // The centre of the board lies at 3.5, so both sides are doubled to stay in whole numbers.
        // x=2 gives 3 and passes, x=1 gives 5 and fails, which leaves the middle four by four
        // cells, 2 to 5 each way.
        return std::abs(2 * x - 7) <= 3 && std::abs(2 * y - 7) <= 3;
    case CoverPattern::Rows:
        // Every other row, counted from the top of the board and not of the shape: "gallery" has
        // an empty row 0, so its covers fall on rows 2, 4 and 6.
        return y % 2 == 0;
    case CoverPattern::Columns:
        return x % 2 == 0;
    }
    // Reached only by a value that none of the cases names; each occupied cell is then accepted,
    // as for Scatter.
    return true;
}

// Checks a symmetry against the drawing itself and not against the shape's own symmetry field, so
// it can be used to verify that field. Each symmetry is a map from cell to cell, and it holds when
// all 64 cells agree with their images. Only the outline is compared: blocks and cover places may
// break the symmetry without changing the answer.
bool ShapeLibrary::hasSymmetry(const Shape& shape, Symmetry symmetry) {
    auto maps = [&](auto f) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const auto [mx, my] = f(x, y);
                // One mismatch settles it. For "letter L" under the mirror the very first cell
                // fails: (0,0) is occupied and its image (7,0) is empty.
                if (occupied(shape, x, y) != occupied(shape, mx, my)) return false;
            }
        return true;
    };
    // Columns run from 0 to 7, so 7 - x swaps 0 with 7 and 3 with 4, and the image never leaves
    // the board.
    const auto mirror = [](int x, int y) { return std::pair{7 - x, y}; };
    const auto flip = [](int x, int y) { return std::pair{x, 7 - y}; };
    switch (symmetry) {
    case Symmetry::None:
        // None promises nothing, so every shape passes, including one like "skyline" that is in
        // fact a mirror image of itself.
        return true;
    case Symmetry::Mirror:
        return maps(mirror);
    case Symmetry::Flip:
        return maps(flip);
    case Symmetry::Both:
        // Holding both mirrors also implies the half turn, which is the one followed by the other.
        return maps(mirror) && maps(flip);
    case Symmetry::Turn:
        return maps([](int x, int y) { return std::pair{7 - x, 7 - y}; });
    case Symmetry::Quarter:
        // Turns by a quarter: (0,0) goes to (7,0), then (7,7), then (0,7) and back. As all cells
        // are compared, agreement under one quarter turn carries over to the half and
        // three-quarter turns. It does not imply a mirror.
        return maps([](int x, int y) { return std::pair{7 - y, x}; });
    }
    return false;
}

// The texts are string literals, so the pointer stays valid and must not be freed.
const char* ShapeLibrary::symmetryName(Symmetry symmetry) {
    switch (symmetry) {
    case Symmetry::None:
        return "none";
    case Symmetry::Mirror:
        return "mirror";
    case Symmetry::Flip:
        return "flip";
    case Symmetry::Both:
        return "two mirrors";
    case Symmetry::Turn:
        return "half turn";
    case Symmetry::Quarter:
        return "quarter turn";
    }
    return "?";
}

// Labels a layout with the same block number that layout() takes, so the two must be given the
// same value. For "arena" the numbers 0, 1 and 2 give "arena", "arena, blocks A" and "arena,
// blocks B". These labels are not table names, so find() knows only the first.
std::string ShapeLibrary::layoutName(const Shape& shape, int blocks) {
    return blocks == 0 ? shape.name : shape.name + (blocks == 1 ? ", blocks A" : ", blocks B");
}

} // namespace leveltools
