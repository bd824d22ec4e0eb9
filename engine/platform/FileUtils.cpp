/*
 * Resolves resource names, reads whole files with an optional descrambling step, and replaces
 * files atomically. Reads tell a missing file from one that could not be read. Writes go to a
 * temporary neighbour that is renamed over the target only once its data is on disk, and the
 * reason for a failure stays available per thread through lastWriteError.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tw {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    resourceRoot_ = dir;
    // An empty root stays empty, so relative names then resolve against the working directory.
    if (!resourceRoot_.empty() && resourceRoot_.back() != '/') resourceRoot_ += '/';
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? "./" : dir;
    if (writablePath_.back() != '/') writablePath_ += '/';
    std::error_code ec;
    // An error here is dropped; a folder that could not be made shows up when a later write fails
    // to open its file.
    std::filesystem::create_directories(writablePath_, ec);
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (isAbsolutePath(path)) return path;
    return resourceRoot_ + path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathForFilename(path), ec);
}

FileUtils::ReadResult FileUtils::readFile(const std::string& path, ReadMode mode,
                                          std::vector<uint8_t>& out) const {
    out.clear();
    if (path.empty()) return ReadResult::Absent;
    std::string full = fullPathForFilename(path);
    std::error_code ec;
    auto status = std::filesystem::status(full, ec);
    // Tested before ec, which may also be set for a missing file; the other order would report
    // Failed instead of Absent.
    if (status.type() == std::filesystem::file_type::not_found) return ReadResult::Absent;
    if (ec || !std::filesystem::is_regular_file(status)) return ReadResult::Failed;
    auto size = std::filesystem::file_size(full, ec);
    if (ec) return ReadResult::Failed;
    if (size > kMaxFileSize) {
        logLine("---*** file too large, refused: %s ***---", path.c_str());
        return ReadResult::Failed;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) return ReadResult::Failed;
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and returns Ok with no bytes. A file that shrank since its size
    // was taken fails here.
    if (size && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        out.clear();
        return ReadResult::Failed;
    }
    // Works in place on the whole buffer, so the length cannot change.
    if (mode == ReadMode::Normal && descrambler_ && !out.empty()) descrambler_(out.data(), out.size());
    return ReadResult::Ok;
}

std::vector<uint8_t> FileUtils::getData(const std::string& path, ReadMode mode) const {
    std::vector<uint8_t> out;
    getData(path, mode, out);
    return out;
}

namespace {
FileUtils::WriteHook& atomicWriteHook() {
    static FileUtils::WriteHook hook;
    return hook;
}
} // namespace

void FileUtils::setAtomicWriteHook(WriteHook hook) {
    atomicWriteHook() = std::move(hook);
}

namespace {
// One per thread, so concurrent writers do not overwrite each other's reason.
thread_local int t_lastWriteError = 0;
} // namespace

int FileUtils::lastWriteError() {
    return t_lastWriteError;
}

bool FileUtils::writeFileAtomic(const std::string& path, const uint8_t* data, std::size_t len) {
    std::string tmp = path + ".tmp";
    t_lastWriteError = 0;
    // The first failing step's errno is the reason a caller reports (a full disk, a folder, a permission).
    auto fail = [](int err) {
        // An errno of 0 becomes EIO, so a failed write does not leave 0, the value for no error.
        if (t_lastWriteError == 0) t_lastWriteError = err ? err : EIO;
    };
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        fail(errno);
        return false;
    }
    bool ok = (len == 0 || std::fwrite(data, 1, len, f) == len);
    if (!ok) fail(errno);
    // Flushing hands stdio's buffer to the kernel, and fsync then forces it to disk; both must
    // precede the rename, or the new name could point at incomplete data after a crash. Later
    // steps run even after a failure, because the file must still be closed.
    if (std::fflush(f) != 0) ok = false, fail(errno);
    if (fsync(fileno(f)) != 0) ok = false, fail(errno);
    if (std::fclose(f) != 0) ok = false, fail(errno);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false, fail(errno);
    if (!ok) {
        // The target is still the old file here, and the error was recorded before this cleanup
        // can change errno.
        std::remove(tmp.c_str());
        return false;
    }
    // The rename lives in the folder: sync it too, or a power loss can bring the old file back.
    std::string dir = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Runs on the writing thread, after success only, with the path as the caller gave it.
    if (const WriteHook& hook = atomicWriteHook()) hook(path);
    return true;
}

} // namespace tw
