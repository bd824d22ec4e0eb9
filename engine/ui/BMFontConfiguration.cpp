/*
 * Parses the text form of a bitmap font and caches the result by full path. load reads the file
 * and passes its text to parse, which splits it line by line, stores what is in range and checks
 * the whole at the end. Broken glyph, page or kerning lines are skipped, while a problem with the
 * common values or the lack of any page rejects the font.
 */
#include "engine/ui/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <charconv>
#include <map>

namespace tw {
namespace {

// Page ids come from the file and decide the length of pages_, so this bounds what a single line
// can make it allocate.
constexpr int kMaxPages = 256;
// Glyph rectangles lie on a page picture (at most 8192 a side); offsets, advances and kerning stay
// within a few page widths. Values beyond these are a broken or hostile file.
constexpr long kMaxPageSide = 8192;
// Four times 8192, so 32768 in either direction.
constexpr long kMaxMetric = 4 * kMaxPageSide;

bool withinMetric(long v) {
    return v >= -kMaxMetric && v <= kMaxMetric;
}

// The first character fills the upper 32 bits, so order counts: (65, 86) and (86, 65) are
// different keys.
uint64_t pairKey(char32_t a, char32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

// One line of a .fnt: its tag and its key=value pairs (values may be quoted).
struct FntLine {
    // The tag, keys and values are views into the parsed text and must not outlive it.
    std::string_view tag;
    std::map<std::string_view, std::string_view> values;

    bool has(std::string_view k) const { return values.count(k) != 0; }
    // Returns the fallback when the key is missing, does not start with a number or does not fit a
    // long. Only the leading number is read, so "12px" gives 12.
    long num(std::string_view k, long fallback = 0) const {
        auto it = values.find(k);
        if (it == values.end()) return fallback;
        std::string_view v = it->second;
        // from_chars does not accept a leading plus, so "+5" would otherwise fall back.
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        long out = fallback;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        return ec == std::errc() ? out : fallback;
    }
    std::string_view str(std::string_view k) const {
        auto it = values.find(k);
        return it == values.end() ? std::string_view() : it->second;
    }
};

// The carriage return counts as a blank, so lines ending in "\r\n" leave nothing stuck to their
// last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Walks the line once with the index `i`. The line: page id=0 file="my font.png" gives the tag
// "page" and the values "0" and "my font.png". An empty line gives an empty tag, which parse
// ignores.
FntLine splitLine(std::string_view s) {
    FntLine line;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i])) ++i;
    };
    skipBlanks();
    std::size_t t0 = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    line.tag = s.substr(t0, i - t0);
    while (true) {
        skipBlanks();
        if (i >= s.size()) break;
        std::size_t k0 = i;
        while (i < s.size() && s[i] != '=' && !isBlank(s[i])) ++i;
        std::string_view key = s.substr(k0, i - k0);
        // Blanks around '=' are not allowed for: in "x = 5" the x counts as a bare word and gets
        // no value.
        if (i >= s.size() || s[i] != '=') continue; // a bare word: ignored
        ++i;
        std::string_view value;
        if (i < s.size() && s[i] == '"') {
            // Blanks inside quotes belong to the value. An unclosed quote takes the rest of the
            // line.
            std::size_t v0 = ++i;
            while (i < s.size() && s[i] != '"') ++i;
            value = s.substr(v0, i - v0);
            if (i < s.size()) ++i;
        } else {
            std::size_t v0 = i;
            while (i < s.size() && !isBlank(s[i])) ++i;
            value = s.substr(v0, i - v0);
        }
        // When a key is repeated, the last value wins.
        line.values[key] = value;
    }
    return line;
}

std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> c;
    return c;
}

} // namespace

