#pragma once
// Typed readers for JSON values and for the dictionary trees made from them.
//
// jsoncpp throws when a value is read or indexed as the wrong type; these readers never do. A
// missing member gives the default silently; a member of the wrong type gives the default and a
// log line. Use them for every value that comes from a file or the network.

#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"

#include <initializer_list>
#include <json/json.h>
#include <string>

class JsonRead {
public:
    using Path = std::initializer_list<const char*>;

    // ---- JSON values ----

    /// obj[key] when obj is an object that has it, else a null value (never throws).
    static const Json::Value& member(const Json::Value& obj, const std::string& key);
    /// Walks object members along `path`; a null value as soon as a step is missing.
    static const Json::Value& at(const Json::Value& root, Path path);
    /// arr[i] when arr is an array long enough, else a null value.
    static const Json::Value& element(const Json::Value& arr, unsigned i);

    /// Any number within int range (reals truncated toward zero); else `def` (logged unless null).
    static int toInt(const Json::Value& v, int def = 0);
    /// Any number; else `def` (logged unless null).
    static float toFloat(const Json::Value& v, float def = 0.f);
    /// A boolean; else `def` (logged unless null).
    static bool toBool(const Json::Value& v, bool def = false);
    /// A string; else `def` (logged unless null).
    static std::string toString(const Json::Value& v, const std::string& def = std::string());

    static int getInt(const Json::Value& obj, const std::string& key, int def = 0) {
        return toInt(member(obj, key), def);
    }
    static std::string getString(const Json::Value& obj, const std::string& key,
                                 const std::string& def = std::string()) {
        return toString(member(obj, key), def);
    }
    static int intAt(const Json::Value& root, Path path, int def = 0) { return toInt(at(root, path), def); }
    static std::string stringAt(const Json::Value& root, Path path, const std::string& def = std::string()) {
        return toString(at(root, path), def);
    }

    // ---- changing JSON values (read-modify-write of the save data) ----

    /// parent[key] as an object, creating it; a member of another type is replaced (logged). A
    /// `parent` that is not an object (or null) is made an empty object first (logged unless null).
    static Json::Value& ensureObject(Json::Value& parent, const std::string& key);
    /// ensureObject along every step of `path`; the deepest object.
    static Json::Value& ensureObjectPath(Json::Value& root, Path path);
    /// parent[key] as an array, with the same replacement rules.
    static Json::Value& ensureArray(Json::Value& parent, const std::string& key);

    // ---- dictionary trees (the form every screen reads) ----

    /// The child dictionary under `key`, or nullptr (missing, or of another type: logged).
    static tw::Dictionary* dicOf(tw::Dictionary* d, const std::string& key);
    /// The child array under `key`, or nullptr (missing, or of another type: logged).
    static tw::ObjectArray* arrayOf(tw::Dictionary* d, const std::string& key);
    /// Walks child dictionaries along `path`; nullptr when a step is missing or not a dictionary.
    static tw::Dictionary* dicAt(tw::Dictionary* root, Path path);

    /// BoxedInt, or a BoxedFloat within int range (truncated); else `def` (logged unless missing).
    static int intValue(tw::Ref* obj, int def = 0);
    /// BoxedBool; else `def` (logged unless missing).
    static bool boolValue(tw::Ref* obj, bool def = false);
    /// BoxedString; else `def` (logged unless missing).
    static std::string stringValue(tw::Ref* obj, const std::string& def = std::string());

    static int intOf(tw::Dictionary* d, const std::string& key, int def = 0);
    static float floatOf(tw::Dictionary* d, const std::string& key, float def = 0.f);
    static bool boolOf(tw::Dictionary* d, const std::string& key, bool def = false);
    static std::string stringOf(tw::Dictionary* d, const std::string& key,
                                const std::string& def = std::string());
    /// Reads the leaf at the end of `path` (all steps but the last are dictionaries).
    static int intAt(tw::Dictionary* root, Path path, int def = 0);
    static std::string stringAt(tw::Dictionary* root, Path path, const std::string& def = std::string());
};
