#pragma once
// The file loader: packaged resources by relative path, the file system by absolute path.
//
// Normal mode undoes the byte scrambler on the whole buffer (the data layer installs the
// descrambler); raw mode returns the bytes as stored.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

enum class ReadMode { Normal, Raw };

class FileUtils {
public:
    static FileUtils& instance();

    /// Folder that relative paths are resolved in (the packaged resources).
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    /// The writable directory; always ends in a slash. Created if missing.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    /// Absolute paths stay; relative ones are joined to the resource root.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    /// The descrambler that normal mode applies in place.
    using Descrambler = std::function<void(uint8_t* data, std::size_t len)>;
    void setDescrambler(Descrambler d) { descrambler_ = std::move(d); }

    /// What a read came to: the bytes, no such file, or a file that is there but cannot be read
    /// (no permission, larger than the cap, not a regular file, an I/O error).
    enum class ReadResult { Ok, Absent, Failed };
    ReadResult readFile(const std::string& path, ReadMode mode, std::vector<uint8_t>& out) const;
    /// Reads the whole file; false (and `out` empty) when it cannot be read or is larger than the cap.
    bool getData(const std::string& path, ReadMode mode, std::vector<uint8_t>& out) const {
        return readFile(path, mode, out) == ReadResult::Ok;
    }
    /// Convenience: the bytes, empty when absent.
    std::vector<uint8_t> getData(const std::string& path, ReadMode mode = ReadMode::Normal) const;

    /// Writes bytes to a temporary file beside `path` (`path` + ".tmp"), flushes it, renames it over
    /// `path` and syncs the folder, so a crash or power loss never leaves half a file. False when any
    /// step fails (the old file stays).
    static bool writeFileAtomic(const std::string& path, const uint8_t* data, std::size_t len);
    static bool writeFileAtomic(const std::string& path, const std::string& text) {
        return writeFileAtomic(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    /// The errno of the first step that failed in this thread's last writeFileAtomic; 0 after a success.
    static int lastWriteError();

    /// Runs after each successful writeFileAtomic with the path written (the web host copies the
    /// browser's in-memory files to lasting storage there). Empty: nothing runs.
    using WriteHook = std::function<void(const std::string& path)>;
    static void setAtomicWriteHook(WriteHook hook);

    /// Files larger than this are refused (bad or hostile input).
    static constexpr std::size_t kMaxFileSize = 64u << 20;

private:
    std::string resourceRoot_;
    std::string writablePath_ = "./";
    Descrambler descrambler_;
};

} // namespace tw
