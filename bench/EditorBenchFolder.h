#pragma once
// The folder an editor benchmark runs in: the build's resources ("res" beside this program's bench
// folder) and a fresh writable folder, removed with the editor's store when the benchmark ends.

#include "data/Data.h"
#include "editor/ToolsData.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace editorbench {

inline std::filesystem::path resourceDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path res = exe.parent_path().parent_path() / "res";
        if (fs::exists(res / "game.json")) return res;
    }
    return fs::current_path() / "res";
}

struct Folder {
    std::filesystem::path writable; // empty when no folder could be made
    explicit Folder(const char* name) {
        tw::setLogToStderr(false);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) writable = tmpl;
        tw::FileUtils::instance().setResourceRoot(resourceDir().string());
        tw::FileUtils::instance().setWritablePath(writable.string() + "/");
        Data::installDescrambler();
    }
    ~Folder() {
        ToolsData::Clean();
        ToolsData::setLevelFile("");
        std::error_code ec;
        if (!writable.empty()) std::filesystem::remove_all(writable, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

} // namespace editorbench
