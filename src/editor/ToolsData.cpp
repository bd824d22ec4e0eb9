/*
 * Keeps the editor's level document in three forms: the JSON value doc_, the dictionary tree
 * dataDic_ and the cached text text_. Loading replaces the document through adopt, while editLevel
 * and editList change the JSON and then bring the affected parts of the other two in line. A
 * background thread may be filling a text cache from its own copy of doc_, so a change first waits
 * for that copy or for the whole fill. Saves go to a writer whose outcomes are polled, and a stamp
 * of the file tells outside changes from the editor's own.
 */
#include "editor/ToolsData.h"

#include "data/Data.h"
#include "data/JsonDic.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "data/Localization.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include <chrono>
#include <cstdint>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>
#include <vector>

namespace {
ToolsData* s_instance = nullptr;
std::string s_levelFile;
const char* const kReadError = "---*** Error:data read error! ***---";

// Hands the memory of the freed copy back to the system (glibc keeps a thread's freed memory).
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute is used as given.
    return ec ? path : p.lexically_normal().string();
}
} // namespace

void ToolsData::setLevelFile(const std::string& path) {
    // The constructor reads this when it picks levelPath_, so a change made while an instance
    // exists takes effect only for the next one, after Clean.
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
    // Cleared before the release, so code that runs during it cannot get the old object through
    // instance().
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
    // A file named through setLevelFile wins over the configuration. Otherwise folder and name are
    // joined as plain text, a relative folder going below the writable directory; if both are
    // empty, levelPath_ stays empty and there is nothing to load.
    if (!s_levelFile.empty()) {
        levelPath_ = absolutePath(s_levelFile);
    } else {
        const std::string dir = JsonRead::stringAt(toolsValue_, {"data_path", "file_path"});
        const std::string name = JsonRead::stringAt(toolsValue_, {"data_path", "file_name"});
        if (!(dir + name).empty())
            levelPath_ = tw::FileUtils::isAbsolutePath(dir) ? dir + name : Data::writableDir() + dir + name;
    }
    writer_ = std::make_unique<LevelFileWriter>();
    adopt(loadLevelFile());
    // Has to follow the load, which may create the file, and precede startFill, which copies the
    // indent into the cache it fills.
    keepIndentOfFile();
    startFill();
}

ToolsData::~ToolsData() {
    // The thread reads doc_, so it must end before the members go; destroying a std::thread that
    // is still joinable would also terminate the program.
    finishFill();
    writer_.reset(); // waits for the queued write
}

void ToolsData::adopt(Json::Value doc) {
    // The thread may still be copying doc_, so it has to finish before the document is replaced.
    // This also moves the old document's text into text_, which forgetAll then drops.
    finishFill();
    doc_ = std::move(doc);
    text_.forgetAll();
    JsonDic::parseJsonToDic(dataDic_, doc_);
}

void ToolsData::startFill() {
    // The first save of a large file would otherwise serialise every level on the main thread. The
    // thread copies the document itself (the main thread changes it only once the copy is made), so
    // making and freeing the copy never falls to a frame.
    if (!LevelFileWriter::threadsAvailable() || !doc_.isObject()) return;
    filled_ = std::make_shared<LevelFileText>();
    filled_->setIndent(text_.indent());
    auto copied = std::make_shared<std::promise<void>>();
    copied_ = copied->get_future().share();
    // The task shares ownership of the promise and the cache but holds a bare pointer to doc_,
    // which is why doc_ must stay unchanged until copied_ is ready.
    std::packaged_task<void()> task([doc = &doc_, copied, out = filled_] {
        {
            // The inner block ends the copy's life before releaseFreedMemory runs; otherwise its
            // memory would still be in use then.
            const Json::Value copy = *doc;
            copied->set_value();
            out->fill(copy);
        }
        releaseFreedMemory();
    });
    // The future must be taken before the task is moved into the thread. It becomes ready when the
    // whole task has returned, so after the copy is freed.
    fillDone_ = task.get_future().share();
    filler_ = std::thread(std::move(task));
}

void ToolsData::waitForCopy() {
    // Without a fill the future is empty, and waiting on an empty one is not allowed.
    if (copied_.valid()) copied_.wait();
}

void ToolsData::keepIndentOfFile() {
    // A save keeps the file's own layout (the level tools indent with three spaces, the editor with
    // a tab), so that it changes only the lines of the levels that changed.
    std::ifstream in(levelPath_, std::ios::binary);
    // Looks at the first 4096 bytes at most. A file that cannot be opened leaves gcount at 0, so
    // indentOf gets an empty text.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    text_.setIndent(LevelFileText::indentOf(head));
}

