/*
 * Builds the tree by mutual recursion: convertValue makes one node and, for an array or object,
 * has parseMemberToArray or parseMemberToDic fill it, which call convertValue again for each
 * child. The recursion is as deep as the document's nesting.
 */
#include "data/JsonDic.h"

#include "data/Data.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

tw::Ref* JsonDic::convertValue(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return nullptr;
    case Json::intValue:
        // Integers outside 32 bits wrap, as a plain int conversion does.
        return tw::BoxedInt::create(static_cast<int>(static_cast<int32_t>(value.asLargestInt())));
    // Keeps the low 32 bits, so 4294967295 becomes -1.
    case Json::uintValue:
        return tw::BoxedInt::create(static_cast<int>(static_cast<uint32_t>(value.asLargestUInt())));
    case Json::realValue: {
        // Clamped before narrowing, because casting a double beyond float's range is undefined;
        // 1e308 becomes FLT_MAX.
        double d = std::clamp(value.asDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
        return tw::BoxedFloat::create(static_cast<float>(d));
    }
    case Json::stringValue:
        return tw::BoxedString::create(value.asString());
    case Json::booleanValue:
        return tw::BoxedBool::create(value.asBool());
    case Json::arrayValue: {
        auto* array = tw::ObjectArray::create();
        parseMemberToArray(array, value);
        return array;
    }
    case Json::objectValue: {
        auto* dict = tw::Dictionary::create();
        parseMemberToDic(dict, value);
        return dict;
    }
    }
    return nullptr;
}

void JsonDic::parseJsonToDic(tw::Dictionary* dict, const Json::Value& value) {
    if (!dict) return;
    // Emptied before the type of the value is looked at, so a null or non-object document leaves
    // the dictionary empty instead of showing the old content.
    dict->removeAllObjects();
    parseMemberToDic(dict, value);
}

void JsonDic::parseMemberToDic(tw::Dictionary* dict, const Json::Value& value) {
    if (!dict || value.isNull()) return;
    if (!value.isObject()) {
        tw::logLine("---*** JSON document is not an object; nothing entered ***---");
        return;
    }
    // jsoncpp keeps an object's members ordered by their bytes (compared unsigned), which is the
    // order the dictionary must enumerate them in.
    dict->reserve(dict->count() + value.size());
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (tw::Ref* obj = convertValue(*it)) dict->setObject(obj, it.name());
    }
}

void JsonDic::parseMemberToArray(tw::ObjectArray* array, const Json::Value& value) {
    if (!array || !value.isArray()) return;
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        // A skipped null shifts what follows: [1, null, 3] gives two entries, with 3 at index 1,
        // so positions may differ from the JSON array's.
        if (tw::Ref* obj = convertValue(value[i])) array->addObject(obj);
    }
}

bool JsonDic::replaceDocument(const std::string& text, std::string& storedText, tw::Dictionary* dict,
                              const char* error) {
    // Parsed into a local value first, so a refused text leaves both the stored text and the
    // dictionary as they were.
    Json::Value v;
    if (!Data::parseJsonText(text, v) || !v.isObject()) {
        tw::logLine("%s", error);
        return false;
    }
    storedText = text;
    parseJsonToDic(dict, v);
    return true;
}
