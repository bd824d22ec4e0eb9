/*
 * Gives each data test a private temporary tree and points the global file utilities, the loader
 * and the logger at it, then undoes this afterwards. Tests place bytes under the resource or save
 * directory, either packed, scrambled or raw, call the loaders, and look at the result, the files
 * and the captured log lines. The state is global to the process, so a fixture that overrides
 * SetUp has to call the base one before it loads anything.
 */
#pragma once
// Shared fixture of the data tests: a fresh resource root and writable directory per test, the
// scrambler installed in the loader, log lines captured, and GlobalData started over.

#include "data/CEncrpyDecrpyMgr.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/ResourcePacker.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace datatest {

inline std::vector<uint8_t> bytesOf(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> readFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // The save directory is not made by SetUp, so the first file put there relies on this.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string fixturePath(const std::string& name) {
    return std::string(TW_TEST_DATA_DIR) + "/data/" + name;
}

inline std::string fixtureText(const std::string& name) {
    auto b = readFileBytes(fixturePath(name));
    return std::string(b.begin(), b.end());
}

// The scrambler works in place, so it is given a copy of the text and the length does not change.
inline std::vector<uint8_t> scrambled(const std::string& text) {
    auto b = bytesOf(text);
    CEncrpyDecrpyMgr::EncrpyData(b.data(), b.size());
    return b;
}

inline std::string descrambled(std::vector<uint8_t> b) {
    CEncrpyDecrpyMgr::DecrpyData(b.data(), b.size());
    return std::string(b.begin(), b.end());
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tw_data_XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, which is why the buffer
        // must be writable and is read again afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        resDir_ = root_ / "res";
        saveDir_ = root_ / "save";
        std::filesystem::create_directories(resDir_);
        auto& fu = tw::FileUtils::instance();
        // The old paths are read before they are replaced, as TearDown needs them.
        oldRes_ = fu.getResourceRoot();
        oldWritable_ = fu.getWritablePath();
        fu.setResourceRoot(resDir_.string());
        fu.setWritablePath(saveDir_.string());
        Data::installDescrambler();
        GlobalData::Clean();
        tw::setLogToStderr(false);
        // The sink captures this fixture object, so it has to be removed before the fixture is
        // destroyed.
        tw::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }

    void TearDown() override {
        GlobalData::Clean();
        Data::clearProtected();
        tw::AutoreleasePool::instance().drain();
        tw::setLogSink({});
        tw::setLogToStderr(true);
        auto& fu = tw::FileUtils::instance();
        fu.setResourceRoot(oldRes_);
        fu.setWritablePath(oldWritable_);
        std::error_code ec;
        // The overload with an error code does not throw when the tree cannot be removed.
        std::filesystem::remove_all(root_, ec);
    }

    /// Puts a resource into the resource root in its packaged form.
    void putResource(const std::string& rel, const std::string& source) {
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(ResourcePacker::packBytes(rel, bytesOf(source), out, error)) << error;
        writeFileBytes(resDir_ / rel, out);
    }
    // Stores the bytes untouched, for tests that need a broken or specially scrambled file;
    // putResource runs the packer first.
    void putRawResource(const std::string& rel, const std::vector<uint8_t>& bytes) {
        writeFileBytes(resDir_ / rel, bytes);
    }

    std::filesystem::path savePath() const { return saveDir_ / GlobalData::kSaveFileName; }
    void putSave(const std::vector<uint8_t>& bytes) { writeFileBytes(savePath(), bytes); }

    // Matches any part of a line, so tests need not repeat the whole message.
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root_, resDir_, saveDir_;
    std::vector<std::string> logs_;

private:
    std::string oldRes_, oldWritable_;
};

} // namespace datatest
