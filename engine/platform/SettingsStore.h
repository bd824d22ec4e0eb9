#pragma once
// Persistent key-value settings (booleans, ints, texts) in a file of the writable directory.
// flush() writes the whole file atomically, so it is never left half-written.

#include <map>
#include <string>

namespace tw {

class SettingsStore {
public:
    static SettingsStore& instance();
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    /// Writes every value to the settings file; false when it cannot be written (the old file stays).
    bool flush();
    /// Forgets what was loaded; the next read loads the file of the current writable directory.
    void reload();
    /// Path of the settings file.
    std::string filePath() const;
    static constexpr const char* kFileName = "settings.txt";

private:
    void ensureLoaded();
    bool loaded_ = false;
    std::map<std::string, std::string> values_; // typed text: "b:1", "i:42", "s:text"
};

} // namespace tw
