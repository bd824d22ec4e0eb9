#pragma once
// What the web host asks of its page: the URL's query, the window's size, lasting storage for
// the data folder (IndexedDB under emscripten's file system), the browser console and local
// storage for analytics, and the page's hidden and visible states.

#include <functional>
#include <string>
#include <vector>

namespace webpage {

/// The page's query (`?lang=zh&level=3`) as host flags: `--lang zh --level 3`. A key without a
/// value is a flag alone; percent escapes and '+' are decoded.
std::vector<std::string> queryFlags(const std::string& query);
/// The query of the page's own URL, with its '?'.
std::string pageQuery();

/// The browser window's inner size in CSS pixels.
void windowSize(int& width, int& height);

/// Mounts lasting storage at `dir`, reads what an earlier visit stored there, then calls `ready`
/// (once, from the page's event loop).
void mountStorage(const std::string& dir, std::function<void()> ready);
/// Copies the data folder to lasting storage. Calls made while a copy runs are merged into one
/// more copy after it, so the last save always lands.
void persistStorage();

/// One analytics line: to the browser console and appended to local storage (the latest kept).
void recordAnalytics(const std::string& line);

/// Calls `changed(hidden)` when the page is hidden (another tab, a minimised window) or shown again.
void onVisibilityChange(std::function<void(bool hidden)> changed);

} // namespace webpage
