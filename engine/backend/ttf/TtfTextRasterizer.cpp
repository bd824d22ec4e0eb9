/*
 * Turns a text request into a white RGBA picture whose alpha channel holds the glyph coverage.
 * render picks a font file, takes an open font from the cache keyed by path and pixel size, has
 * the line breaker split the text by widths measured with that same font, and merges each rendered
 * line into the picture. The cached fonts belong to SDL_ttf, so they must be closed before it is
 * stopped. The functions at the end install and remove one shared instance through a backend slot.
 */
#include "engine/backend/ttf/TtfTextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/platform/BackendSlot.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/TextLineBreaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tw {
namespace {

constexpr const char* kDefaultFont = "fonts/default.ttc";
// Used when the resources carry no default font: the same CJK-capable face, or at least Latin.
constexpr const char* kSystemFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr int kMaxFontPixels = 512;

// Gives the full path, because the font is later opened by SDL itself and not through FileUtils.
std::string existingFile(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    return files.isFileExist(path) ? files.fullPathForFilename(path) : std::string();
}

// The file a non-empty font name stands for; empty when there is none.
std::string namedFont(const std::string& name) {
    if (name.empty()) return {};
    // The first hit wins: "title" is tried as "title", then "fonts/title.ttf", then "title.ttf".
    for (const std::string& cand : {name, "fonts/" + name + ".ttf", name + ".ttf"})
        if (std::string p = existingFile(cand); !p.empty()) return p;
    return {};
}

std::string defaultFont() {
    if (std::string p = existingFile(kDefaultFont); !p.empty()) return p;
    for (const char* sys : kSystemFonts)
        if (std::string p = existingFile(sys); !p.empty()) return p;
    return {};
}

int clampSide(float v) {
    // Written as a negation so that NaN also gives 0, which render takes as a side without a fixed
    // size. Capping before rounding brings even infinity down to kMaxPictureSide: 5000 becomes
    // 4096.
    if (!(v > 0)) return 0;
    return static_cast<int>(
        std::lround(std::fmin(v, static_cast<float>(TtfTextRasterizer::kMaxPictureSide))));
}

// Alpha of one pixel of a 32-bit surface row.
uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 px;
    // Copied bytewise, so the read does not depend on the alignment of the pixel data.
    SDL_memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const SDL_PixelFormat* f = s->format;
    // A format without an alpha mask counts as fully opaque.
    return f->Amask ? static_cast<uint8_t>((px & f->Amask) >> f->Ashift) : 255;
}

} // namespace

TtfTextRasterizer::TtfTextRasterizer() {
    ok_ = TTF_Init() == 0;
    if (!ok_) logLine("text: SDL_ttf cannot start: %s", TTF_GetError());
}

TtfTextRasterizer::~TtfTextRasterizer() {
    closeAll();
    // SDL_ttf counts its starts, so only a successful TTF_Init is paired with a quit.
    if (ok_) TTF_Quit();
}

// Pointers returned earlier by font() are dead after this. render copes because it fetches one
// font per call and asks for no other while using it.
void TtfTextRasterizer::closeAll() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
}

std::string TtfTextRasterizer::resolveFont(const std::string& fontName) const {
    std::string named = namedFont(fontName);
    return named.empty() ? defaultFont() : named;
}

