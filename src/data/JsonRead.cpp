/*
 * Reads typed values out of JSON documents and dictionary trees without failing on bad data, and
 * creates missing objects and arrays for writers. The scalar reads share one rule: an absent value
 * gives the default silently, one of the wrong type gives the default and a log line. Conversions
 * sit in the unnamed namespace, the json functions for JSON values and the box functions for tree
 * nodes; the public methods find the value and pass it on. Path reads go down key by key and stop
 * at the first one missing.
 */
#include "data/JsonRead.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {
// One lasting null value, so that member, at and element can return a reference even when they
// find nothing.
const Json::Value& nullValue() {
    static const Json::Value v;
    return v;
}

const char* typeName(const Json::Value& v) {
    switch (v.type()) {
    case Json::nullValue:
        return "null";
    case Json::intValue:
    case Json::uintValue:
        return "integer";
    case Json::realValue:
        return "real";
    case Json::stringValue:
        return "string";
    case Json::booleanValue:
        return "boolean";
    case Json::arrayValue:
        return "array";
    case Json::objectValue:
        return "object";
    }
    return "unknown";
}

void logWrongJson(const Json::Value& v, const char* expected, const char* where) {
    tw::logLine("---*** JSON %s where %s was expected%s%s ***---", typeName(v), expected, where ? " at " : "",
                where ? where : "");
}

int jsonInt(const Json::Value& v, int def, const char* where) {
    if (v.isNull()) return def;
    if (v.isInt()) return v.asInt();
    // A boolean is not taken for a number; it ends in the wrong-type log below.
    if (v.isNumeric() && !v.isBool()) {
        double d = v.asDouble();
        // The cast drops the fraction, so the limits lie one beyond the int range: 2147483647.9
        // becomes 2147483647, while 2147483648 is logged and gives the default. Casting a number
        // outside them would be undefined behaviour.
        if (std::isfinite(d) && d > static_cast<double>(INT_MIN) - 1.0 &&
            d < static_cast<double>(INT_MAX) + 1.0)
            return static_cast<int>(d);
        tw::logLine("---*** JSON number out of int range%s%s ***---", where ? " at " : "",
                    where ? where : "");
        return def;
    }
    logWrongJson(v, "a number", where);
    return def;
}

float jsonFloat(const Json::Value& v, float def, const char* where) {
    if (v.isNull()) return def;
    if (v.isNumeric() && !v.isBool()) {
        double d = v.asDouble();
        // Too large a number is held at the float limit instead of giving the default: 1e300
        // becomes FLT_MAX, -1e300 becomes -FLT_MAX.
        if (d > FLT_MAX) return FLT_MAX;
        if (d < -FLT_MAX) return -FLT_MAX;
        return static_cast<float>(d);
    }
    logWrongJson(v, "a number", where);
    return def;
}

bool jsonBool(const Json::Value& v, bool def, const char* where) {
    if (v.isNull()) return def;
    // Numbers do not count as booleans: 1 is logged and gives the default.
    if (v.isBool()) return v.asBool();
    logWrongJson(v, "a boolean", where);
    return def;
}

std::string jsonString(const Json::Value& v, const std::string& def, const char* where) {
    if (v.isNull()) return def;
    // Checked first because asString would also turn numbers and booleans into text; here a 5
    // gives the default.
    if (v.isString()) return v.asString();
    logWrongJson(v, "a string", where);
    return def;
}

const char* boxName(tw::Ref* obj) {
    if (dynamic_cast<tw::BoxedInt*>(obj)) return "integer";
    if (dynamic_cast<tw::BoxedFloat*>(obj)) return "real";
    if (dynamic_cast<tw::BoxedString*>(obj)) return "string";
    if (dynamic_cast<tw::BoxedBool*>(obj)) return "boolean";
    if (dynamic_cast<tw::Dictionary*>(obj)) return "dictionary";
    if (dynamic_cast<tw::ObjectArray*>(obj)) return "array";
    return "object";
}

void logWrongBox(tw::Ref* obj, const char* expected, const std::string& where) {
    tw::logLine("---*** %s where %s was expected%s%s ***---", boxName(obj), expected,
                where.empty() ? "" : " at ", where.c_str());
}

