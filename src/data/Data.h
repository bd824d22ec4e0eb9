#pragma once
// Reading and writing the game's JSON files: plain or scrambled text, and the compressed form of
// game.json. Every read ends in a JSON value; absent, empty or unreadable files give a null one.

#include "engine/platform/FileUtils.h"

#include <cstddef>
#include <functional>
#include <json/json.h>
#include <string>

class Data {
public:
    /// What a read found.
    enum class ReadStatus {
        Absent,     ///< no such file
        Unreadable, ///< the file exists but is empty, does not inflate or does not parse
        Ok,         ///< parsed
    };

    /// Nesting deeper than this is refused before parsing (the parser recurses per level).
    static constexpr int kMaxJsonDepth = 256;

    /// Reads dir + name (no separator added) in the loader's normal mode, which undoes the scrambler;
    /// `descramble` applies the descramble step once more. Null when absent or unreadable.
    static Json::Value readJsonData(const std::string& dir, const std::string& name, bool descramble = false);
    /// Reads dir + name raw and inflates it (the form of game.json). Null when absent or unreadable.
    static Json::Value readJsonCompressData(const std::string& dir, const std::string& name);
    /// Reads dir + name raw, as plain text (files the tools write unscrambled). Null when absent or
    /// unreadable.
    static Json::Value readPlainJsonData(const std::string& dir, const std::string& name);

    /// The reads above with their status; `out` is null unless the result is Ok.
    static ReadStatus readJsonFile(const std::string& path, tw::ReadMode mode, bool descramble,
                                   Json::Value& out);
    static ReadStatus readJsonCompressFile(const std::string& path, Json::Value& out);

    /// Suffixes of the files beside a save: the unfinished write, and a damaged save kept aside.
    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kBadSuffix = ".bad";
    static constexpr int kMaxKeptBad = 1000;

    /// Reads a save file (a player's progress): removes the temporary file that a cut-short write
    /// left, reads the file, and when it is there but unreadable (or `usable` refuses it) moves it
    /// aside with keepAside. If it can be neither read nor moved, the path is protected: writes to it
    /// are refused for the rest of the process, so a save that could not be read is never replaced.
    /// `out` is null unless the result is Ok.
    static ReadStatus readSaveFile(const std::string& path, tw::ReadMode mode, Json::Value& out,
                                   const std::function<bool(const Json::Value&)>& usable = {});
    /// Suffix of a save that someone else put in place of ours while the game ran, kept aside.
    static constexpr const char* kExternalSuffix = ".external";
    /// Renames `path` to the first free name of path.bad, path.bad.2, path.bad.3, ... (or with
    /// another suffix); the new name, or empty when it could not be moved.
    static std::string keepAside(const std::string& path, const char* suffix = kBadSuffix);
    /// Whether writes to `path` are refused (see readSaveFile); clearProtected forgets all (tests).
    static bool isProtected(const std::string& path);
    static void clearProtected();

    /// Writes `text` (no terminating zero) to the writable directory + name, scrambled if asked.
    /// The bytes go to a temporary file that is flushed and renamed over the old one, so a failed or
    /// interrupted write leaves the previous file whole. False (with a log line) on failure, and for
    /// a protected path.
    static bool writeJsonToFile(const std::string& text, const std::string& name, bool scramble);
    /// The same for a full path.
    static bool writeJsonToPath(const std::string& text, const std::string& path, bool scramble);

    /// Parses text up to `len` bytes or the first zero byte, comments allowed and collected.
    /// On failure (syntax, nesting over kMaxJsonDepth) `out` is null and the result false.
    static bool parseJsonText(const char* text, std::size_t len, Json::Value& out);
    static bool parseJsonText(const std::string& text, Json::Value& out) {
        return parseJsonText(text.data(), text.size(), out);
    }
    /// Why text that parseJsonText refused is no document, for a message: "it is nested deeper than
    /// 256 levels" or "it does not parse as JSON".
    static std::string whyNotParsed(const std::string& text);
    /// jsoncpp's styled (indented) text of a value, the form in which documents are saved.
    static std::string styledText(const Json::Value& value);

    /// Installs the descramble step into the file loader's normal mode. Idempotent; the start-up
    /// calls it before the first picture is read.
    static void installDescrambler();
    /// The writable directory as an absolute path ending in a slash, so that reads (through the
    /// loader) and writes (through the file system) name the same file.
    static std::string writableDir();
};