void ToolsData::finishFill() {
    // The join comes first because takeFill reads what the thread writes. The checks let callers
    // use this whether or not a fill was started, and a second call finds nothing to do.
    if (filler_.joinable()) filler_.join();
    if (filled_) text_.takeFill(*filled_);
    filled_.reset();
    fillDone_ = {};
    copied_ = {};
}

Json::Value ToolsData::loadLevelFile() {
    Json::Value level;
    if (levelPath_.empty()) return level;
    tw::FileUtils& files = tw::FileUtils::instance();
    // A missing file is seeded only at the configured path; one named through setLevelFile is not
    // created here.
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
        // Text that parses but is no level document is handled like broken text: it is kept beside
        // the file, and the caller gets a null value.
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
    // Taken after any seeding, so the editor's own new file does not count as changed from outside
    // in changedOnDisk.
    diskStamp_ = stampOnDisk();
    return level;
}

void ToolsData::noteRenumbering(Json::Value& level) {
    loadNote_ = LevelData::renumber(level);
    if (loadNote_.empty()) return;
    // The next save writes the renumbered list; the file as the designer left it stays beside it.
    std::vector<uint8_t> bytes;
    // The bytes come from the disk because level has already been renumbered in place.
    if (tw::FileUtils::instance().getData(levelPath_, tw::ReadMode::Raw, bytes) &&
        tw::FileUtils::writeFileAtomic(levelPath_ + kRenumberedSuffix, bytes.data(), bytes.size()))
        loadNote_ += " (the file as it was: " + levelPath_ + kRenumberedSuffix + ")";
    tw::logLine("---*** level file %s: %s ***---", levelPath_.c_str(), loadNote_.c_str());
}

void ToolsData::keepUnreadableLevelFile(const std::string& why) const {
    // The next save replaces the file; keep the designer's broken text beside it for repair.
    tw::FileUtils& files = tw::FileUtils::instance();
    std::vector<uint8_t> bytes;
    // A failed copy does not stop the load; it only leaves the remark out of the log line.
    bool kept = files.getData(levelPath_, tw::ReadMode::Raw, bytes) &&
                tw::FileUtils::writeFileAtomic(levelPath_ + kBadLevelSuffix, bytes.data(), bytes.size());
    tw::logLine("---*** level file %s %s; the editor starts without levels%s ***---", levelPath_.c_str(),
                why.c_str(), kept ? " (kept as .bad)" : "");
}

Json::Value ToolsData::levelDocument(int lv) const {
    Json::Value out(Json::objectValue);
    const Json::Value& link = JsonRead::member(doc_, "link");
    // A document that is an object but has no link gives an empty object, and one that is no
    // object gives null.
    if (!link.isObject()) return doc_.isObject() ? out : Json::Value();
    const std::string key = std::to_string(lv);
    Json::Value& outLink = out["link"];
    outLink = Json::Value(Json::objectValue);
    // Cuts content and info down to one level and copies the other members of link whole. For
    // level 3, key "3" and the list contentID stay while "4" is left out.
    for (auto it = link.begin(); it != link.end(); ++it) {
        const std::string name = it.name();
        if ((name != "content" && name != "info") || !it->isObject()) {
            outLink[name] = *it;
            continue;
        }
        Json::Value& section = outLink[name];
        section = Json::Value(Json::objectValue);
        // Members that are not levels (the list, other tools' notes) come along; other levels do not.
        for (auto m = it->begin(); m != it->end(); ++m)
            if (m.name() == key || LevelData::levelKeyNumber(m.name()) == 0) section[m.name()] = *m;
    }
    return out;
}

std::string ToolsData::getDataText() {
    finishFill();
    return doc_.isNull() ? Data::styledText(doc_) : text_.text(doc_);
}

bool ToolsData::saveDataToDisk(const std::string& text) {
    Json::Value v;
    // Replaces the document in memory only; the file changes with the next flush or queueWrite.
    // Text that does not parse to an object leaves the current document as it was.
    if (!Data::parseJsonText(text, v) || !v.isObject()) {
        tw::logLine("%s", kReadError);
        return false;
    }
    adopt(std::move(v));
    return true;
}

bool ToolsData::flush() {
    // The queued write must land first, or its older text could replace the one written here. Its
    // outcome is noted first too, so that it cannot overwrite the result of this write.
    writer_->drain();
    pollWrites();
    const bool ok = writeJsonToFile(getDataText(), levelFilePath(), false);
    if (ok) diskStamp_ = stampOnDisk();
    return ok;
}