int boxInt(tw::Ref* obj, int def, const std::string& where) {
    if (!obj) return def;
    if (auto* i = dynamic_cast<tw::BoxedInt*>(obj)) return i->getValue();
    if (auto* f = dynamic_cast<tw::BoxedFloat*>(obj)) {
        float v = f->getValue();
        // 2147483648.f is the first float too large for an int, so it is excluded. A float that
        // fails this test is logged in the same way as a wrong type.
        if (std::isfinite(v) && v > -2147483648.f - 1.f && v < 2147483648.f) return static_cast<int>(v);
    }
    logWrongBox(obj, "an int", where);
    return def;
}

float boxFloat(tw::Ref* obj, float def, const std::string& where) {
    if (!obj) return def;
    if (auto* f = dynamic_cast<tw::BoxedFloat*>(obj)) return f->getValue();
    // A float holds whole numbers exactly only up to 16777216, so 16777217 reads as 16777216.
    if (auto* i = dynamic_cast<tw::BoxedInt*>(obj)) return static_cast<float>(i->getValue());
    logWrongBox(obj, "a number", where);
    return def;
}

bool boxBool(tw::Ref* obj, bool def, const std::string& where) {
    if (!obj) return def;
    if (auto* b = dynamic_cast<tw::BoxedBool*>(obj)) return b->getValue();
    logWrongBox(obj, "a boolean", where);
    return def;
}

std::string boxString(tw::Ref* obj, const std::string& def, const std::string& where) {
    if (!obj) return def;
    if (auto* s = dynamic_cast<tw::BoxedString*>(obj)) return s->getValue();
    logWrongBox(obj, "a string", where);
    return def;
}

std::string lastKey(JsonRead::Path path) {
    return path.size() ? std::string(*(path.end() - 1)) : std::string();
}
} // namespace

// ---- JSON values ----

const Json::Value& JsonRead::member(const Json::Value& obj, const std::string& key) {
    // Asked first because jsoncpp's find accepts only an object or null. The reference returned
    // points into `obj`, so it must not outlive it or a change to it.
    if (!obj.isObject()) return nullValue();
    const Json::Value* found = obj.find(key.data(), key.data() + key.size());
    return found ? *found : nullValue();
}

const Json::Value& JsonRead::at(const Json::Value& root, Path path) {
    // An empty path gives the root itself. In {"a":{"b":3}} the path a, b gives 3, and a, x, y
    // stops at x with null. A value in the middle that is no object also ends in null, without a
    // log line.
    const Json::Value* v = &root;
    for (const char* key : path) {
        v = &member(*v, key);
        if (v->isNull()) break;
    }
    return *v;
}

const Json::Value& JsonRead::element(const Json::Value& arr, unsigned i) {
    // Covers both a value that is no array and an index past the end.
    if (!arr.isArray() || i >= arr.size()) return nullValue();
    return arr[i];
}

int JsonRead::toInt(const Json::Value& v, int def) {
    // These four pass no place, so a log line names the types but not where the value was.
    return jsonInt(v, def, nullptr);
}
float JsonRead::toFloat(const Json::Value& v, float def) {
    return jsonFloat(v, def, nullptr);
}
bool JsonRead::toBool(const Json::Value& v, bool def) {
    return jsonBool(v, def, nullptr);
}
std::string JsonRead::toString(const Json::Value& v, const std::string& def) {
    return jsonString(v, def, nullptr);
}

// ---- changing JSON values ----

Json::Value& JsonRead::ensureObject(Json::Value& parent, const std::string& key) {
    // A parent of another type loses its content: it is logged, unless null, and becomes an empty
    // object.
    if (!parent.isObject()) {
        if (!parent.isNull()) logWrongJson(parent, "an object", key.c_str());
        parent = Json::Value(Json::objectValue);
    }
    // operator[] adds a missing key as null, which the next step turns into an object without
    // logging. With {"level":5} and the key "level", the 5 is logged as an integer and replaced by
    // {}.
    Json::Value& child = parent[key];
    if (!child.isObject()) {
        if (!child.isNull()) logWrongJson(child, "an object", key.c_str());
        child = Json::Value(Json::objectValue);
    }
    return child;
}

