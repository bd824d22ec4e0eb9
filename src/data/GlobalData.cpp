#include "data/GlobalData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <utility>

GlobalData* GlobalData::s_instance = nullptr;
std::string GlobalData::s_levelFile;
int GlobalData::S_gameStatus = 0;

namespace {
const char* const kReadError = "---*** Error:data read error! ***---";
} // namespace

void GlobalData::setLevelFile(const std::string& path) {
    s_levelFile = path;
}

const std::string& GlobalData::getLevelFile() {
    return s_levelFile;
}

GlobalData* GlobalData::Instance() {
    if (!s_instance) s_instance = new GlobalData();
    return s_instance;
}

void GlobalData::Clean() {
    if (!s_instance) return;
    GlobalData* old = s_instance;
    s_instance = nullptr;
    old->release();
}

Json::Value GlobalData::firstStartData() {
    Json::Value v(Json::objectValue);
    v["level"]["1"]["star"] = 0;
    v["items"]["bomb"] = 1;
    v["items"]["refresh"] = 1;
    v["items"]["time"] = 1;
    v["items"]["find"] = 1;
    v["items"]["coin"] = 0;
    return v;
}

GlobalData::GlobalData() {
    Data::installDescrambler();
    dataText_.clear();
    if (s_levelFile.empty())
        Data::readJsonCompressFile("game.json", gameValue_);
    else if (Data::readJsonFile(s_levelFile, tw::ReadMode::Raw, false, gameValue_) == Data::ReadStatus::Ok)
        tw::logLine("---*** levels from %s ***---", s_levelFile.c_str());
    Data::readJsonFile("config.json", tw::ReadMode::Normal, false, configValue_);
    gameDic_ = tw::Dictionary::create();
    configDic_ = tw::Dictionary::create();
    dataDic_ = tw::Dictionary::create();
    JsonDic::parseJsonToDic(gameDic_, gameValue_);
    JsonDic::parseJsonToDic(configDic_, configValue_);
    loadSaveFile();
    guideStep_ = 0;
}

void GlobalData::loadSaveFile() {
    const std::string path = Data::writableDir() + kSaveFileName;
    Json::Value save;
    Data::readSaveFile(path, tw::ReadMode::Normal, save, [](const Json::Value& v) { return v.isObject(); });
    if (save.isNull()) save = firstStartData();
    repairSave(save);
    dataText_ = Data::styledText(save);
    JsonDic::parseJsonToDic(dataDic_, save);
}

void GlobalData::repairSave(Json::Value& save) {
    // Level 1 is always open: a save without it (hand-edited, or from a broken writer) would
    // otherwise lock every level for good.
    if (!save.isMember("level") || !save["level"].isObject()) save["level"] = Json::Value(Json::objectValue);
    Json::Value& one = save["level"]["1"];
    if (!one.isObject()) one = Json::Value(Json::objectValue);
    if (!one.isMember("star") || !one["star"].isInt()) one["star"] = 0;
}

Json::Value GlobalData::getDataJsonValue() const {
    Json::Value v;
    if (!Data::parseJsonText(dataText_, v)) tw::logLine("%s", kReadError);
    return v;
}

bool GlobalData::saveDataToDisk(const std::string& text) {
    return JsonDic::replaceDocument(text, dataText_, dataDic_.get(), kReadError);
}

bool GlobalData::flush() {
    return Data::writeJsonToFile(dataText_, kSaveFileName, true);
}

bool GlobalData::saveDataValue(const Json::Value& value) {
    return saveDataToDisk(Data::styledText(value)) && flush();
}

bool GlobalData::refreshGameJsonData(const std::string& text) {
    gameValue_ = Json::Value();
    bool ok = Data::parseJsonText(text, gameValue_) && gameValue_.isObject();
    if (!ok) {
        tw::logLine("%s", kReadError);
        gameValue_ = Json::Value();
    }
    JsonDic::parseJsonToDic(gameDic_, gameValue_);
    return ok;
}

void GlobalData::replaceGameJson(Json::Value&& doc, tw::Dictionary* tree) {
    gameValue_ = std::move(doc);
    // The dictionary is refilled in place so that screens holding it see the new levels; the
    // subtrees of `tree` are shared, not copied.
    gameDic_->removeAllObjects();
    if (!tree) return;
    for (const tw::Dictionary::Entry& e : tree->entries()) {
        if (e.key.isInt)
            gameDic_->setObject(e.value, e.key.intKey);
        else
            gameDic_->setObject(e.value, e.key.strKey);
    }
}
