/*
 * Draws a list of levels as a grid of small boards on one in-memory cairo image and saves it as a
 * PNG. write() works out the grid from the number of entries, then for each entry paints a tinted
 * background, has drawBoard() draw the tiles, and adds the captions. The helpers share one cairo
 * context and leave their colour set on it, so a colour has to be chosen before each text() call.
 * The drawing objects are released before the libraries' caches are cleared at the end.
 */
#include "ContactSheet.h"

#include "board/LinkBoard.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace leveltools {

namespace {

// The sizes below build on this one: a board is 130 wide and a thumbnail 154 by 186.
constexpr double kCell = 13;            // one board cell on the sheet
constexpr double kBoard = 10 * kCell;   // the 8 x 8 inner area and its free ring
constexpr double kThumbW = kBoard + 24; // a thumbnail with its margin
constexpr double kThumbH = kBoard + 56; // ... and its three lines of text
constexpr double kMargin = 16;

void rgb(cairo_t* cr, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
}

// A colour per fruit kind, around the hue circle in steps that keep neighbouring ids apart.
void fruitColour(cairo_t* cr, int id) {
    // Each id moves on by about 0.38 of the circle and fmod drops whole turns, so h stays within 0
    // to 6 for ids from 1. Ids 1, 2 and 3 land at 0, 2.29 and 4.58: red, green and blue-violet.
    const double h = std::fmod((id - 1) * 0.381966, 1.0) * 6.0;
    // Saturation and brightness change with the id as well, which helps to separate kinds whose
    // hues come close.
    const double s = id % 2 ? 0.75 : 0.55, v = id % 3 == 0 ? 0.7 : 0.92;
    // The usual HSV to RGB steps: c is the strongest channel's share, x the second one's, and m
    // lifts all three to the brightness. Id 2 gives c 0.506, x 0.148 and m 0.414, so about (0.41,
    // 0.92, 0.56).
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    rgb(cr, r + m, g + m, b + m);
}

// Draws in the context's current colour; y is the baseline, so the letters stand above it.
void text(cairo_t* cr, double x, double y, double size, bool bold, const std::string& s) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Tile cells count from the free ring, so cell 1 is the first inner column or row and starts 13
// pixels in. Each tile is drawn a pixel smaller on every side, which leaves a gap between
// neighbours.
void drawBoard(cairo_t* cr, double x0, double y0, const Level& level) {
    rgb(cr, 0.97, 0.96, 0.92);
    cairo_rectangle(cr, x0, y0, kBoard, kBoard);
    cairo_fill(cr);
    rgb(cr, 0.85, 0.83, 0.78);
    cairo_set_line_width(cr, 1);
    // The half pixel puts the one-pixel line on whole pixels; on whole coordinates it would blur
    // across two.
    cairo_rectangle(cr, x0 + kCell + 0.5, y0 + kCell + 0.5, 8 * kCell - 1, 8 * kCell - 1);
    cairo_stroke(cr);
    for (const BoardTile& t : level.tiles) {
        const double x = x0 + t.cell.x * kCell + 1, y = y0 + t.cell.y * kCell + 1, w = kCell - 2;
        if (t.type == TileInfo::kFixed) { // black with a light cross, unlike any fruit
            rgb(cr, 0.05, 0.05, 0.05);
            cairo_rectangle(cr, x, y, w, w);
            cairo_fill(cr);
            rgb(cr, 0.8, 0.8, 0.8);
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, x + 2, y + 2);
            cairo_line_to(cr, x + w - 2, y + w - 2);
            cairo_move_to(cr, x + w - 2, y + 2);
            cairo_line_to(cr, x + 2, y + w - 2);
            cairo_stroke(cr);
            // A block is finished here, before its id could be taken for a fruit kind.
            continue;
        }
        fruitColour(cr, t.id);
        cairo_rectangle(cr, x, y, w, w);
        cairo_fill(cr);
        // Covers are painted over the finished fruit, so that its colour stays visible where the
        // cover leaves room.
        if (!t.hasCover) continue;
        switch (t.coverType) {
        case TileInfo::kShell: // a brown rim
            rgb(cr, 0.45, 0.28, 0.12);
            cairo_set_line_width(cr, 2.5);
            // Set in by half the line width, so the rim stays inside its tile.
            cairo_rectangle(cr, x + 1.25, y + 1.25, w - 2.5, w - 2.5);
            cairo_stroke(cr);
            break;
        case TileInfo::kIce: // frosted over
            // At 0.8 opacity a fifth of the fruit's colour still shows through.
            cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.8);
            cairo_rectangle(cr, x, y, w, w);
            cairo_fill(cr);
            break;
        case TileInfo::kBonus: // a gold dot
            rgb(cr, 1.0, 0.8, 0.1);
            cairo_arc(cr, x + w / 2, y + w / 2, w / 3, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        default: // mystery: hidden under purple with a white question mark
            rgb(cr, 0.45, 0.25, 0.6);
            cairo_rectangle(cr, x, y, w, w);
            cairo_fill(cr);
            rgb(cr, 1, 1, 1);
            text(cr, x + 2.5, y + w - 2, w - 1, true, "?");
            break;
        }
    }
}

} // namespace