Json::Value& JsonRead::ensureObjectPath(Json::Value& root, Path path) {
    Json::Value* v = &root;
    // Needed for an empty path, where the loop does nothing, and to name the root in the log
    // instead of the first key.
    if (!v->isObject()) {
        if (!v->isNull()) logWrongJson(*v, "an object", "the root");
        *v = Json::Value(Json::objectValue);
    }
    for (const char* key : path) v = &ensureObject(*v, key);
    return *v;
}

Json::Value& JsonRead::ensureArray(Json::Value& parent, const std::string& key) {
    if (!parent.isObject()) {
        if (!parent.isNull()) logWrongJson(parent, "an object", key.c_str());
        parent = Json::Value(Json::objectValue);
    }
    Json::Value& child = parent[key];
    // An existing array keeps its elements; a value of another type is replaced by an empty array.
    if (!child.isArray()) {
        if (!child.isNull()) logWrongJson(child, "an array", key.c_str());
        child = Json::Value(Json::arrayValue);
    }
    return child;
}

// ---- dictionary trees ----

tw::Dictionary* JsonRead::dicOf(tw::Dictionary* d, const std::string& key) {
    if (!d) return nullptr;
    tw::Ref* obj = d->objectForKey(key);
    if (!obj) return nullptr;
    // A node of another type is logged and treated like a missing one, so callers need only check
    // for null.
    if (auto* child = dynamic_cast<tw::Dictionary*>(obj)) return child;
    logWrongBox(obj, "a dictionary", key);
    return nullptr;
}

tw::ObjectArray* JsonRead::arrayOf(tw::Dictionary* d, const std::string& key) {
    if (!d) return nullptr;
    tw::Ref* obj = d->objectForKey(key);
    if (!obj) return nullptr;
    if (auto* child = dynamic_cast<tw::ObjectArray*>(obj)) return child;
    logWrongBox(obj, "an array", key);
    return nullptr;
}

tw::Dictionary* JsonRead::dicAt(tw::Dictionary* root, Path path) {
    // An empty path gives `root`, which may be null.
    tw::Dictionary* d = root;
    for (const char* key : path) {
        d = dicOf(d, key);
        if (!d) return nullptr;
    }
    return d;
}

int JsonRead::intValue(tw::Ref* obj, int def) {
    return boxInt(obj, def, std::string());
}
bool JsonRead::boolValue(tw::Ref* obj, bool def) {
    return boxBool(obj, def, std::string());
}
std::string JsonRead::stringValue(tw::Ref* obj, const std::string& def) {
    return boxString(obj, def, std::string());
}

int JsonRead::intOf(tw::Dictionary* d, const std::string& key, int def) {
    // The key doubles as the place named in the log line.
    return d ? boxInt(d->objectForKey(key), def, key) : def;
}
float JsonRead::floatOf(tw::Dictionary* d, const std::string& key, float def) {
    return d ? boxFloat(d->objectForKey(key), def, key) : def;
}
bool JsonRead::boolOf(tw::Dictionary* d, const std::string& key, bool def) {
    return d ? boxBool(d->objectForKey(key), def, key) : def;
}
std::string JsonRead::stringOf(tw::Dictionary* d, const std::string& key, const std::string& def) {
    return d ? boxString(d->objectForKey(key), def, key) : def;
}

namespace {
// Walks down all keys but the last, which the caller looks up itself. For the path a, b, c it
// enters a and b and returns the dictionary of b; for a single key it returns `root`.
tw::Dictionary* parentOf(tw::Dictionary* root, JsonRead::Path path) {
    tw::Dictionary* d = root;
    std::size_t n = path.size();
    std::size_t i = 0;
    for (const char* key : path) {
        if (++i == n) break;
        d = JsonRead::dicOf(d, key);
        if (!d) return nullptr;
    }
    return d;
}
} // namespace

int JsonRead::intAt(tw::Dictionary* root, Path path, int def) {
    // An empty path names no value; parentOf would return the root, and a lookup with an empty key
    // would follow.
    if (path.size() == 0) return def;
    // If a dictionary on the way is missing, parentOf gives null and intOf the default. Only the
    // last key, not the whole path, appears in a log line about the value.
    return intOf(parentOf(root, path), lastKey(path), def);
}

std::string JsonRead::stringAt(tw::Dictionary* root, Path path, const std::string& def) {
    if (path.size() == 0) return def;
    return stringOf(parentOf(root, path), lastKey(path), def);
}
