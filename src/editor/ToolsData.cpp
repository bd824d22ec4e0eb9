#include "editor/ToolsData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include <cstdint>
#include <vector>

namespace {
ToolsData* s_instance = nullptr;
const char* const kReadError = "---*** Error:data read error! ***---";
} // namespace

ToolsData* ToolsData::Instance() {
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
    filePath_ = JsonRead::stringAt(toolsValue_, {"data_path", "file_path"});
    fileName_ = JsonRead::stringAt(toolsValue_, {"data_path", "file_name"});

    // The editor writes its level file as plain text, so it is read back raw.
    Json::Value level;
    Data::ReadStatus status = Data::readJsonFile(levelFilePath(), tw::ReadMode::Raw, false, level);
    if (status == Data::ReadStatus::Unreadable) keepUnreadableLevelFile();
    dataText_ = Data::styledText(level);
    JsonDic::parseJsonToDic(dataDic_, level);
}

void ToolsData::keepUnreadableLevelFile() const {
    // The next save replaces the file; keep the designer's broken text beside it for repair.
    tw::FileUtils& files = tw::FileUtils::instance();
    const std::string full = files.fullPathForFilename(levelFilePath());
    std::vector<uint8_t> bytes;
    bool kept = files.getData(levelFilePath(), tw::ReadMode::Raw, bytes) &&
                tw::FileUtils::writeFileAtomic(full + kBadLevelSuffix, bytes.data(), bytes.size());
    tw::logLine("---*** level file %s does not parse, editor starts without levels%s ***---",
                levelFilePath().c_str(), kept ? " (kept as .bad)" : "");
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
    return writeJsonToFile(dataText_, levelFilePath(), false);
}

bool ToolsData::writeJsonToFile(const std::string& text, const std::string& path, bool scramble) {
    bool ok = !path.empty() &&
              Data::writeJsonToPath(text, tw::FileUtils::instance().fullPathForFilename(path), scramble);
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
    return JsonRead::toString(JsonRead::member(JsonRead::member(toolsValue_, "text"), key), key);
}

void ToolsData::setIDCount(int id, int delta) {
    countDic_->setObject(tw::BoxedInt::create(getIDCount(id) + delta), id);
}

int ToolsData::getIDCount(int id) const {
    return JsonRead::intValue(countDic_->objectForKey(id), 0);
}