// Builds a configuration without touching the cache. All text that is kept is copied, so the
// caller may free `text` afterwards.
std::shared_ptr<BMFontConfiguration>
BMFontConfiguration::parse(std::string_view text, const std::string& folder, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::shared_ptr<BMFontConfiguration>();
    };
    // Removed before the format checks below, so they also recognise a file that begins with the
    // mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // byte-order mark
    if (text.substr(0, 3) == "BMF") return fail("binary BMFont files are not supported");
    if (text.substr(0, 1) == "<") return fail("XML BMFont files are not supported");

    auto cfg = std::make_shared<BMFontConfiguration>();
    bool haveCommon = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view raw = text.substr(start, nl == text.npos ? text.npos : nl - start);
        // A last line without a newline is still handled, and then start equals the size and ends
        // the loop.
        start = nl == text.npos ? text.size() : nl + 1;
        FntLine line = splitLine(raw);
        if (line.tag == "common") {
            haveCommon = true;
            long lh = line.num("lineHeight"), base = line.num("base");
            if (!withinMetric(lh) || !withinMetric(base)) return fail("lineHeight or base out of range");
            cfg->lineHeight_ = static_cast<float>(lh);
            cfg->base_ = static_cast<float>(base);
        } else if (line.tag == "page") {
            // The fallback of -1 makes a line without an id fail the range check instead of
            // passing for page 0.
            long id = line.num("id", -1);
            std::string_view file = line.str("file");
            if (id < 0 || id >= kMaxPages || file.empty()) continue;
            // Ids may come in any order. If id 2 comes first, pages_ grows to three entries, with
            // 0 and 1 left empty until they are named.
            if (cfg->pages_.size() <= static_cast<std::size_t>(id))
                cfg->pages_.resize(static_cast<std::size_t>(id) + 1);
            std::string f(file);
            cfg->pages_[static_cast<std::size_t>(id)] = FileUtils::isAbsolutePath(f) ? f : folder + f;
        } else if (line.tag == "char") {
            long id = line.num("id", -1);
            if (id < 0 || id > 0x10FFFF) continue;
            BMFontGlyph g;
            long x = line.num("x"), y = line.num("y"), w = line.num("width"), h = line.num("height");
            long xo = line.num("xoffset"), yo = line.num("yoffset"), adv = line.num("xadvance");
            long page = line.num("page");
            // Comparing x with the side minus the width avoids a sum that could overflow on huge
            // input. With x 8000, a width of 192 just fits and 193 is dropped.
            if (x < 0 || y < 0 || w < 0 || h < 0 || x > kMaxPageSide - w || y > kMaxPageSide - h) continue;
            if (w > kMaxPageSide || h > kMaxPageSide) continue;
            if (!withinMetric(xo) || !withinMetric(yo) || !withinMetric(adv) || page < 0 || page >= kMaxPages)
                continue;
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h));
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(adv);
            g.page = static_cast<int>(page);
            // A later line with the same id replaces the earlier glyph.
            cfg->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            long a = line.num("first", -1), b = line.num("second", -1);
            if (a < 0 || b < 0 || a > 0x10FFFF || b > 0x10FFFF || !withinMetric(line.num("amount"))) continue;
            cfg->kernings_[pairKey(static_cast<char32_t>(a), static_cast<char32_t>(b))] =
                static_cast<float>(line.num("amount"));
        }
    }
    // These checks wait for the end of the text because the lines may come in any order.
    if (!haveCommon) return fail("no \"common\" line");
    // Also catches a common line without lineHeight, since num then gives 0.
    if (cfg->lineHeight_ <= 0) return fail("lineHeight is missing or not positive");
    bool anyPage = false;
    for (auto& p : cfg->pages_) anyPage = anyPage || !p.empty();
    if (!anyPage) return fail("no page picture");
    // Glyphs on pages the file never names cannot be drawn.
    for (auto it = cfg->glyphs_.begin(); it != cfg->glyphs_.end();) {
        int pg = it->second.page;
        // If the file names pages 0 and 2, a glyph on page 1 meets an empty path and one on page 3
        // lies past the end, so both go. Users of a glyph can therefore index getPages with its
        // page.
        if (pg < 0 || static_cast<std::size_t>(pg) >= cfg->pages_.size() || cfg->pages_[pg].empty())
            it = cfg->glyphs_.erase(it);
        else
            ++it;
    }
    return cfg;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    auto& c = cache();
    // Keyed by full path, so different names that lead to the same file share one configuration.
    const std::string key = FileUtils::instance().fullPathForFilename(fntFile);
    if (auto it = c.find(key); it != c.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(fntFile, ReadMode::Raw, bytes) || bytes.empty()) {
        // Failures are not cached, so a later call reads the file again.
        logLine("---*** Error: bitmap font not found: %s ***---", fntFile.c_str());
        return nullptr;
    }
    std::size_t slash = fntFile.rfind('/');
    // Taken from the name as given, not from the full path, so page paths have the same form as
    // the request: "fonts/a.fnt" gives "fonts/".
    std::string folder = slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1);
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto cfg = parse(text, folder, &error);
    if (!cfg) {
        logLine("---*** Error: bad bitmap font %s: %s ***---", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    c[key] = cfg;
    return cfg;
}

void BMFontConfiguration::purgeCache() {
    // Configurations that are still held through a shared pointer stay alive. Only later loads
    // parse anew.
    cache().clear();
}

const BMFontGlyph* BMFontConfiguration::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    // Points into this configuration's own map, so the caller must keep the configuration alive
    // while using the glyph.
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0.f : it->second;
}

} // namespace tw
