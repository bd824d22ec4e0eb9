#pragma once
// The level editor's process-wide store: the tools configuration (tools/tools_init.json, packaged
// scrambled), the level file the designer edits (plain styled JSON: the file the host names, else the
// configuration's "data_path" in the writable directory, made on first use from the shipped level
// document), the level being edited with its is-new flag, and the count of placed tiles per tile id.
// It never touches GlobalData and never writes into the resource folder.
//
// Lifetime: created by the first instance() (which loads both files), alive until the process
// ends; Clean() destroys it so that the next instance() loads everything again (the editor never
// calls it; tests do). The three dictionaries are made once and refilled in place. Main thread only.
//
// The level document is kept parsed (never re-parsed for a save). A save of one level changes it in
// place and queues the write: ToolsData::instance()->editLevel(lv, [](Json::Value& doc) {...});
// only that level's text is made again (LevelFileText) and the file is written off the main thread
// (LevelFileWriter); a write that fails is told without stopping the frames (writeProblem()).
// The older whole-document cycle (getDataJsonValue, saveDataToDisk(text), flush) still works.

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include "data/SaveFileStamp.h"
#include "editor/LevelFileText.h"
#include "editor/LevelFileWriter.h"

#include <json/json.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class ToolsData : public tw::Ref {
public:
    /// Directory and name of the tools configuration in the resources.
    static constexpr const char* kToolsDir = "tools/";
    static constexpr const char* kToolsFileName = "tools_init.json";
    /// Suffix under which a level file that does not parse is kept beside it at start.
    static constexpr const char* kBadLevelSuffix = ".bad";
    /// Suffix under which a level file whose list had to be renumbered is kept beside it.
    static constexpr const char* kRenumberedSuffix = ".before-renumbering";

    /// How the level file was found when the store was made.
    enum class LevelFileState {
        Read,       ///< read as it was
        Absent,     ///< no file yet: the editor starts without levels and the first save creates it
        Seeded,     ///< made just now from the shipped level document
        Unreadable, ///< did not parse or is not a level document: kept as FILE.bad, editor starts empty
    };

    /// The level file the next store edits (the host's choice); empty: the configuration's
    /// "data_path" in the writable directory. Relative paths are taken from the working directory.
    static void setLevelFile(const std::string& path);
    static const std::string& getLevelFile();

    /// The store, created (and both files loaded) on the first call.
    static ToolsData* instance();
    /// Destroys the store if there is one; see the lifetime note above.
    static void Clean();

    /// Tree of the tools configuration, for reading only (empty without a configuration).
    tw::Dictionary* getGameJsonDic() const { return toolsDic_.get(); }
    /// A copy of the tools configuration as parsed.
    Json::Value getGameJsonValue() const { return toolsValue_; }
    /// Tree of the level file, for reading only; follows every accepted saveDataToDisk.
    tw::Dictionary* getDataJsonDic() const { return dataDic_.get(); }
    /// A copy of the level document (the caller may change it freely); null without levels.
    Json::Value getDataJsonValue() const { return doc_; }
    /// The level document itself, for reading only; valid until the next change.
    const Json::Value& document() const { return doc_; }
    /// A level document holding level `lv` alone (its content and info) and the list: what the
    /// solver needs of one level, without a copy of every other level.
    Json::Value levelDocument(int lv) const;
    /// The level text: the editor's working copy of the level file, as the next save writes it.
    std::string getDataText();

    /// Makes `text` the new level text and rebuilds the level dictionary; touches no file. Text
    /// that does not parse is refused (logged, false): the old text and dictionary stay, so a
    /// later flush never writes a broken level file and no saved level is lost.
    bool saveDataToDisk(const std::string& text);
    /// Writes the level text, plain, to the level file (levelFilePath()) on this thread, after any
    /// queued write. False on failure (writeProblem() says why); the level text stays in memory.
    bool flush();

    /// Changes level `lv` in the document (`edit` may touch that level's content and info and the
    /// list) and brings the dictionary up for it; nothing else of the document may change.
    void editLevel(int lv, const std::function<void(Json::Value& doc)>& edit);
    /// Changes the level list: `edit` renumbers the document and gives where each level came from
    /// (level i + 1 was level from[i], 0 for a level of its own); the dictionary follows.
    void editList(const std::function<std::vector<int>(Json::Value& doc)>& edit);
    /// Queues the write of the level document to the level file (off the main thread).
    void queueWrite();
    /// Waits for the work off the main thread (the text made at load, the queued write: tests, the end
    /// of a run) and takes the write's outcome.
    void drainWrites();
    /// Takes the outcome of a finished write: the file's new stamp, or the problem (main thread; the
    /// editor's screens call it every frame).
    void pollWrites();
    /// The last failed write, as the designer reads it (the file and the reason); empty after a good
    /// write. writeProblemCount() grows with every failure, so a screen can show each one once.
    const std::string& writeProblem() const { return writeProblem_; }
    int writeProblemCount() const { return writeProblemCount_; }

    /// Whether the level file on disk is no longer the one the store last read or wrote (another
    /// program or a hand edit changed it): a save now would drop those edits.
    bool changedOnDisk();
    /// Reads the level file anew (renumbered as on start) as the level text; false when it cannot be
    /// read as a level document (the old text stays).
    bool reload();
    /// Takes the file as it is on disk now as known, so the next save replaces it (the designer chose
    /// to overwrite the other edits).
    void keepMine() { diskStamp_ = stampOnDisk(); }
    /// Writes `text` (scrambled if asked) to `path` through a temporary file and a rename, so a
    /// failed write leaves the old file whole. A relative path is taken from the writable directory,
    /// never from the resource root. On failure (or an empty path) notes writeProblem() and returns
    /// false.
    bool writeJsonToFile(const std::string& text, const std::string& path, bool scramble);

    /// Full path of the level file: the host's file, else the writable directory followed by
    /// "data_path" -> "file_path" and "file_name" (no separator added between the two; an absolute
    /// "file_path" stands alone). Empty when neither names a file.
    const std::string& levelFilePath() const { return levelPath_; }
    LevelFileState getLevelFileState() const { return levelState_; }
    /// The line LevelData::renumber gave when the file's level list was not 1..N (empty otherwise).
    const std::string& getLoadNote() const { return loadNote_; }
    /// "other" -> "gametime" when it is a number, else `def`.
    int getGameTime(int def = 0) const;
    /// "text" -> `key` + the language suffix ("CH", "EN") when it is a string, else "text" -> `key`,
    /// else the key itself (so a missing text stays visible).
    std::string getText(const std::string& key) const;

    /// The level being edited and whether it is not yet listed in the level file.
    void setLvAndIsNew(int lv, bool isNew) {
        lv_ = lv;
        isNew_ = isNew;
    }
    int getLv() const { return lv_; }
    bool getIsNew() const { return isNew_; }

    /// Tile id -> BoxedInt count of tiles of that id on the board being edited.
    tw::Dictionary* getCountDic() const { return countDic_.get(); }
    /// count[id] += delta (delta when absent); entries stay when they fall to 0 or below.
    void setIDCount(int id, int delta);
    /// The stored count of `id`, 0 when it has no entry.
    int getIDCount(int id) const;