void ToolsData::syncLevel(const char* section, const std::string& key) {
    tw::Dictionary* link = JsonRead::dicOf(dataDic_.get(), "link");
    const Json::Value& docLink = JsonRead::member(doc_, "link");
    // When the parent of the key is missing on either side, the next larger part is converted
    // anew: everything without a link, or just the section when that is what is missing.
    if (!link || !docLink.isObject()) {
        JsonDic::parseJsonToDic(dataDic_, doc_);
        return;
    }
    tw::Dictionary* dic = JsonRead::dicOf(link, section);
    const Json::Value& docSection = JsonRead::member(docLink, section);
    if (!dic || !docSection.isObject()) {
        link->removeObjectForKey(section);
        if (tw::Ref* obj = JsonDic::convertValue(docSection)) link->setObject(obj, section);
        return;
    }
    // Removed first, so a key that has gone from doc_ does not keep its old entry when there is
    // nothing to convert.
    dic->removeObjectForKey(key);
    if (tw::Ref* obj = JsonDic::convertValue(JsonRead::member(docSection, key.c_str())))
        dic->setObject(obj, key);
}

// The edit must keep to level lv and the list: the text and dictionary entries of other levels are
// not refreshed afterwards.
void ToolsData::editLevel(int lv, const std::function<void(Json::Value&)>& edit) {
    // Waiting for the copy is enough, since the thread no longer reads doc_ after that; the fill
    // itself may go on.
    waitForCopy();
    if (!doc_.isObject()) doc_ = Json::Value(Json::objectValue);
    const std::string key = std::to_string(lv);
    // Whether anything around the level's own text changes: the list, or the level's presence.
    auto shape = [&] {
        const Json::Value& link = JsonRead::member(doc_, "link");
        const Json::Value& content = JsonRead::member(link, "content");
        const Json::Value& info = JsonRead::member(link, "info");
        // make_tuple stores the list by value, so the snapshot does not follow the edit. The sizes
        // show when other keys come or go.
        return std::make_tuple(JsonRead::member(info, "contentID"), JsonRead::member(content, key).isObject(),
                               JsonRead::member(info, key).isObject(), link.size(), content.size(),
                               info.size());
    };
    const auto before = shape();
    edit(doc_);
    if (shape() != before) text_.forgetOutline();
    text_.forget(key);
    syncLevel("content", key);
    syncLevel("info", key);
    syncLevel("info", "contentID");
}

void ToolsData::editList(const std::function<std::vector<int>(Json::Value&)>& edit) {
    // The whole fill is awaited here, not just the copy, so that its text is in text_ when the
    // levels are renumbered.
    finishFill();
    if (!doc_.isObject()) doc_ = Json::Value(Json::objectValue);
    // Counted in the dictionaries, which still hold the old list after edit has run on doc_.
    const int before = LevelData::levelCount(dataDic_.get());
    // from[i] is the old number of the level now numbered i + 1, or 0 for one without an old
    // entry. Removing level 2 of 4 gives {1, 3, 4}: level 1 is left alone, 2 takes old 3, 3 takes
    // old 4, and key 4 is removed.
    const std::vector<int> from = edit(doc_);
    text_.renumber(from, before);
    tw::Dictionary* link = JsonRead::dicOf(dataDic_.get(), "link");
    if (!link) {
        JsonDic::parseJsonToDic(dataDic_, doc_);
        return;
    }
    // Only the levels whose number changed take other entries (the old ones, reused); only levels
    // of their own are converted, and those past the new end go.
    for (const char* section : {"content", "info"}) {
        tw::Dictionary* dic = JsonRead::dicOf(link, section);
        const Json::Value& docSection = JsonRead::at(doc_, {"link", section});
        if (!dic || !docSection.isObject()) {
            link->removeObjectForKey(section);
            if (tw::Ref* obj = JsonDic::convertValue(docSection)) link->setObject(obj, section);
            continue;
        }
        // Entries are gathered and retained before a key is written. In a swap, {2, 1}, writing
        // key 1 at once would lose the entry that key 2 still needs.
        std::vector<std::pair<std::string, tw::RefPtr<tw::Ref>>> moved;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i] == static_cast<int>(i) + 1) continue;
            const std::string key = std::to_string(i + 1);
            tw::Ref* obj = from[i] > 0 ? dic->objectForKey(std::to_string(from[i])) : nullptr;
            const Json::Value& value = JsonRead::member(docSection, key);
            if (!obj && !value.isNull()) obj = JsonDic::convertValue(value);
            // A section with no value for this number ends up without the key, even if the old
            // number had an entry.
            moved.emplace_back(key, tw::RefPtr<tw::Ref>(value.isNull() ? nullptr : obj));
        }
        for (int k = static_cast<int>(from.size()) + 1; k <= before; ++k)
            dic->removeObjectForKey(std::to_string(k));
        for (auto& [key, obj] : moved) {
            if (obj)
                dic->setObject(obj.get(), key);
            else
                dic->removeObjectForKey(key);
        }
    }
    syncLevel("info", "contentID");
}

