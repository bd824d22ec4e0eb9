#pragma once
// Shared fixture of the editor data tests: the data tests' fresh resource root and writable
// directory, ToolsData started over, and message boxes recorded instead of shown.

#include "data/DataTestEnv.h"
#include "editor/ToolsData.h"
#include "engine/platform/MessageBox.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

/// A tools configuration that names the level file "tools/levels.json" (in the writable directory)
/// and the four alerts.
inline const char* const kToolsConfig = R"({
  "data_path": {"file_path": "tools/", "file_name": "levels.json"},
  "other": {"gametime": 90},
  "text": {"alert1": "odd tiles", "alert2": "no tiles", "alert3": "no time", "alert4": "bad stars"}
})";

class EditorFilesTest : public datatest::DataTest {
protected:
    void SetUp() override {
        datatest::DataTest::SetUp();
        ToolsData::Clean();
        LevelFileWriter::setSynchronous(true);
        oldBox_ = tw::setMessageBoxHandler(
            [this](const std::string& text, const std::string& title) { boxes_.emplace_back(text, title); });
    }
    void TearDown() override {
        ToolsData::Clean();
        ToolsData::setLevelFile("");
        LevelFileWriter::setSynchronous(false);
        tw::setMessageBoxHandler(oldBox_);
        datatest::DataTest::TearDown();
    }

    /// The tools configuration in its packaged (scrambled) form.
    void putTools(const std::string& text = kToolsConfig) { putResource("tools/tools_init.json", text); }
    /// The level file as the editor writes it: plain text, in the writable directory.
    void putLevels(const std::string& text) {
        datatest::writeFileBytes(levelsPath(), datatest::bytesOf(text));
    }
    std::filesystem::path levelsPath() const { return saveDir_ / "tools" / "levels.json"; }
    std::string levelsText() const {
        auto b = datatest::readFileBytes(levelsPath());
        return std::string(b.begin(), b.end());
    }
    /// Makes every write of the level file fail: its temporary file's name is taken by a directory.
    void blockLevelWrites() { std::filesystem::create_directories(levelsPath().string() + ".tmp"); }
    void unblockLevelWrites() { std::filesystem::remove_all(levelsPath().string() + ".tmp"); }

    std::vector<std::pair<std::string, std::string>> boxes_;

private:
    tw::MessageBoxHandler oldBox_;
};

} // namespace editortest
