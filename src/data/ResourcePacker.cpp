/*
 * Chooses a packaged form for each resource from its relative path alone and produces the bytes in
 * that form. formFor makes the choice, packBytes checks and converts one file in memory, and
 * packTree runs both over a folder and gathers the outcome in a Report. packLevelFile takes a
 * single level document through the same packBytes, so a level packed alone goes through the same
 * conversion as the game.json of a full tree. Failures come back as text and return values, and
 * packTree carries on with the next file after one.
 */
#include "data/ResourcePacker.h"

#include "data/CEncrpyDecrpyMgr.h"
#include "data/Data.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Uncompress.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <json/json.h>

namespace fs = std::filesystem;

namespace {
// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than its tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// An empty file counts as read and gives an empty vector; false means that it could not be opened
// or that the stream went bad while reading.
bool readAll(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool isJsonObject(const std::vector<uint8_t>& bytes) {
    Json::Value v;
    return Data::parseJsonText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), v) && v.isObject();
}
} // namespace

// The first matching rule wins, so a dot name anywhere in the path outranks the file type:
// ".cache/a.png" is Skipped, while "img/A.PNG" is Scrambled because suffixes are compared in lower
// case.
ResourcePacker::Form ResourcePacker::formFor(const std::string& relPath) {
    fs::path p(relPath);
    for (const auto& part : p) {
        std::string s = part.string();
        // "." and ".." are path steps rather than dot files, so "./a.png" is still packaged.
        if (!s.empty() && s[0] == '.' && s != "." && s != "..") return Form::Skipped;
    }
    const std::string name = lower(relPath);
    if (endsWith(name, ".md")) return Form::Skipped;
    // The named documents are matched by exact path and case: "sub/game.json" or "Game.json" falls
    // through to Raw.
    if (relPath == "game.json") return Form::Compressed;
    if (relPath == "config.json" || relPath == "tools/tools_init.json") return Form::Scrambled;
    if (endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return Form::Scrambled;
    return Form::Raw;
}

// `in` and `out` must be different vectors, since `out` is cleared before `in` is read. A skipped
// file succeeds with empty output, so callers that write files have to test the form themselves,
// as packTree does.
bool ResourcePacker::packBytes(const std::string& relPath, const std::vector<uint8_t>& in,
                               std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    const Form form = formFor(relPath);
    const bool document = endsWith(lower(relPath), ".json");
    // Only documents that change form are parsed; a .json file that stays Raw is copied without a
    // check.
    if (document && (form == Form::Scrambled || form == Form::Compressed) && !isJsonObject(in)) {
        error = relPath + ": not a JSON object";
        return false;
    }
    switch (form) {
    case Form::Skipped:
        return true;
    case Form::Raw:
        out = in;
        return true;
    case Form::Scrambled:
        // The scrambling works in place, so it is done on the copy and leaves the caller's input
        // as it was.
        out = in;
        CEncrpyDecrpyMgr::EncrpyData(out.data(), out.size());
        return true;
    case Form::Compressed:
        out = Uncompress::compressData(in.data(), in.size());
        if (out.empty()) {
            error = relPath + ": compression failed";
            return false;
        }
        return true;
    }
    return false;
}

// Works in two passes: it lists the files first, then packs them, so files written during packing
// cannot enter the list. One bad file adds an error and the loop goes on.
bool ResourcePacker::packTree(const std::string& rawDir, const std::string& outDir, Report& report) {
    std::error_code ec;
    if (!fs::is_directory(rawDir, ec)) {
        report.errors.push_back(rawDir + ": not a directory");
        return false;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(rawDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A walk that breaks off is reported, yet the files found up to then are still packed.
    if (ec) report.errors.push_back(rawDir + ": " + ec.message());
    // Directory iteration has no defined order; sorting gives the same order of work and of error
    // lines on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = file.lexically_relative(rawDir).generic_string();
        const Form form = formFor(rel);
        if (form == Form::Skipped) {
            ++report.skipped;
            continue;
        }
        std::vector<uint8_t> in, out, existing;
        if (!readAll(file, in)) {
            report.errors.push_back(rel + ": cannot read");
            continue;
        }
        std::string error;
        if (!packBytes(rel, in, out, error)) {
            report.errors.push_back(error);
            continue;
        }
        const fs::path target = fs::path(outDir) / rel;
        // The new bytes are compared with the old output, not file times, so the file is packed in
        // memory even when nothing gets written.
        if (fs::exists(target, ec) && readAll(target, existing) && existing == out) {
            ++report.unchanged;
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (!tw::FileUtils::writeFileAtomic(target.string(), out.data(), out.size())) {
            report.errors.push_back(rel + ": cannot write " + target.string());
            continue;
        }
        // Only files really written reach these counters; an up-to-date one was counted as
        // unchanged above, whatever its form.
        if (form == Form::Raw)
            ++report.raw;
        else if (form == Form::Scrambled)
            ++report.scrambled;
        else
            ++report.compressed;
    }
    // Errors already in `report` when the call began also make this false, so pass a fresh Report
    // for each run.
    return report.errors.empty();
}

// The document is checked before anything is written, so a file that is not a level leaves the
// output untouched. A packing failure is also returned as NotALevelFile; WriteFailed is kept for
// the final write.
ResourcePacker::LevelPack ResourcePacker::packLevelFile(const std::string& levelFile, const std::string& out,
                                                        std::string& written, int& levels,
                                                        std::string& error) {
    levels = 0;
    std::vector<uint8_t> bytes;
    if (!tw::FileUtils::instance().getData(levelFile, tw::ReadMode::Raw, bytes)) {
        error = levelFile + " cannot be read";
        return LevelPack::NotALevelFile;
    }
    Json::Value doc;
    std::string why;
    if (!Data::parseJsonText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), doc)) {
        error = levelFile + " is not a level document (" +
                Data::whyNotParsed(std::string(bytes.begin(), bytes.end())) + ")";
        return LevelPack::NotALevelFile;
    }
    if (!LevelData::isLevelDocument(doc, why)) {
        error = levelFile + " is not a level document (" + why + ")";
        return LevelPack::NotALevelFile;
    }
    std::vector<uint8_t> packed;
    // The fixed name selects the Compressed form whatever the level file itself is called.
    if (!packBytes("game.json", bytes, packed, error)) {
        error = levelFile + ": " + error;
        return LevelPack::NotALevelFile;
    }
    std::error_code ec;
    // `written` is set before the write, so it names the target after a WriteFailed too.
    written =
        std::filesystem::is_directory(out, ec) ? (std::filesystem::path(out) / "game.json").string() : out;
    if (!tw::FileUtils::writeFileAtomic(written, packed.data(), packed.size())) {
        error = written + " cannot be written";
        return LevelPack::WriteFailed;
    }
    const Json::Value& ids = JsonRead::at(doc, {"link", "info", "contentID"});
    levels = ids.isArray() ? static_cast<int>(ids.size()) : 0;
    return LevelPack::Ok;
}
