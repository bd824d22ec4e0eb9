/*
 * Connects the C++ web host to the page's JavaScript. Functions in webpage call EM_JS bodies that
 * run in the browser, and answers that come later return through the exported tarnwick_web_*
 * functions, which run callbacks kept in file-level globals. Saving depends on order: claimSave
 * gets the ownership of the save, its callback mounts the storage, and only then does
 * persistStorage have a state object to work with. That state, Module.tarnwickSync, is shared by
 * the copying code and the tab handover, which waits for a running copy before it gives the lock
 * away.
 */
#include "WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <utility>

namespace {

// The callbacks live here because the JavaScript side can only call plain exported functions.
// Storage-ready, save-owned and save-lost are emptied when they run; visibility and resize stay
// set for repeated events.
std::function<void()> g_storageReady;
std::function<void(bool)> g_visibility;
std::function<void()> g_resized;
std::function<void()> g_saveOwned;
std::function<void()> g_saveLost;

// The returned text is malloc'ed; the caller frees it.
EM_JS(char*, tw_page_query, (), {
    var s = location.search || "";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

EM_JS(void, tw_page_mount, (const char* dir), {
    var path = UTF8ToString(dir);
    try {
        // mkdir throws when the directory already exists, which is fine here, so the error is
        // swallowed.
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    Module.tarnwickSync = {busy : false, again : false, done : 0, failed : 0};
    FS.syncfs(
        true, function(err) {
            // A failed read is only logged; the ready callback runs either way, so start-up does
            // not hang on it.
            if (err) console.error("tarnwick: the saved files cannot be read: " + err);
            Module["_tarnwick_web_storage_ready"]();
        });
});

EM_JS(void, tw_page_claim_save, (), {
    var name = "tarnwick-save";
    var notice = document.getElementById("tabs");
    var take = document.getElementById("tabs-take");
    var channel = typeof BroadcastChannel != "undefined" ? new BroadcastChannel("tarnwick") : null;
    Module.tarnwickTabs = {owner : false, lost : false};
    var owned = function() {
        Module.tarnwickTabs.owner = true;
        if (notice) notice.style.display = "none";
        Module["_tarnwick_web_save_owned"]();
    };
    if (!navigator.locks || !channel) {
        // Without locks or a channel there is no handover: the callback runs at once, still inside
        // claimSave, and the lost callback is never called.
        owned();
        return;
    }
    // The owner holds the lock until another tab asks for it: then its save is stored and the
    // lock goes.
    var hold = function() {
        // The browser keeps the lock for as long as this promise is pending, so calling release is
        // what lets the next tab in.
        return new Promise(function(release) {
            channel.onmessage = function(e) {
                if (!e.data || e.data.type != "take" || Module.tarnwickTabs.lost) return;
                // Set before anything else, so a second "take" message during the wait below is
                // ignored.
                Module.tarnwickTabs.lost = true;
                Module.tarnwickTabs.owner = false;
                // Runs the game's lost callback synchronously. Saves it makes still reach
                // IndexedDB, because closed is not set until the copying has ended.
                Module["_tarnwick_web_save_lost"]();
                var s = Module.tarnwickSync;
                (function waitStored() {
                    if (s && s.busy) {
                        setTimeout(waitStored, 20);
                        return;
                    }
                    // From here on tw_page_persist returns early, so this tab cannot overwrite the
                    // new owner's save. It has to come before release.
                    s.closed = true;
                    if (notice) notice.style.display = "flex";
                    release();
                })();
            };
        });
    };
    var wait = function() {
        if (notice) notice.style.display = "flex";
        // A plain request queues until the owner releases the lock or its tab closes.
        navigator.locks.request(
            name, function() {
                owned();
                return hold();
            });
    };
    if (take) take.onclick = function() {
            if (Module.tarnwickTabs.lost) {
                // This tab's game has stopped with an old save: it starts afresh and takes over.
                sessionStorage.setItem("tarnwick.take", "1");
                location.reload();
                return;
            }
            // Only a tab that has reached hold listens on the channel, so waiting tabs do not
            // react.
            channel.postMessage({type : "take"});
        };
    navigator.locks.request(
        name, {ifAvailable : true}, function(lock) {
            // With ifAvailable the callback gets null instead of waiting when another tab holds
            // the lock.
            if (!lock) {
                wait();
                // The mark survives the reload made by the button, so the takeover goes on without
                // a second click. wait runs first, so this tab's request is made before the owner
                // is asked to let go. The mark is then removed, so a later ordinary reload does
                // not take the save again.
                if (sessionStorage.getItem("tarnwick.take")) channel.postMessage({type : "take"});
                sessionStorage.removeItem("tarnwick.take");
                return;
            }
            sessionStorage.removeItem("tarnwick.take");
            owned();
            return hold();
        });
});

// One copy at a time: IndexedDB writes a copy in one transaction, so a page closed in the middle
// keeps the previous copy whole.
EM_JS(void, tw_page_persist, (), {
    var s = Module.tarnwickSync;
    if (!s || s.closed) return; // another tab owns the save now
    if (s.busy) {
        // Three saves during one copy set this flag three times but cause just one further copy,
        // which holds the newest files.
        s.again = true;
        return;
    }
    s.busy = true;
    var run = function() {
        FS.syncfs(
            false, function(err) {
                if (err) {
                    s.failed++;
                    console.error("tarnwick: the save could not be stored: " + err);
                }
                // busy stays true across the repeated copy, so a handover waits for that one too.
                if (s.again) {
                    s.again = false;
                    run();
                    return;
                }
                s.busy = false;
                s.done++;
            });
    };
    run();
});

EM_JS(void, tw_page_analytics, (const char* text), {
    var line = UTF8ToString(text);
    console.log("analytics " + line);
    try {
        var key = "tarnwick.analytics";
        var lines =
            (localStorage.getItem(key) || "").split("\n").filter(function(l) { return l.length > 0; });
        lines.push(line);
        // Keeps the last 500 lines: with 501 the oldest is dropped. Local storage can throw when
        // it is blocked or full; the console already has the line by then.
        localStorage.setItem(key, lines.slice(-500).join("\n") + "\n");
    } catch (e) {
    }
});

// The device pixels the canvas covers: its CSS box times the ratio.
EM_JS(void, tw_page_canvas_pixels, (int* w, int* h), {
    var r = Module.canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    HEAP32[w >> 2] = Math.max(1, Math.round(r.width * ratio));
    HEAP32[h >> 2] = Math.max(1, Math.round(r.height * ratio));
});

// The page's probe element carries env(safe-area-inset-*) as its padding.
EM_JS(void, tw_page_safe_insets, (float* out), {
    var el = document.getElementById("safearea");
    var ratio = window.devicePixelRatio || 1;
    var st = el ? getComputedStyle(el) : null;
    var sides = [ "paddingTop", "paddingRight", "paddingBottom", "paddingLeft" ];
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = st ? (parseFloat(st[sides[i]]) || 0) * ratio : 0;
});

EM_JS(void, tw_page_watch_resize, (), {
    var changed = function() {
        Module["_tarnwick_web_resized"]();
    };
    if (typeof ResizeObserver != "undefined") new ResizeObserver(changed).observe(Module.canvas);
    // A move to a screen of another density changes no CSS size.
    var watchRatio = function() {
        if (!window.matchMedia) return;
        // The query matches only the current ratio, so it fires once on leaving it, say from 1 to
        // 2. A new query for the new ratio must then replace it, or the next change would go
        // unnoticed.
        var q = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
        var once = function() {
            q.removeEventListener("change", once);
            changed();
            watchRatio();
        };
        q.addEventListener("change", once);
    };
    watchRatio();
    window.addEventListener("resize", changed);
    window.addEventListener("orientationchange", changed);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", changed);
});

// The returned text is malloc'ed; the caller frees it.
EM_JS(char*, tw_page_software_webgl, (), {
    var name = "";
    try {
        // A throwaway canvas is used because one that has given out a WebGL context cannot give a
        // 2D one later.
        var gl = document.createElement("canvas").getContext("webgl");
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        var renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        if (new RegExp("SwiftShader|llvmpipe|softpipe|Software", "i").test(renderer)) name = renderer;
        // Browsers limit the number of live WebGL contexts, so this one is given up at once.
        var lose = gl && gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    } catch (e) {
    }
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n);
    stringToUTF8(name, p, n);
    return p;
});

EM_JS(void, tw_page_set_language, (const char* code),
      { document.documentElement.lang = UTF8ToString(code); });

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_visibility) g_visibility(e->hidden != 0);
    return EM_FALSE;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works byte by byte, so UTF-8 text spread over several escapes comes out whole. "%2B" gives 2 *
// 16 + 11 = 43, a '+'; a malformed or cut-off escape such as "%G1" or "%4" is kept as written.
std::string decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

// The name, with a leading underscore, must match the string used in the JavaScript above.
// Emptying the global before the call makes the callback run at most once.
extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_web_save_owned() {
    if (auto owned = std::exchange(g_saveOwned, {})) owned();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_web_save_lost() {
    if (auto lost = std::exchange(g_saveLost, {})) lost();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_web_resized() {
    if (g_resized) g_resized();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_web_storage_ready() {
    if (auto ready = std::exchange(g_storageReady, {})) ready();
}

namespace webpage {

// Splits before decoding, so an escaped '&' or '=' stays inside its value. "?lang=zh&&x=a=b" gives
// --lang, zh, --x, a=b: empty items are skipped and only the first '=' separates. "level=" still
// adds an empty value.
std::vector<std::string> queryFlags(const std::string& query) {
    std::vector<std::string> flags;
    std::size_t i = (!query.empty() && query[0] == '?') ? 1 : 0;
    while (i < query.size()) {
        std::size_t end = query.find('&', i);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(i, end - i);
        i = end + 1;
        if (item.empty()) continue;
        std::size_t eq = item.find('=');
        flags.push_back("--" + decode(item.substr(0, eq)));
        if (eq != std::string::npos) flags.push_back(decode(item.substr(eq + 1)));
    }
    return flags;
}

std::string pageQuery() {
    char* p = tw_page_query();
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

// A box of 400 by 300 CSS pixels at a ratio of 1.5 gives 600 by 450; neither side goes below 1.
void canvasPixelSize(int& width, int& height) {
    tw_page_canvas_pixels(&width, &height);
}

void safeAreaInsets(float& top, float& right, float& bottom, float& left) {
    // The order of the array must match the sides list in tw_page_safe_insets. Without the probe
    // element the insets are zero.
    float v[4] = {0, 0, 0, 0};
    tw_page_safe_insets(v);
    top = v[0];
    right = v[1];
    bottom = v[2];
    left = v[3];
}

// One change can arrive through several events, so the callback must tolerate repeated calls.
void onCanvasResize(std::function<void()> changed) {
    g_resized = std::move(changed);
    tw_page_watch_resize();
}

std::string softwareWebGl() {
    char* p = tw_page_software_webgl();
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

void setPageLanguage(const std::string& code) {
    tw_page_set_language(code.c_str());
}

void claimSave(std::function<void()> owned, std::function<void()> lost) {
    // Both callbacks must be stored before the JavaScript call, which may run the owned one before
    // it returns.
    g_saveOwned = std::move(owned);
    g_saveLost = std::move(lost);
    tw_page_claim_save();
}

void mountStorage(const std::string& dir, std::function<void()> ready) {
    g_storageReady = std::move(ready);
    tw_page_mount(dir.c_str());
}

void persistStorage() {
    tw_page_persist();
}

void recordAnalytics(const std::string& line) {
    tw_page_analytics(line.c_str());
}

void onVisibilityChange(std::function<void(bool hidden)> changed) {
    g_visibility = std::move(changed);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
}

} // namespace webpage
