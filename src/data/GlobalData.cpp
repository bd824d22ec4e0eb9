/*
 * Holds the level data, the configuration and the save data as JSON values, and the first two also
 * as dictionary trees. The constructor loads them in order: levels (from the worker if
 * prepareLevels ran for the same file), configuration, save. The levels' own entries join the tree
 * later, in slices, through iterators that point into the level document. Save data travels as one
 * shared value: a change replaces or edits it and queues it on SaveWriter, which may still be
 * holding the previous value.
 */
#include "data/GlobalData.h"

#include "data/LevelData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/SaveWriter.h"
#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

GlobalData* GlobalData::s_instance = nullptr;
std::string GlobalData::s_levelFile;

namespace {
const char* const kReadError = "---*** Error:data read error! ***---";

// The level document as the worker read it; taken by the next store.
struct PreparedLevels {
    std::string levelFile; // the file it was read from (empty: the packaged one)
    Data::ReadStatus status = Data::ReadStatus::Absent;
    Json::Value game;
};
// Shared with the worker's job, which may still be filling it when Clean lets go of this pointer.
// Its fields may be read only after finishJobs.
std::shared_ptr<PreparedLevels> s_prepared;

Data::ReadStatus readLevels(const std::string& levelFile, Json::Value& out) {
    if (levelFile.empty()) return Data::readJsonCompressFile("game.json", out);
    return Data::readJsonFile(levelFile, tw::ReadMode::Raw, false, out);
}
} // namespace

void GlobalData::prepareLevels() {
    // A second call, or one made when the store already exists, starts no further read.
    if (s_instance || s_prepared) return;
    auto prepared = std::make_shared<PreparedLevels>();
    // The path is copied here because setLevelFile may change s_levelFile while the job runs; the
    // constructor compares the two.
    prepared->levelFile = s_levelFile;
    s_prepared = prepared;
    tw::TextureCache::instance().runOnWorker(
        [prepared] { prepared->status = readLevels(prepared->levelFile, prepared->game); });
}

void GlobalData::setLevelFile(const std::string& path) {
    s_levelFile = path;
}

const std::string& GlobalData::getLevelFile() {
    return s_levelFile;
}

GlobalData* GlobalData::instance() {
    // s_instance is set only after the constructor returns, so code that the constructor runs must
    // not call instance(): it would start a second store.
    if (!s_instance) s_instance = new GlobalData();
    return s_instance;
}

