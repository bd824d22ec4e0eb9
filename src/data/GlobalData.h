#pragma once
// The process-wide store of the game's three documents: the level data (game.json), the
// configuration (config.json) and the player's progress (data.json, the save file).
//
// Lifetime: created by the first instance() (which loads all three), alive until the process
// ends; Clean() destroys it so that the next instance() loads everything again (the game never
// calls it; tests use it to start over as a fresh process would). The level data and the
// configuration are also held as dictionaries, made once and refilled in place, so a screen holding
// one sees every refresh; the save data is held once, as a JSON value (dataValue). Main thread only.
//
// Every change of the save data is one read-modify-write cycle:
//   Json::Value v = GlobalData::instance()->getDataJsonValue();
//   ...change members of v (JsonRead::ensureObject for the objects on the way)...
//   GlobalData::instance()->saveDataValue(std::move(v));
// The store keeps the save data as that one JSON value (never re-parsed) and hands it to
// SaveWriter, which writes it off the main thread (atomically, the last save winning). saveDataToDisk(text) +
// flush() is the older form of the same cycle, with a parse and a write on the calling thread.

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>

class GlobalData : public tw::Ref {
public:
    /// Name of the save file in the writable directory.
    static constexpr const char* kSaveFileName = "data.json";
    /// Suffix under which an unreadable save file is kept beside it.
    static constexpr const char* kBadSaveSuffix = ".bad";

    /// A plain level file (the designer's, as the editor writes it) that the next store reads instead
    /// of the packaged game.json; empty: the packaged one.
    static void setLevelFile(const std::string& path);
    static const std::string& getLevelFile();

    /// The store, created (and all three documents loaded) on the first call.
    static GlobalData* instance();
    /// Reads and parses the level document on the texture cache's worker, for the store that the
    /// next instance() makes (which waits for it): the logo hides the work instead of a frame.
    static void prepareLevels();
    /// Finishes the queued saves and destroys the store if there is one (the next one starts with
    /// no failed save to tell); see the lifetime note above.
    static void Clean();

    /// Tree of game.json, for reading only (empty when the file is missing or unreadable); built
    /// whole first when buildLevelTree has not finished it.
    tw::Dictionary* getGameJsonDic() const {
        if (treeLeft_) buildLevelTree(-1);
        return gameDic_.get();
    }
    /// Builds more of the levels' tree, for about `budgetMs` (all of it when negative); true when
    /// it is whole. The logo calls it frame by frame, so that no frame takes the whole build.
    bool buildLevelTree(double budgetMs) const;
    /// Tree of config.json, for reading only.
    tw::Dictionary* getConfigDic() const { return configDic_.get(); }

    /// A copy of game.json as parsed.
    Json::Value getGameJsonValue() const { return gameValue_; }
    /// A copy of config.json as parsed.
    Json::Value getConfigJsonValue() const { return configValue_; }
    /// game.json and config.json as parsed, for reading only (a copy of the levels costs
    /// milliseconds).
    const Json::Value& gameValue() const { return gameValue_; }
    const Json::Value& configValue() const { return configValue_; }
    /// A copy of the save data (the caller may change it freely).
    Json::Value getDataJsonValue() const { return *data_; }
    /// The save data itself, for reading only (JsonRead checks the types); valid until the next
    /// change, which shows here at once.
    const Json::Value& dataValue() const { return *data_; }

    /// Makes `text` the new save data; does not touch the disk. Text that does not parse as a JSON
    /// object is refused (logged, false): the old data stays, so a later flush never writes a
    /// broken save.
    bool saveDataToDisk(const std::string& text);
    /// Writes the save data as styled text, scrambled, to data.json in the writable directory
    /// through a temporary file and a rename (a crash mid-write leaves the previous save whole),
    /// after any queued write. False on failure; the in-memory data stays current either way.
    bool flush();
    /// The save cycle's last step: makes `value` the save data (a value that is not an object is
    /// refused: logged, false) and queues its write on the save writer.
    bool saveDataValue(Json::Value value);
    /// The save cycle in place: `edit` changes the save data itself and returns whether it changed
    /// anything; if so, the write is queued. An edit that leaves the data not an object leaves an
    /// empty object instead, unsaved: logged, false.
    bool editData(const std::function<bool(Json::Value&)>& edit);
    /// Waits until every queued save is on disk; false if the last write failed.
    static bool finishSaves();

    /// Replaces the level data from `text` (online fetch) and rebuilds the game dictionary. Text that
    /// is not a JSON object logs "---*** Error:data read error! ***---", leaves the level data empty
    /// and gives false.
    bool refreshGameJsonData(const std::string& text);
    /// Makes the parsed document `doc` the level data, with `tree` (its dictionary form, built by
    /// the caller to check it) as the game dictionary's content, so a large download is parsed and
    /// converted only once. `doc` is moved from.
    void replaceGameJson(Json::Value&& doc, tw::Dictionary* tree);

    /// The level chosen or being played (1 until the first set).
    void setLv(int lv) { lv_ = lv; }
    int getLv() const { return lv_; }
    /// Step of the new-player guide; 0 after construction, never saved.
    void setGuideStep(int step) { guideStep_ = step; }
    int getGuideStep() const { return guideStep_; }

    /// The save content of a first start: level 1 open with 0 stars, one of each item, no coins.
    static Json::Value firstStartData();
    /// Mends a loaded save so the game can go on from it: level 1 stays open.
    static void repairSave(Json::Value& save);

private:
    GlobalData();
    ~GlobalData() override = default;
    void loadSaveFile();
    /// The tree of game.json without the levels' entries, which buildLevelTree adds.
    void startLevelTree();
    /// Makes `value` (an object) the save data.
    void adopt(Json::Value value);
    /// Queues the write of the save data.
    void queueSave();

    static GlobalData* s_instance;
    static std::string s_levelFile;

    tw::RefPtr<tw::Dictionary> gameDic_;
    Json::Value gameValue_;
    // The levels' entries not in the tree yet: the next one, the end, and the dictionary they go in.
    mutable Json::Value::const_iterator treeNext_, treeEnd_;
    mutable tw::RefPtr<tw::Dictionary> treeLevels_;
    mutable bool treeLeft_ = false;
    tw::RefPtr<tw::Dictionary> configDic_;
    Json::Value configValue_;
    std::shared_ptr<Json::Value> data_; // the writer may hold it: changed in place only when it does not
    int lv_ = 1;
    int guideStep_ = 0;
};
