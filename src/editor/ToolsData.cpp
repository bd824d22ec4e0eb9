#include "editor/ToolsData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Localization.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
ToolsData* s_instance = nullptr;
std::string s_levelFile;
const char* const kReadError = "---*** Error:data read error! ***---";

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}
} // namespace

void ToolsData::setLevelFile(const std::string& path) {
    s_levelFile = path;
}

const std::string& ToolsData::getLevelFile() {
    return s_levelFile;
}

ToolsData* ToolsData::instance() {
    if (!s_instance) s_instance = new ToolsData();
    return s_instance;
}

void ToolsData::Clean() {
    if (!s_instance) return;
    ToolsData* old = s_instance;
    s_instance = nullptr;
    old->release();
}

ToolsData::ToolsData() {
    // The configuration is packaged scrambled; the loader's normal mode undoes it.
    Data::installDescrambler();
    toolsValue_ = Data::readJsonData(kToolsDir, kToolsFileName);
    toolsDic_ = tw::Dictionary::create();
    dataDic_ = tw::Dictionary::create();
    countDic_ = tw::Dictionary::create();
    JsonDic::parseJsonToDic(toolsDic_, toolsValue_);
    if (!s_levelFile.empty()) {
        levelPath_ = absolutePath(s_levelFile);
    } else {
        const std::string dir = JsonRead::stringAt(toolsValue_, {"data_path", "file_path"});
        const std::string name = JsonRead::stringAt(toolsValue_, {"data_path", "file_name"});
        if (!(dir + name).empty())
            levelPath_ = tw::FileUtils::isAbsolutePath(dir) ? dir + name : Data::writableDir() + dir + name;
    }
    Json::Value level = loadLevelFile();
    dataText_ = Data::styledText(level);
    JsonDic::parseJsonToDic(dataDic_, level);
}

Json::Value ToolsData::loadLevelFile() {
    Json::Value level;
    if (levelPath_.empty()) return level;
    tw::FileUtils& files = tw::FileUtils::instance();
    if (!files.isFileExist(levelPath_) && s_levelFile.empty()) {
        // The data folder's level file starts as the shipped levels, in plain form.
        Json::Value shipped;
        if (Data::readJsonCompressFile("game.json", shipped) == Data::ReadStatus::Ok &&
            writeJsonToFile(Data::styledText(shipped), levelPath_, false)) {
            tw::logLine("---*** editor level file %s made from the shipped levels ***---",
                        levelPath_.c_str());
            levelState_ = LevelFileState::Seeded;
        }
    }
    // The editor writes its level file as plain text, so it is read back raw.
    Data::ReadStatus status = Data::readJsonFile(levelPath_, tw::ReadMode::Raw, false, level);
    std::string why = "does not parse";
    if (status == Data::ReadStatus::Ok && !LevelData::isLevelDocument(level, why)) {
        why = "is not a level document: " + why;
        status = Data::ReadStatus::Unreadable;
        level = Json::Value();
    }
    if (status == Data::ReadStatus::Ok) noteRenumbering(level);
    if (status == Data::ReadStatus::Unreadable) {
        keepUnreadableLevelFile(why);
        levelState_ = LevelFileState::Unreadable;
    } else if (status == Data::ReadStatus::Ok && levelState_ != LevelFileState::Seeded) {
        levelState_ = LevelFileState::Read;
    }
    tw::logLine("---*** editor level file: %s ***---", levelPath_.c_str());
    diskStamp_ = stampOnDisk();
    return level;
}

void ToolsData::noteRenumbering(Json::Value& level) {
    loadNote_ = LevelData::renumber(level);
    if (loadNote_.empty()) return;
    // The next save writes the renumbered list; the file as the designer left it stays beside it.
    std::vector<uint8_t> bytes;
    if (tw::FileUtils::instance().getData(levelPath_, tw::ReadMode::Raw, bytes) &&
        tw::FileUtils::writeFileAtomic(levelPath_ + kRenumberedSuffix, bytes.data(), bytes.size()))
        loadNote_ += " (the file as it was: " + levelPath_ + kRenumberedSuffix + ")";
    tw::logLine("---*** level file %s: %s ***---", levelPath_.c_str(), loadNote_.c_str());
}

