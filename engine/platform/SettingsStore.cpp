/*
 * Holds settings in memory as strings with a type prefix and reads the file on the first access.
 * Setters change only the map; nothing reaches the disk until flush writes the whole map. Each
 * line is an escaped key, '=', and the typed value, of which only texts are escaped.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <sstream>

namespace tw {
namespace {
// Keys and texts are stored one per line; backslash escapes keep newlines and '=' out of the way.
std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\\')
            o += "\\\\";
        else if (c == '\n')
            o += "\\n";
        else if (c == '=')
            o += "\\e";
        else
            o += c;
    }
    return o;
}
std::string unescape(const std::string& s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Scanning left to right keeps an escaped backslash followed by a plain n apart from an
        // escaped newline. A single backslash at the very end is kept as it is.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            o += n == 'n' ? '\n' : n == 'e' ? '=' : n;
        } else {
            o += s[i];
        }
    }
    return o;
}
} // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore s;
    return s;
}

std::string SettingsStore::filePath() const {
    return FileUtils::instance().getWritablePath() + kFileName;
}

// Changes that were not flushed are lost.
void SettingsStore::reload() {
    loaded_ = false;
    values_.clear();
}

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    // Set before the read, so a missing file counts as an empty store and is not tried again on
    // every access until reload.
    loaded_ = true;
    values_.clear();
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(filePath(), ReadMode::Raw, bytes)) return;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        // Escaping turns '=' inside a key into \e, so the first bare '=' is the separator.
        auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string val = line.substr(eq + 1);
        if (val.size() < 2 || val[1] != ':' || (val[0] != 'b' && val[0] != 'i' && val[0] != 's')) {
            logLine("---*** settings: skipped a bad line ***---");
            continue;
        }
        // Booleans and ints are kept as read. If a key occurs twice, the later line wins.
        values_[unescape(line.substr(0, eq))] = val[0] == 's' ? "s:" + unescape(val.substr(2)) : val;
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    // A value stored under another type counts as absent: a key holding "i:1" gives the default
    // here.
    if (it == values_.end() || it->second.rfind("b:", 0) != 0) return defaultValue;
    return it->second == "b:1";
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    ensureLoaded();
    values_[key] = value ? "b:1" : "b:0";
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.rfind("i:", 0) != 0) return defaultValue;
    // Text that is not a number after the prefix yields 0, not the default, because strtol reports
    // no digits as 0.
    return static_cast<int>(std::strtol(it->second.c_str() + 2, nullptr, 10));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    values_[key] = "i:" + std::to_string(value);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end() || it->second.rfind("s:", 0) != 0) return defaultValue;
    return it->second.substr(2);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = "s:" + value;
}

bool SettingsStore::flush() {
    // Without this, a flush before any access would replace the existing file with an empty one.
    ensureLoaded();
    std::string text;
    for (const auto& [k, v] : values_) {
        text += escape(k) + "=";
        // The prefix stays outside the escaping: key k with the text a=b becomes k=s:a\eb.
        text += v[0] == 's' ? "s:" + escape(v.substr(2)) : v;
        text += '\n';
    }
    if (!FileUtils::writeFileAtomic(filePath(), text)) {
        logLine("---*** settings: cannot write %s ***---", filePath().c_str());
        return false;
    }
    return true;
}

} // namespace tw
