#pragma once
// Named colours of the art style, read from a palette file ("name #rrggbb" per line; lines starting with
// '#' are comments).

#include "Canvas.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

class Palette {
public:
    // Reads the file; false (with a message) if it cannot be read or a line is malformed.
    bool load(const std::filesystem::path& file);
    // The named colour; a missing name is reported once and gives magenta so it shows in review.
    Rgba operator[](const std::string& name) const;
    // Whether every name asked for existed.
    bool complete() const { return missing_.empty(); }

private:
    std::map<std::string, Rgba> colours_;
    mutable std::map<std::string, int> missing_;
};

} // namespace assetgen
