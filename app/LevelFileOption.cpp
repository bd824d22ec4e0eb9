#include "LevelFileOption.h"

#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "data/LevelData.h"
#include "editor/ToolsData.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

bool LevelFileOption::apply(const HostOptions& opt, std::string& error) {
    clear();
    if (opt.levels.empty()) return true;
    std::error_code ec;
    const std::string path = fs::absolute(opt.levels, ec).lexically_normal().string();
    const std::string name = "--levels " + opt.levels;
    if (ec) {
        error = name + ": not a usable path";
        return false;
    }
    const bool present = fs::exists(path, ec);
    if (present && !fs::is_regular_file(path, ec)) {
        error = name + ": not a file";
        return false;
    }
    if (!present && !opt.editor) {
        error = name + ": no such file (the editor makes it: tarnwick --editor " + name + ")";
        return false;
    }
    if (present) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value doc;
        std::string why;
        if (!in.good() && !in.eof()) {
            error = name + ": cannot be read";
            return false;
        }
        if (!Data::parseJsonText(text, doc)) {
            // The editor keeps a broken file as FILE.bad and starts empty; the game has nothing to play.
            if (!opt.editor) {
                error = name + ": not a level document (" + Data::whyNotParsed(text) + ")";
                return false;
            }
        } else if (!LevelData::isLevelDocument(doc, why)) {
            error = name + ": not a level document (" + why + ")";
            return false;
        } else if (LevelData::renumber(doc);
                   !opt.editor && JsonRead::at(doc, {"link", "info", "contentID"}).empty()) {
            // Renumbered as the game will read it: content without a list entry is a level too.
            error = name + ": it lists no levels to play (make one: tarnwick --editor " + name + ")";
            return false;
        }
    }
    if (opt.editor) {
        ToolsData::Clean();
        ToolsData::setLevelFile(path);
    } else {
        GlobalData::Clean(); // levels read before came from elsewhere
        GlobalData::setLevelFile(path);
    }
    return true;
}

void LevelFileOption::clear() {
    ToolsData::setLevelFile("");
    // Without a level file set, GlobalData keeps what it has loaded.
    if (GlobalData::getLevelFile().empty()) return;
    GlobalData::setLevelFile("");
    GlobalData::Clean(); // the next run reads the packaged levels again
}