private:
    ToolsData();
    ~ToolsData() override;
    /// Copies the unreadable level file to its path + kBadLevelSuffix (logged with `why`).
    void keepUnreadableLevelFile(const std::string& why) const;
    /// Renumbers the level list as every reader does, keeping the file as it was beside it.
    void noteRenumbering(Json::Value& level);
    /// Reads the level file (making it from the shipped document first when allowed).
    Json::Value loadLevelFile();
    SaveFileStamp stampOnDisk() const;
    /// Makes `doc` the level document: a new dictionary, no pieces of text kept.
    void adopt(Json::Value doc);
    /// Starts making the pieces of the level text on a thread of its own (at load).
    void startFill();
    /// Waits for that thread and takes its pieces.
    void finishFill();
    /// Writes the level text with the level file's own indentation.
    void keepIndentOfFile();
    /// Waits until that thread has its own copy of the document (before the document changes).
    void waitForCopy();
    /// Notes a write's outcome.
    void noteOutcome(const LevelFileWriter::Outcome& out);
    /// Brings the dictionary's "link" -> section -> key up from the document.
    void syncLevel(const char* section, const std::string& key);

    tw::RefPtr<tw::Dictionary> toolsDic_;
    tw::RefPtr<tw::Dictionary> dataDic_;
    Json::Value toolsValue_;
    Json::Value doc_;
    LevelFileText text_;
    std::shared_ptr<LevelFileText> filled_; // made by the fill thread
    std::shared_future<void> fillDone_;
    std::shared_future<void> copied_;
    std::thread filler_;
    std::unique_ptr<LevelFileWriter> writer_;
    std::string writeProblem_;
    int writeProblemCount_ = 0;
    std::string levelPath_;
    LevelFileState levelState_ = LevelFileState::Absent;
    std::string loadNote_;
    SaveFileStamp diskStamp_;
    int lv_ = 0;
    bool isNew_ = false;
    tw::RefPtr<tw::Dictionary> countDic_;
};
