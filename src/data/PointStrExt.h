#pragma once
// Points to and from their bracketed text: "(%f,%f)" for pixel points; "(%d,%d)" cell texts are
// read here and written by CellPos::toString.

#include "engine/base/Geometry.h"

#include <string>

class PointStrExt {
public:
    /// "(%f,%f)" of p, e.g. "(32.000000,891.500000)".
    static std::string positionToString(const tw::Point& p);
    /// Drops the first and last character, splits the rest at commas; exactly two parts give
    /// (float, float), anything else (0, 0).
    static tw::Point stringToPosition(const std::string& text);
    /// A cell text "(%d,%d)" as two ints, each part's leading whole number as a text stream reads it
    /// (blanks skipped, the rest ignored, 0 without digits); false when the text is not two parts in
    /// brackets or a number does not fit an int.
    static bool stringToCell(const std::string& text, int& col, int& row);
};