TTF_Font* TtfTextRasterizer::font(const std::string& path, int pixelSize) {
    const std::string key = path + '#' + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Checked only after a cache miss, so reusing an open font never empties the cache. With 24
    // fonts open, a 25th combination closes all 24 first.
    if (fonts_.size() >= kMaxOpenFonts) closeAll();

    // The font reads its file as it needs it: a CJK face is megabytes, of which a few labels touch
    // a small part, so neither the whole read nor the memory for it comes with the first label.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        logLine("text: font file cannot be read: %s", path.c_str());
        return nullptr;
    }
    // The 1 hands rw over to SDL_ttf, which closes it with the font, or at once if opening fails;
    // hence no close on the error path.
    TTF_Font* f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) {
        logLine("text: font %s cannot be opened at %d px: %s", path.c_str(), pixelSize, TTF_GetError());
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

// Returns false with out left as a default Image, since out is reset first and filled only after
// the last check that can fail.
bool TtfTextRasterizer::render(const TextRequest& req, Image& out) {
    out = Image();
    if (!ok_) return false;
    // Repeats the steps of resolveFont because the log below must tell a missing named font from a
    // missing default.
    const std::string named = namedFont(req.fontName);
    const std::string path = named.empty() ? defaultFont() : named;
    if (path.empty() || (!req.fontName.empty() && named.empty())) {
        // Logged once per name, as the same label may be rendered many times.
        if (!warned_[req.fontName])
            logLine("text: no font file for \"%s\"%s", req.fontName.c_str(),
                    path.empty() ? ", text is not drawn" : ", using the default font");
        warned_[req.fontName] = true;
        if (path.empty()) return false;
    }
    const float scale = req.scale > 0 && std::isfinite(req.scale) ? req.scale : 1.f;
    const float pxSize = req.fontSize * scale;
    // A size that is not finite becomes 12 pixels. Others are rounded and clamped: 20 at scale 1.5
    // gives 30, 300 at scale 2 gives 512.
    const int pixelSize =
        std::clamp(std::isfinite(pxSize) ? static_cast<int>(std::lround(pxSize)) : 12, 1, kMaxFontPixels);
    TTF_Font* f = font(path, pixelSize);
    if (!f) return false;

    std::string scratch;
    auto measure = [&](std::string_view piece) -> float {
        if (piece.empty()) return 0.f;
        // A string_view need not end in a null, which TTF_SizeUTF8 requires, so the piece is
        // copied into a reused buffer.
        scratch.assign(piece);
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, scratch.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.f;
    };
    const int boxW = clampSide(req.dimensions.width * scale);
    const int boxH = clampSide(req.dimensions.height * scale);
    const std::vector<std::string> lines =
        TextLineBreaker::breakLines(req.text, static_cast<float>(boxW), measure);

    std::vector<int> widths;
    int widest = 0;
    for (const std::string& l : lines) {
        widths.push_back(static_cast<int>(measure(l)));
        widest = std::max(widest, widths.back());
    }
    int skip = TTF_FontLineSkip(f);
    if (skip <= 0) skip = TTF_FontHeight(f);
    const int textH = skip * static_cast<int>(lines.size());
    // A box side of 0 takes the size of the text instead, under the same cap.
    const int W = boxW > 0 ? boxW : std::min(widest, kMaxPictureSide);
    const int H = boxH > 0 ? boxH : std::min(textH, kMaxPictureSide);
    if (W <= 0 || H <= 0) return false;

    out.width = W;
    out.height = H;
    // Colour stays white even where alpha is 0, so only alpha is written later and filtered glyph
    // edges pick up no dark fringe.
    out.rgba.assign(static_cast<std::size_t>(W) * H * 4, 255);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 0;

    // Text taller than the box gives a negative top: with H 40 and textH 60, Center gives -10 and
    // Bottom gives -20, and the copy loop cuts off what lies outside.
    const int top = req.vAlign == TextVAlign::Top      ? 0
                    : req.vAlign == TextVAlign::Center ? (H - textH) / 2
                                                       : H - textH;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y0 = top + static_cast<int>(i) * skip;
        // Empty lines draw nothing but still take up their height, because y0 comes from the line
        // index.
        if (lines[i].empty() || y0 >= H || y0 + skip <= 0) continue;
        const int x0 = req.hAlign == TextHAlign::Left     ? 0
                       : req.hAlign == TextHAlign::Center ? (W - widths[i]) / 2
                                                          : W - widths[i];
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
        if (!s) continue;
        if (s->format->BytesPerPixel != 4) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
            if (!s) continue;
        }
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        // Starting at -y0 skips surface rows above the picture: with y0 at -10, copying begins at
        // row 10. The x loop clips in the same way.
        for (int y = std::max(0, -y0); y < s->h && y0 + y < H; ++y) {
            for (int x = std::max(0, -x0); x < s->w && x0 + x < W; ++x) {
                uint8_t& a = out.pixel(x0 + x, y0 + y)[3];
                a = std::max(a, alphaAt(s, x, y)); // neighbouring lines may touch
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return true;
}

namespace {
// The local static is built on first use, so it does not depend on the initialisation order of
// other source files.
BackendSlot<TtfTextRasterizer, TextRasterizer*>& slot() {
    static BackendSlot<TtfTextRasterizer, TextRasterizer*> s(&Backends::text);
    return s;
}
} // namespace

TtfTextRasterizer* installTtfTextRasterizer() {
    return slot().install();
}

void uninstallTtfTextRasterizer() {
    slot().uninstall();
}

} // namespace tw