void ToolsData::keepUnreadableLevelFile(const std::string& why) const {
    // The next save replaces the file; keep the designer's broken text beside it for repair.
    tw::FileUtils& files = tw::FileUtils::instance();
    std::vector<uint8_t> bytes;
    bool kept = files.getData(levelPath_, tw::ReadMode::Raw, bytes) &&
                tw::FileUtils::writeFileAtomic(levelPath_ + kBadLevelSuffix, bytes.data(), bytes.size());
    tw::logLine("---*** level file %s %s; the editor starts without levels%s ***---", levelPath_.c_str(),
                why.c_str(), kept ? " (kept as .bad)" : "");
}

Json::Value ToolsData::getDataJsonValue() const {
    Json::Value v;
    if (!Data::parseJsonText(dataText_, v)) {
        tw::logLine("%s", kReadError);
        return Json::Value();
    }
    return v;
}

bool ToolsData::saveDataToDisk(const std::string& text) {
    return JsonDic::replaceDocument(text, dataText_, dataDic_.get(), kReadError);
}

bool ToolsData::flush() {
    const bool ok = writeJsonToFile(dataText_, levelFilePath(), false);
    if (ok) diskStamp_ = stampOnDisk();
    return ok;
}

ToolsData::DiskStamp ToolsData::stampOnDisk() const {
    DiskStamp stamp;
    std::error_code ec;
    if (levelPath_.empty() || !std::filesystem::is_regular_file(levelPath_, ec)) return stamp;
    const auto size = std::filesystem::file_size(levelPath_, ec);
    if (ec) return stamp;
    const auto time = std::filesystem::last_write_time(levelPath_, ec);
    if (ec) return stamp;
    stamp.size = static_cast<long long>(size);
    stamp.time = static_cast<long long>(time.time_since_epoch().count());
    return stamp;
}

bool ToolsData::changedOnDisk() const {
    return !levelPath_.empty() && !(stampOnDisk() == diskStamp_);
}

bool ToolsData::reload() {
    Json::Value level;
    if (Data::readJsonFile(levelPath_, tw::ReadMode::Raw, false, level) != Data::ReadStatus::Ok) {
        tw::logLine("---*** level file %s cannot be read again; the editor keeps its copy ***---",
                    levelPath_.c_str());
        return false;
    }
    std::string why;
    if (!LevelData::isLevelDocument(level, why)) {
        tw::logLine(
            "---*** level file %s is no longer a level document (%s); the editor keeps its copy ***---",
            levelPath_.c_str(), why.c_str());
        return false;
    }
    noteRenumbering(level);
    dataText_ = Data::styledText(level);
    dataDic_->removeAllObjects();
    JsonDic::parseJsonToDic(dataDic_, level);
    diskStamp_ = stampOnDisk();
    levelState_ = LevelFileState::Read;
    tw::logLine("---*** level file %s read again ***---", levelPath_.c_str());
    return true;
}

bool ToolsData::writeJsonToFile(const std::string& text, const std::string& path, bool scramble) {
    const std::string full = tw::FileUtils::isAbsolutePath(path) ? path : Data::writableDir() + path;
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    }
    bool ok = !path.empty() && Data::writeJsonToPath(text, full, scramble);
    if (!ok) {
        tw::logLine("---*** could not write level file '%s' ***---", path.c_str());
        tw::messageBox(kSaveFailText, kSaveFailTitle);
    }
    return ok;
}

int ToolsData::getGameTime(int def) const {
    return JsonRead::intAt(toolsValue_, {"other", "gametime"}, def);
}

std::string ToolsData::getText(const std::string& key) const {
    const Json::Value& texts = JsonRead::member(toolsValue_, "text");
    const Json::Value& local = JsonRead::member(texts, Localization::getNation(key));
    if (local.isString()) return local.asString();
    return JsonRead::toString(JsonRead::member(texts, key), key);
}

void ToolsData::setIDCount(int id, int delta) {
    countDic_->setObject(tw::BoxedInt::create(getIDCount(id) + delta), id);
}

int ToolsData::getIDCount(int id) const {
    return JsonRead::intValue(countDic_->objectForKey(id), 0);
}
