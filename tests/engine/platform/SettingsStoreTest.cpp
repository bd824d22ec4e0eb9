/*
 * Writes settings through the SettingsStore singleton, reads them back from disk, and checks which
 * file writes FileUtils reports to its hook. Each test starts with freshDir, which points the
 * shared writable path at a folder of its own and makes the store drop what an earlier test left
 * in memory. The tests then work on the settings file by name inside that folder.
 */
#include "engine/platform/SettingsStore.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tw;

namespace {
// The test's name and the process id keep folders of different tests and parallel runs apart.
// Callers append file names directly to the returned path, so it comes from getWritablePath rather
// than from `dir`.
std::string freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tw_settings_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    FileUtils::instance().setWritablePath(dir.string());
    SettingsStore::instance().reload();
    return FileUtils::instance().getWritablePath();
}
} // namespace

TEST(SettingsStore, ValuesSurviveAReloadAndNoTemporaryStays) {
    std::string dir = freshDir("roundtrip");
    auto& s = SettingsStore::instance();
    EXPECT_FALSE(s.getBoolForKey("FirstEnerGame"));
    EXPECT_TRUE(s.getBoolForKey("EFFECT", true));
    s.setBoolForKey("FirstEnerGame", true);
    s.setBoolForKey("EFFECT", false);
    // The file format puts `=` between key and value and ends an entry at a newline, so neither
    // may reach the file unescaped.
    s.setStringForKey("odd=key", "line\nbreak");
    s.setIntegerForKey("n", -7);
    ASSERT_TRUE(s.flush());
    s.reload();
    EXPECT_TRUE(s.getBoolForKey("FirstEnerGame"));
    EXPECT_FALSE(s.getBoolForKey("EFFECT", true));
    EXPECT_EQ(s.getStringForKey("odd=key"), "line\nbreak");
    EXPECT_EQ(s.getIntegerForKey("n"), -7);
    EXPECT_EQ(s.getIntegerForKey("EFFECT", 5), 5); // wrong type reads as the default
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string(), SettingsStore::kFileName);
}

TEST(SettingsStore, DamagedFileKeepsTheGoodLines) {
    std::string dir = freshDir("damaged");
    // The bad lines have no `=`, an empty key and an unknown type letter; the last good line lacks
    // its newline. No reload follows, so the store has to load the file on the first read.
    std::ofstream(dir + SettingsStore::kFileName) << "EFFECT=b:1\ngarbage\n=b:1\nBGM=x:1\nFirstEnerGame=b:1";
    auto& s = SettingsStore::instance();
    EXPECT_TRUE(s.getBoolForKey("EFFECT"));
    EXPECT_TRUE(s.getBoolForKey("FirstEnerGame"));
    EXPECT_FALSE(s.getBoolForKey("BGM"));
}

// The web host persists the browser's files from this hook: it must see every finished save, and
// only finished ones.
TEST(SettingsStore, EveryAtomicWriteThatLandsIsReportedToTheWriteHook) {
    std::string dir = freshDir("hook");
    std::vector<std::string> written;
    FileUtils::setAtomicWriteHook([&](const std::string& path) {
        written.push_back(path);
        // By then the file holds its new contents and no temporary is left.
        std::ifstream in(path);
        EXPECT_TRUE(in.good()) << path;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    });
    SettingsStore::instance().setBoolForKey("EFFECT", true);
    ASSERT_TRUE(SettingsStore::instance().flush());
    EXPECT_FALSE(FileUtils::writeFileAtomic(dir + "no-such-folder/x", "text")); // failed: no report
    ASSERT_TRUE(FileUtils::writeFileAtomic(dir + "save.bin", "abc"));
    // An empty function removes the hook, so after.bin leaves the count at 2. The lambda refers to
    // the local `written` and must not outlive it.
    FileUtils::setAtomicWriteHook({});
    ASSERT_TRUE(FileUtils::writeFileAtomic(dir + "after.bin", "abc"));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], dir + SettingsStore::kFileName);
    EXPECT_EQ(written[1], dir + "save.bin");
}
