#pragma once
// What every label offers, whatever draws its glyphs (bitmap font, character map, system font).

#include <string>

namespace tw {

class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    /// Replaces the text (UTF-8); the content size follows it.
    virtual void setString(const std::string& text) = 0;
    virtual const std::string& getString() const = 0;
};

} // namespace tw
