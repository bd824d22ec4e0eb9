#include "data/Data.h"

#include "data/CEncrpyDecrpyMgr.h"
#include "data/Uncompress.h"
#include "engine/base/Log.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
// Deepest bracket nesting of JSON text, counting outside strings and comments only. Stops early
// once `limit` is passed.
int nestingDepth(const char* p, const char* end, int limit) {
    int depth = 0, deepest = 0;
    while (p < end) {
        char c = *p++;
        if (c == '"') {
            while (p < end && *p != '"') p += (*p == '\\' && p + 1 < end) ? 2 : 1;
            if (p < end) ++p;
        } else if (c == '/' && p < end && *p == '/') {
            while (p < end && *p != '\n') ++p;
        } else if (c == '/' && p < end && *p == '*') {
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
    const void* zero = std::memchr(text, 0, len);
    const char* end = zero ? static_cast<const char*>(zero) : text + len;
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

std::string Data::styledText(const Json::Value& value) {
    return value.toStyledString();
}

Data::ReadStatus Data::readJsonFile(const std::string& path, tw::ReadMode mode, bool descramble,
                                    Json::Value& out) {
    out = Json::Value();
    std::vector<uint8_t> buf;
    if (!tw::FileUtils::instance().getData(path, mode, buf)) return ReadStatus::Absent;
    if (buf.empty()) return ReadStatus::Unreadable;
    if (descramble) CEncrpyDecrpyMgr::DecrpyData(buf.data(), buf.size());
    return parseBuffer(buf, out);
}

Data::ReadStatus Data::readJsonCompressFile(const std::string& path, Json::Value& out) {
    out = Json::Value();
    std::vector<uint8_t> raw;
    if (!tw::FileUtils::instance().getData(path, tw::ReadMode::Raw, raw)) return ReadStatus::Absent;
    std::vector<uint8_t> text;
    if (!Uncompress::uncompressData(raw, text)) return ReadStatus::Unreadable;
    return parseBuffer(text, out);
}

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

bool Data::writeJsonToPath(const std::string& text, const std::string& path, bool scramble) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (scramble) CEncrpyDecrpyMgr::EncrpyData(bytes.data(), bytes.size());
    if (!tw::FileUtils::writeFileAtomic(path, bytes.data(), bytes.size())) {
        tw::logLine("---*** could not write %s ***---", path.c_str());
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
        if (!ec) dir = abs.lexically_normal().string();
    }
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}