bool ContactSheet::write(const std::vector<Entry>& entries, const std::string& path) {
    // Rounds up so that a part-filled page gets its row: 17 levels give 1 + (11 + 9) / 10 = 3
    // pages. The small case is handled apart because the unsigned subtraction would wrap around.
    const int pages =
        entries.size() <= kFirstPageLevels
            ? 1
            : 1 + static_cast<int>((entries.size() - kFirstPageLevels + kPageLevels - 1) / kPageLevels);
    // 60 pixels on the left hold the page labels and 30 at the top the heading. The width is
    // always that of a full page, 1632, even when only the shorter first row is used.
    const int width = static_cast<int>(2 * kMargin + 60 + kPageLevels * kThumbW);
    const int height = static_cast<int>(2 * kMargin + 30 + pages * kThumbH);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 image starts out black, so the paper is painted first.
    rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kMargin, kMargin + 14, 16, true,
         "Tarnwick campaign: " + std::to_string(entries.size()) +
             " levels, one row per map page (number, shape, difficulty, clock and star times)");

    std::string section;
    int tint = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Index 6 opens the second row at column 0, and index 17 lands on page 2, column 1, both
        // counted from 0.
        const int page =
            i < kFirstPageLevels ? 0 : 1 + static_cast<int>((i - kFirstPageLevels) / kPageLevels);
        const int column = i < kFirstPageLevels ? static_cast<int>(i)
                                                : static_cast<int>((i - kFirstPageLevels) % kPageLevels);
        const double x = kMargin + 60 + column * kThumbW, y = kMargin + 30 + page * kThumbH;
        if (column == 0) {
            rgb(cr, 0.4, 0.4, 0.4);
            text(cr, kMargin, y + 20, 12, true, "page " + std::to_string(page + 1));
        }
        // Only the previous entry's section is compared, so the levels of a section must follow
        // one another to share a tint and a single heading.
        const bool first = e.section != section;
        if (first) {
            section = e.section;
            ++tint;
        }
        static const double kTints[][3] = {
            {0.93, 0.96, 1.0}, {1.0, 0.95, 0.9}, {0.93, 1.0, 0.93}, {1.0, 0.93, 0.97}};
        // The tints repeat after four sections; neighbouring sections still differ.
        const double* c = kTints[tint % 4];
        rgb(cr, c[0], c[1], c[2]);
        cairo_rectangle(cr, x + 2, y + 2, kThumbW - 4, kThumbH - 4);
        cairo_fill(cr);
        drawBoard(cr, x + 12, y + 18, e.level);
        rgb(cr, 0.1, 0.1, 0.1);
        text(cr, x + 12, y + 14, 11, true, std::to_string(e.level.number));
        if (first) text(cr, x + 40, y + 14, 9, false, e.section);
        text(cr, x + 12, y + 18 + kBoard + 14, 10, false, e.shape);
        char line[96];
        // snprintf cuts a line that is too long for the buffer and still ends it properly.
        std::snprintf(line, sizeof line, "d %.0f  %s  %d s (%d/%d/%d)", e.difficulty,
                      e.level.placement == 2 ? "dealt" : "stored", e.level.time, e.level.starTime1,
                      e.level.starTime2, e.level.starTime3);
        text(cr, x + 12, y + 18 + kBoard + 28, 10, false, line);
    }
    cairo_destroy(cr);
    // The status is kept in a variable because the surface is gone by the time it is checked. A
    // surface that could not be created or drawn on reports its error here too, so this one check
    // covers the earlier calls.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The sheet is drawn once a run: let cairo and fontconfig give back their font caches, so a
    // leak check sees nothing left over.
    cairo_debug_reset_static_data();
    // Runs after cairo's own reset, as cairo still holds fontconfig data until then; both need
    // every context and surface destroyed first.
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

} // namespace leveltools