void GlobalData::Clean() {
    finishSaves(); // a fresh store reads what the last one saved
    SaveWriter::instance().forgetProblem();
    s_prepared.reset(); // levels read for a store never made (the worker's job keeps its own copy)
    if (!s_instance) return;
    GlobalData* old = s_instance;
    // Cleared before the release, so that nothing can reach the old store through s_instance while
    // it is being destroyed.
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

GlobalData::GlobalData() : data_(std::make_shared<Json::Value>(Json::objectValue)) {
    // Must come before the reads in normal mode below, config.json and the save file.
    Data::installDescrambler();
    Data::ReadStatus status = Data::ReadStatus::Absent;
    std::shared_ptr<PreparedLevels> prepared = std::move(s_prepared);
    s_prepared.reset();
    // Waits for the worker; before this, status and game may still be changing on its thread.
    if (prepared) tw::TextureCache::instance().finishJobs();
    // A read prepared for another file is dropped. If prepareLevels ran with no level file set and
    // setLevelFile then named one, the levels are read again here.
    if (prepared && prepared->levelFile == s_levelFile) {
        status = prepared->status;
        gameValue_ = std::move(prepared->game);
    } else {
        status = readLevels(s_levelFile, gameValue_);
    }
    if (!s_levelFile.empty() && status == Data::ReadStatus::Ok)
        tw::logLine("---*** levels from %s ***---", s_levelFile.c_str());
    // Has to run before startLevelTree, which converts gameValue_ and keeps iterators into it.
    const std::string renumbered = LevelData::renumber(gameValue_);
    if (!renumbered.empty()) tw::logLine("---*** level data: %s ***---", renumbered.c_str());
    // The status is not looked at: an unreadable file leaves configValue_ null and so configDic_
    // empty, which InstallCheck reports.
    Data::readJsonFile("config.json", tw::ReadMode::Normal, false, configValue_);
    gameDic_ = tw::Dictionary::create();
    configDic_ = tw::Dictionary::create();
    startLevelTree();
    JsonDic::parseJsonToDic(configDic_, configValue_);
    loadSaveFile();
    guideStep_ = 0;
}

// Converts all of the document except the members of link.content, which wait for buildLevelTree.
// Without such an object everything is converted at once and nothing is left over. From here until
// the tree is whole, gameValue_ must not change, since treeNext_ and treeEnd_ point into it.
void GlobalData::startLevelTree() {
    treeLeft_ = false;
    treeLevels_ = nullptr;
    auto member = [](const Json::Value& v, std::string_view key) -> const Json::Value* {
        return v.isObject() ? v.find(key.data(), key.data() + key.size()) : nullptr;
    };
    const Json::Value* link = member(gameValue_, "link");
    const Json::Value* content = link ? member(*link, "content") : nullptr;
    if (!content || !content->isObject()) {
        JsonDic::parseJsonToDic(gameDic_, gameValue_);
        return;
    }
    // Every member in its place, the levels' dictionary empty for now.
    gameDic_->removeAllObjects();
    for (auto it = gameValue_.begin(); it != gameValue_.end(); ++it) {
        if (it.name() != "link") {
            if (tw::Ref* obj = JsonDic::convertValue(*it)) gameDic_->setObject(obj, it.name());
            continue;
        }
        tw::Dictionary* linkDic = tw::Dictionary::create();
        for (auto m = link->begin(); m != link->end(); ++m) {
            if (m.name() == "content") {
                // The same dictionary is held by linkDic and by treeLevels_, so entries added
                // later show up in gameDic_ without touching it again.
                treeLevels_ = tw::Dictionary::create();
                linkDic->setObject(treeLevels_.get(), m.name());
            } else if (tw::Ref* obj = JsonDic::convertValue(*m)) {
                linkDic->setObject(obj, m.name());
            }
        }
        gameDic_->setObject(linkDic, it.name());
    }
    treeNext_ = content->begin();
    treeEnd_ = content->end();
    treeLeft_ = treeNext_ != treeEnd_;
}

// Const because getGameJsonDic is; the progress it changes is mutable. The clock is read after
// each entry, so a call adds at least one entry even with a budget of 0, and may overrun by one.
// With 4 ms and entries of 1.5 ms it stops after the third, at 4.5 ms.
bool GlobalData::buildLevelTree(double budgetMs) const {
    const auto t0 = std::chrono::steady_clock::now();
    while (treeLeft_) {
        if (tw::Ref* obj = JsonDic::convertValue(*treeNext_)) treeLevels_->setObject(obj, treeNext_.name());
        treeLeft_ = ++treeNext_ != treeEnd_;
        if (budgetMs >= 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() >=
                budgetMs)
            break;
    }
    if (!treeLeft_) treeLevels_ = nullptr;
    return !treeLeft_;
}

void GlobalData::loadSaveFile() {
    const std::string path = Data::writableDir() + kSaveFileName;
    Json::Value save;
    // A document that parses but is no object, such as [], is refused too, and so moved aside like
    // a damaged one.
    Data::readSaveFile(path, tw::ReadMode::Normal, save, [](const Json::Value& v) { return v.isObject(); });
    SaveWriter::instance().noteRead(path); // a save put in its place later is kept, not overwritten
    // Null covers an absent save as well as an unreadable one; both begin as a first start.
    if (save.isNull()) save = firstStartData();
    repairSave(save);
    data_ = std::make_shared<Json::Value>(std::move(save));
}

void GlobalData::repairSave(Json::Value& save) {
    // Level 1 is always open: a save without it (hand-edited, or from a broken writer) would
    // otherwise lock every level for good.
    if (!save.isMember("level") || !save["level"].isObject()) save["level"] = Json::Value(Json::objectValue);
    // Only the faulty part is replaced: {"level":{"2":{"star":3}}} gains level 1 with 0 stars and
    // keeps level 2. The save itself must be an object or null here, which loadSaveFile ensures.
    Json::Value& one = save["level"]["1"];
    if (!one.isObject()) one = Json::Value(Json::objectValue);
    if (!one.isMember("star") || !one["star"].isInt()) one["star"] = 0;
}

void GlobalData::adopt(Json::Value value) {
    // A new value instead of an assignment into the old one, which the writer may be reading at
    // this moment.
    data_ = std::make_shared<Json::Value>(std::move(value));
}

void GlobalData::queueSave() {
    // Hands over the pointer, not a copy. That is why editData looks at the use count before it
    // changes the value in place.
    SaveWriter::instance().submit(data_, Data::writableDir() + kSaveFileName);
}

bool GlobalData::editData(const std::function<bool(Json::Value&)>& edit) {
    // The writer may still hold the current value: then the edit goes to a copy.
    if (data_.use_count() > 1) {
        data_ = std::make_shared<Json::Value>(*data_);
    } else {
        // use_count() orders nothing between threads by itself. With a count of 1 the writer has
        // no reference left to copy from, so the count cannot rise during the edit.
        std::atomic_thread_fence(std::memory_order_acquire); // the writer is done reading it
    }
    if (!edit(*data_)) return false;
    if (!data_->isObject()) {
        tw::logLine("%s", kReadError);
        *data_ = Json::Value(Json::objectValue);
        return false;
    }
    queueSave();
    return true;
}

bool GlobalData::saveDataToDisk(const std::string& text) {
    Json::Value v;
    if (!Data::parseJsonText(text, v) || !v.isObject()) {
        tw::logLine("%s", kReadError);
        return false;
    }
    adopt(std::move(v));
    return true;
}

bool GlobalData::flush() {
    return SaveWriter::instance().writeNow(*data_, Data::writableDir() + kSaveFileName);
}

bool GlobalData::saveDataValue(Json::Value value) {
    if (!value.isObject()) {
        tw::logLine("%s", kReadError);
        return false;
    }
    adopt(std::move(value));
    queueSave();
    return true;
}

bool GlobalData::finishSaves() {
    return SaveWriter::instance().drain();
}

bool GlobalData::refreshGameJsonData(const std::string& text) {
    // Dropped before gameValue_ changes, because the iterators of an unfinished tree point into
    // the old document.
    treeLeft_ = false; // the tree is made anew from the new document
    treeLevels_ = nullptr;
    gameValue_ = Json::Value();
    bool ok = Data::parseJsonText(text, gameValue_) && gameValue_.isObject();
    if (!ok) {
        tw::logLine("%s", kReadError);
        // Text such as [1] parses but is no object; the null value makes parseJsonToDic leave the
        // dictionary empty, in step with the data.
        gameValue_ = Json::Value();
    }
    JsonDic::parseJsonToDic(gameDic_, gameValue_);
    return ok;
}

void GlobalData::replaceGameJson(Json::Value&& doc, tw::Dictionary* tree) {
    treeLeft_ = false; // the tree is made anew from the new document
    treeLevels_ = nullptr;
    gameValue_ = std::move(doc);
    // The dictionary is refilled in place so that screens holding it see the new levels; the
    // subtrees of `tree` are shared, not copied.
    gameDic_->removeAllObjects();
    // Without a tree the dictionary stays empty. `tree` must not be gameDic_ itself, which has
    // just been emptied.
    if (!tree) return;
    for (const tw::Dictionary::Entry& e : tree->entries()) {
        if (e.key.isInt)
            gameDic_->setObject(e.value, e.key.intKey);
        else
            gameDic_->setObject(e.value, e.key.strKey);
    }
}
