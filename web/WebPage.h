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

/// The canvas's size in device pixels (its CSS size times the device pixel ratio, as the browser
/// reports it): the size the game draws at.
void canvasPixelSize(int& width, int& height);
/// The safe-area insets (`env(safe-area-inset-*)`: a notch, rounded corners, the home bar) in
/// device pixels.
void safeAreaInsets(float& top, float& right, float& bottom, float& left);
/// Calls `changed` when the canvas's device pixels may have changed: a resize, a rotation, a
/// zoom or a move to a screen of another density.
void onCanvasResize(std::function<void()> changed);
/// The browser's WebGL, when it is a software one (SwiftShader, llvmpipe): its name; else empty.
/// Drawing in software through it costs more than SDL's own software renderer.
std::string softwareWebGl();
/// The page's language (its `lang`), so the page's own texts follow the game's.
void setPageLanguage(const std::string& code);

/// One tab at a time owns the player's save (a Web Lock shared by the page's tabs). Calls `owned`
/// once this tab holds it: at once when no other tab plays, else after the page's notice ("open
/// in another tab") and its "play here", which asks the owning tab to store its save and give it
/// up, or once that tab closes. `lost` runs in the owning tab when another takes over: it must
/// stop the game; the save is stored once more and then never again from this tab. Browsers
/// without Web Locks play in every tab, as before.
void claimSave(std::function<void()> owned, std::function<void()> lost);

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
