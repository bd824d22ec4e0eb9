#pragma once
// Turns a parsed JSON document into a tree of the engine's reference-counted objects:
// object -> Dictionary, array -> ObjectArray, integer -> BoxedInt, real -> BoxedFloat,
// string -> BoxedString, boolean -> BoxedBool; null members and elements are left out.
// Object members are entered in ascending byte order of their names, so every dictionary made
// here enumerates its keys in that order.

#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"

#include <json/json.h>

#include <string>

class JsonDic {
public:
    /// Empties `dict`, then fills it from the members of `value` (nothing when it is not an object).
    static void parseJsonToDic(tw::Dictionary* dict, const Json::Value& value);
    /// Adds the members of the object `value` to `dict`; null or non-object values add nothing.
    static void parseMemberToDic(tw::Dictionary* dict, const Json::Value& value);
    /// Appends the elements of the array `value` to `array`, skipping nulls; non-arrays add nothing.
    static void parseMemberToArray(tw::ObjectArray* array, const Json::Value& value);
    /// One value as a new autoreleased tree node; nullptr for null.
    static tw::Ref* convertValue(const Json::Value& value);
    /// Makes `text` the document kept as `storedText` and `dict` (refilled in place) when it parses as
    /// a JSON object; anything else logs `error`, changes nothing and gives false.
    static bool replaceDocument(const std::string& text, std::string& storedText, tw::Dictionary* dict,
                                const char* error);
};
