#include "data/GlobalData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "engine/base/Log.h"

#include <filesystem>

GlobalData* GlobalData::s_instance = nullptr;
int GlobalData::S_gameStatus = 0;

namespace {
const char* const kReadError = "---*** Error:data read error! ***---";
} // namespace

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
    Data::readJsonCompressFile("game.json", gameValue_);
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
