/*
 * Fills a map of named colours from a text file and answers lookups by name. Loading stops at the
 * first malformed line, and the colours read before it stay in the map.
 */
#include "Palette.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

bool Palette::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read palette %s\n", file.c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream ls(line);
        std::string name, value;
        if (!(ls >> name) || name[0] == '#') continue; // blank line or comment
        if (!(ls >> value) || value.size() != 7 || value[0] != '#') {
            std::fprintf(stderr, "assetgen: %s:%d: expected 'name #rrggbb'\n", file.c_str(), n);
            return false;
        }
        // A name given twice keeps the later colour.
        colours_[name] = hex(static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
    }
    return true;
}

Rgba Palette::operator[](const std::string& name) const {
    auto it = colours_.find(name);
    if (it != colours_.end()) return it->second;
    // The old count is 0 only at the first miss, so later misses stay silent but still count.
    if (missing_[name]++ == 0) std::fprintf(stderr, "assetgen: palette has no colour '%s'\n", name.c_str());
    return hex(0xff00ff);
}

} // namespace assetgen
