/*
 * Turns four text tables of one folder into records in memory and answers lookups on them. Each
 * file is first reduced to trimmed, numbered lines without blanks and comments; required.txt then
 * goes through a token parser, while the other three are split at bars. A malformed line is
 * reported and skipped and the load goes on to return false, but a file that cannot be opened ends
 * the load at once. The text and character map lookups return pointers into the loaded vectors, so
 * loading again can invalidate them.
 */
#include "RecipeBook.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {
namespace {

// The carriage return is in the set because getline can leave one at the end of a line from a file
// with CRLF line ends.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Gives one field more than there are bars, empty ones included: "a || c" yields "a", "" and "c".
// The field counts checked in load rely on this.
std::vector<std::string> splitBars(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '|') {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

bool readLines(const std::filesystem::path& p, std::vector<std::pair<int, std::string>>& out) {
    std::ifstream in(p);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", p.c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The number counts skipped lines too, so messages point at the real line of the file.
        out.emplace_back(n, t);
    }
    return true;
}

// Replaces only the first %d and adds no leading zeros: "tile%d.png" with 3 gives "tile3.png".
std::string withIndex(const std::string& pattern, int i) {
    auto pos = pattern.find("%d");
    if (pos == std::string::npos) return pattern;
    return pattern.substr(0, pos) + std::to_string(i) + pattern.substr(pos + 2);
}

// The suffix goes before the last dot, so "title.png" with "EN" gives "titleEN.png"; a name
// without a dot gets it at the end.
std::string withLang(const std::string& name, const char* suffix) {
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

} // namespace

// A false result with an empty error means a line to ignore, so the caller must pass an empty
// error string to tell that from a malformed line. The result is built in a local item and reaches
// out only after every check has passed.
bool RecipeBook::parseRequired(const std::string& line, RequiredItem& out, std::string& error) {
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') return false;
    std::istringstream ls(t);
    RequiredItem item;
    ls >> item.pattern;
    std::string tok;
    while (ls >> tok) {
        auto dots = tok.find("..");
        if (tok == "frame") {
            item.asFrame = true;
            item.asFile = false;
        } else if (tok == "both") {
            item.asFrame = true;
            item.asFile = true;
        } else if (tok == "lang") {
            item.lang = true;
        } else if (tok.rfind("charmap=", 0) == 0) {
            if (std::sscanf(tok.c_str() + 8, "%dx%d", &item.glyphW, &item.glyphH) != 2) {
                error = "bad charmap size " + tok;
                return false;
            }
        } else if (tok.rfind("first=", 0) == 0 && tok.size() == 7) {
            item.firstChar = tok[6];
        } else if (dots != std::string::npos) {
            // For "3..12" the dots are at index 1, so the range starts at 3 and the text from
            // index 3 gives 12.
            item.first = std::atoi(tok.substr(0, dots).c_str());
            item.last = std::atoi(tok.substr(dots + 2).c_str());
        } else {
            error = "unknown token " + tok;
            return false;
        }
    }
    bool hasPattern = item.pattern.find("%d") != std::string::npos;
    // The default range 0 to -1 counts as none, so a plain name passes with both sides false. A
    // reversed range such as 5..3 on a %d name is refused here.
    if (hasPattern != (item.last >= item.first)) {
        error = "a %d pattern needs a range and a range needs a %d pattern";
        return false;
    }
    if ((item.glyphW > 0) != (item.firstChar != 0)) {
        error = "a character map needs both charmap=WxH and first=C";
        return false;
    }
    out = item;
    return true;
}

// The range is expanded first and the languages second: "pic%d.png" with 1..2 and lang gives
// pic1EN.png, pic1CH.png, pic2EN.png, pic2CH.png.
std::vector<std::string> RecipeBook::expand(const RequiredItem& item) {
    std::vector<std::string> base;
    if (item.last >= item.first && item.pattern.find("%d") != std::string::npos) {
        for (int i = item.first; i <= item.last; ++i) base.push_back(withIndex(item.pattern, i));
    } else {
        base.push_back(item.pattern);
    }
    if (!item.lang) return base;
    std::vector<std::string> out;
    for (const auto& b : base) {
        out.push_back(withLang(b, "EN"));
        out.push_back(withLang(b, "CH"));
    }
    return out;
}

bool RecipeBook::load(const std::filesystem::path& dir) {
    bool ok = true;
    std::vector<std::pair<int, std::string>> lines;
    if (!readLines(dir / "required.txt", lines)) return false;
    for (const auto& [n, l] : lines) {
        RequiredItem it;
        std::string err;
        if (parseRequired(l, it, err)) {
            required_.push_back(it);
        } else if (!err.empty()) {
            std::fprintf(stderr, "assetgen: required.txt:%d: %s\n", n, err.c_str());
            ok = false;
        }
    }
    // readLines appends, so without this the lines of the previous file would be parsed again in
    // the next format.
    lines.clear();
    if (!readLines(dir / "texts.txt", lines)) return false;
    for (const auto& [n, l] : lines) {
        auto f = splitBars(l);
        TextRecipe r;
        if (f.size() != 5 || std::sscanf(f[2].c_str(), "%dx%d", &r.width, &r.height) != 2) {
            std::fprintf(stderr, "assetgen: texts.txt:%d: expected 'stem | kind | WxH | English | Chinese'\n",
                         n);
            ok = false;
            continue;
        }
        r.stem = f[0];
        r.kind = f[1];
        r.en = f[3];
        r.zh = f[4];
        // Taken before the push, the size is the position the recipe is about to get. An index
        // stays valid when the vector grows, which a pointer would not. For a repeated stem the
        // lookup finds the later recipe, though both stay in the list.
        textIndex_[r.stem] = texts_.size();
        texts_.push_back(r);
    }
    lines.clear();
    if (!readLines(dir / "tiles.txt", lines)) return false;
    for (const auto& [n, l] : lines) {
        auto f = splitBars(l);
        if (f.size() != 5) {
            std::fprintf(stderr, "assetgen: tiles.txt:%d: expected 'name | kind | design | type | id'\n", n);
            ok = false;
            continue;
        }
        tiles_.push_back({f[0], f[1], f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str())});
    }
    lines.clear();
    if (!readLines(dir / "map_positions.txt", lines)) return false;
    for (const auto& [n, l] : lines) {
        auto f = splitBars(l);
        if (f.size() != 4) {
            std::fprintf(stderr, "assetgen: map_positions.txt:%d: expected 'set | index | x | y'\n", n);
            ok = false;
            continue;
        }
        positions_.push_back({std::atoi(f[0].c_str()), std::atoi(f[1].c_str()), std::atof(f[2].c_str()),
                              std::atof(f[3].c_str())});
    }
    return ok;
}

std::vector<MapPosition> RecipeBook::mapPositions(int set) const {
    std::vector<MapPosition> out;
    for (const auto& p : positions_)
        if (p.set == set) out.push_back(p);
    // The lines of one set may stand in any order in the file.
    std::sort(out.begin(), out.end(),
              [](const MapPosition& a, const MapPosition& b) { return a.index < b.index; });
    return out;
}

const TextRecipe* RecipeBook::text(const std::string& stem) const {
    auto it = textIndex_.find(stem);
    return it == textIndex_.end() ? nullptr : &texts_[it->second];
}

// Compares with the pattern as written in required.txt, before any range or language is expanded.
const RequiredItem* RecipeBook::charMap(const std::string& name) const {
    for (const auto& r : required_)
        if (r.glyphW > 0 && r.pattern == name) return &r;
    return nullptr;
}

} // namespace assetgen