void ToolsData::queueWrite() {
    pollWrites();
    // A wait of zero seconds only asks whether the fill is done, so a running one does not hold up
    // the caller.
    if (filled_ && fillDone_.valid() &&
        fillDone_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finishFill();
    LevelFileText::Parts parts;
    if (doc_.isNull())
        parts.outline = Data::styledText(doc_);
    else
        parts = text_.parts(doc_, filled_, fillDone_); // levels the fill is still making wait on its thread

    writer_->submit(std::move(parts), levelFilePath());
    pollWrites();
}

void ToolsData::drainWrites() {
    // Ends the fill before draining, since queued parts may be waiting for text the thread still
    // makes.
    finishFill();
    writer_->drain();
    pollWrites();
}

void ToolsData::pollWrites() {
    if (std::optional<LevelFileWriter::Outcome> out = writer_->takeOutcome()) noteOutcome(*out);
}

void ToolsData::noteOutcome(const LevelFileWriter::Outcome& out) {
    if (out.ok) {
        // Only a write to the level file itself may move the stamp; that of another path would
        // make changedOnDisk report a change.
        if (out.path == levelPath_) diskStamp_ = out.stamp;
        writeProblem_.clear();
        return;
    }
    writeProblem_ = getText("save1") + (out.path.empty() ? std::string("?") : out.path) + ": " + out.reason +
                    getText("save2");
    // Counts each failure, so a repeated one shows even when its message is the same as the last.
    ++writeProblemCount_;
    tw::logLine("---*** could not write level file '%s': %s ***---", out.path.c_str(), out.reason.c_str());
}

SaveFileStamp ToolsData::stampOnDisk() const {
    return levelPath_.empty() ? SaveFileStamp() : SaveFileStamp::of(levelPath_);
}

bool ToolsData::changedOnDisk() {
    // Our own write in flight is not someone else's change.
    pollWrites();
    if (writer_->busy()) return false;
    return !levelPath_.empty() && !(stampOnDisk() == diskStamp_);
}

bool ToolsData::reload() {
    // Read and checked in a local value, so a failure leaves the current document and its
    // dictionaries untouched.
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
    drainWrites();
    adopt(std::move(level));
    // The file may have come back with another layout, and adopt has just dropped the text made
    // with the old indent.
    keepIndentOfFile();
    diskStamp_ = stampOnDisk();
    levelState_ = LevelFileState::Read;
    tw::logLine("---*** level file %s read again ***---", levelPath_.c_str());
    return true;
}

bool ToolsData::writeJsonToFile(const std::string& text, const std::string& path, bool scramble) {
    // An empty path stays empty instead of turning into the writable directory, and so ends as a
    // failed write.
    const std::string full =
        path.empty() || tw::FileUtils::isAbsolutePath(path) ? path : Data::writableDir() + path;
    if (!scramble) {
        LevelFileWriter::Outcome out = LevelFileWriter::write(text, full);
        noteOutcome(out);
        return out.ok;
    }
    // A folder that cannot be created is not reported here; the write that follows fails and
    // supplies the reason.
    std::error_code ec;
    if (!path.empty()) std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    LevelFileWriter::Outcome out;
    out.path = full;
    out.ok = !path.empty() && Data::writeJsonToPath(text, full, true);
    if (!out.ok)
        out.reason = path.empty() ? "no level file is named" : std::strerror(tw::FileUtils::lastWriteError());
    noteOutcome(out);
    return out.ok;
}

int ToolsData::getGameTime(int def) const {
    return JsonRead::intAt(toolsValue_, {"other", "gametime"}, def);
}

std::string ToolsData::getText(const std::string& key) const {
    const Json::Value& texts = JsonRead::member(toolsValue_, "text");
    // The key for the current language is tried first, then the plain key, with the key itself
    // passed as the last fallback.
    const Json::Value& local = JsonRead::member(texts, Localization::getNation(key));
    if (local.isString()) return local.asString();
    return JsonRead::toString(JsonRead::member(texts, key), key);
}

void ToolsData::setIDCount(int id, int delta) {
    // Adds to the stored count, which starts at 0: deltas of 2 and then -1 leave 1.
    countDic_->setObject(tw::BoxedInt::create(getIDCount(id) + delta), id);
}

int ToolsData::getIDCount(int id) const {
    return JsonRead::intValue(countDic_->objectForKey(id), 0);
}
