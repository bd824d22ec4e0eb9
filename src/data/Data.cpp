#include "data/Data.h"

#include "data/CEncrpyDecrpyMgr.h"
#include "data/Uncompress.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>
#include <vector>

namespace {
// Deepest bracket nesting of JSON text, counting outside strings and comments only. Stops early
// once `limit` is passed.
int nestingDepth(const char* p, const char* end, int limit) {
    int depth = 0, deepest = 0;
    while (p < end) {
        char c = *p++;
        // Strings are skipped whole. A backslash takes two bytes, so in "a\"[" the escaped quote
        // does not end the string and the bracket is not counted.
        if (c == '"') {
            while (p < end && *p != '"') p += (*p == '\\' && p + 1 < end) ? 2 : 1;
            if (p < end) ++p;
        } else if (c == '/' && p < end && *p == '/') {
            while (p < end && *p != '\n') ++p;
        } else if (c == '/' && p < end && *p == '*') {
            // Steps past the star first, so one star cannot both open and close the comment.
            ++p;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p = (p + 1 < end) ? p + 2 : end;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Data::ReadStatus parseBuffer(const std::vector<uint8_t>& buf, Json::Value& out) {
    if (Data::parseJsonText(reinterpret_cast<const char*>(buf.data()), buf.size(), out))
        return Data::ReadStatus::Ok;
    return Data::ReadStatus::Unreadable;
}
} // namespace

bool Data::parseJsonText(const char* text, std::size_t len, Json::Value& out) {
    out = Json::Value();
    if (!text) return false;
    // Text ends at the first zero byte, even when len is larger; whatever follows is neither
    // counted nor parsed.
    const void* zero = std::memchr(text, 0, len);
    const char* end = zero ? static_cast<const char*>(zero) : text + len;
    // Counting comes first because the parser recurses for nested values, so very deep input could
    // exhaust the call stack.
    if (nestingDepth(text, end, kMaxJsonDepth) > kMaxJsonDepth) {
        tw::logLine("---*** JSON nested deeper than %d levels, refused ***---", kMaxJsonDepth);
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["stackLimit"] = kMaxJsonDepth * 4;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    // jsoncpp reports some internal limits by throwing; nothing of that may reach the game.
    try {
        ok = reader->parse(text, end, &out, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
        ok = false;
    }
    if (!ok) out = Json::Value(); // a half-parsed document is not a document
    return ok;
}

std::string Data::whyNotParsed(const std::string& text) {
    const void* zero = std::memchr(text.data(), 0, text.size());
    const char* end = zero ? static_cast<const char*>(zero) : text.data() + text.size();
    if (nestingDepth(text.data(), end, kMaxJsonDepth) > kMaxJsonDepth)
        return "it is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return "it does not parse as JSON";
}

std::string Data::styledText(const Json::Value& value) {
    return value.toStyledString();
}

Data::ReadStatus Data::readJsonFile(const std::string& path, tw::ReadMode mode, bool descramble,
                                    Json::Value& out) {
    out = Json::Value();
    std::vector<uint8_t> buf;
    // Absent and Failed stay apart because readSaveFile moves an unreadable file aside but has
    // nothing to rescue when there is none.
    switch (tw::FileUtils::instance().readFile(path, mode, buf)) {
    case tw::FileUtils::ReadResult::Absent:
        return ReadStatus::Absent;
    case tw::FileUtils::ReadResult::Failed:
        tw::logLine("---*** %s is there but cannot be read ***---", path.c_str());
        return ReadStatus::Unreadable;
    case tw::FileUtils::ReadResult::Ok:
        break;
    }
    // A file of zero bytes counts as damaged, not as missing, so readSaveFile sets it aside too.
    if (buf.empty()) return ReadStatus::Unreadable;
    if (descramble) CEncrpyDecrpyMgr::DecrpyData(buf.data(), buf.size());
    return parseBuffer(buf, out);
}

Data::ReadStatus Data::readJsonCompressFile(const std::string& path, Json::Value& out) {
    out = Json::Value();
    std::vector<uint8_t> raw;
    switch (tw::FileUtils::instance().readFile(path, tw::ReadMode::Raw, raw)) {
    case tw::FileUtils::ReadResult::Absent:
        return ReadStatus::Absent;
    case tw::FileUtils::ReadResult::Failed:
        tw::logLine("---*** %s is there but cannot be read ***---", path.c_str());
        return ReadStatus::Unreadable;
    case tw::FileUtils::ReadResult::Ok:
        break;
    }
    std::vector<uint8_t> text;
    if (!Uncompress::uncompressData(raw, text)) return ReadStatus::Unreadable;
    return parseBuffer(text, out);
}

// The status is dropped: a missing file and a damaged one both give a null value. The two names
// are joined as they are, so dir must bring its own separator.
Json::Value Data::readJsonData(const std::string& dir, const std::string& name, bool descramble) {
    Json::Value v;
    readJsonFile(dir + name, tw::ReadMode::Normal, descramble, v);
    return v;
}

Json::Value Data::readJsonCompressData(const std::string& dir, const std::string& name) {
    Json::Value v;
    readJsonCompressFile(dir + name, v);
    return v;
}

Json::Value Data::readPlainJsonData(const std::string& dir, const std::string& name) {
    Json::Value v;
    readJsonFile(dir + name, tw::ReadMode::Raw, false, v);
    return v;
}

namespace {
// Files that hold a player's progress which could neither be read nor moved aside: never replaced.
std::set<std::string>& protectedPaths() {
    static std::set<std::string> paths;
    return paths;
}
} // namespace

Data::ReadStatus Data::readSaveFile(const std::string& path, tw::ReadMode mode, Json::Value& out,
                                    const std::function<bool(const Json::Value&)>& usable) {
    // A write that was cut short leaves its temporary file; the save itself is whole.
    std::error_code ec;
    if (std::filesystem::remove(path + kTempSuffix, ec))
        tw::logLine("---*** removed the unfinished %s%s ***---", path.c_str(), kTempSuffix);
    ReadStatus status = readJsonFile(path, mode, false, out);
    // A document that parses can still be refused by the caller's test, and is then treated like
    // broken text.
    if (status == ReadStatus::Ok && usable && !usable(out)) status = ReadStatus::Unreadable;
    if (status != ReadStatus::Unreadable) return status;
    out = Json::Value();
    std::string kept = keepAside(path);
    // After a successful move the path is free and the next write starts a new save. An empty name
    // means the file was not moved, so writes to it must be blocked.
    if (kept.empty()) {
        protectedPaths().insert(path);
        tw::logLine("---*** save file %s cannot be read or moved aside; it will not be overwritten ***---",
                    path.c_str());
    } else {
        tw::logLine("---*** save file unreadable, kept as %s ***---", kept.c_str());
    }
    return status;
}

std::string Data::keepAside(const std::string& path, const char* suffix) {
    // path.bad, then path.bad.2, path.bad.3, ...: every damaged save is kept. link() never replaces
    // an existing name, so two processes cannot pick the same one.
    for (int n = 1; n <= kMaxKeptBad; ++n) {
        std::string bad = path + suffix + (n == 1 ? std::string() : "." + std::to_string(n));
        if (::link(path.c_str(), bad.c_str()) == 0) {
            ::unlink(path.c_str());
            return bad;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

bool Data::isProtected(const std::string& path) {
    // Compares the exact string, so reading and writing must spell the path alike.
    return protectedPaths().count(path) != 0;
}

void Data::clearProtected() {
    protectedPaths().clear();
}

bool Data::writeJsonToPath(const std::string& text, const std::string& path, bool scramble) {
    if (isProtected(path)) {
        tw::logLine("---*** %s holds a save that could not be read; not overwritten ***---", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (scramble) CEncrpyDecrpyMgr::EncrpyData(bytes.data(), bytes.size());
    if (!tw::FileUtils::writeFileAtomic(path, bytes.data(), bytes.size())) {
        tw::logLine("---*** could not write %s: %s ***---", path.c_str(),
                    std::strerror(tw::FileUtils::lastWriteError()));
        return false;
    }
    return true;
}

bool Data::writeJsonToFile(const std::string& text, const std::string& name, bool scramble) {
    return writeJsonToPath(text, writableDir() + name, scramble);
}

void Data::installDescrambler() {
    tw::FileUtils::instance().setDescrambler(
        [](uint8_t* data, std::size_t len) { CEncrpyDecrpyMgr::DecrpyData(data, len); });
}

std::string Data::writableDir() {
    std::string dir = tw::FileUtils::instance().getWritablePath();
    if (!tw::FileUtils::isAbsolutePath(dir)) {
        std::error_code ec;
        auto abs = std::filesystem::absolute(dir, ec);
        // If the path cannot be resolved, dir stays as it was instead of throwing.
        if (!ec) dir = abs.lexically_normal().string();
    }
    // writeJsonToFile appends the file name directly, so the result must end in a slash.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}
