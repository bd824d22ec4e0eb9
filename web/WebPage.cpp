/*
 * Gives the web host its browser services by pairing thin C++ functions with JavaScript bodies
 * that run in the page. Start-up is asynchronous: the caller's callback is parked in a global, the
 * folder is mounted and read from IndexedDB, and the exported C function then runs the callback.
 * After that, a request to store copies the folder back, with the state in Module.tarnwickSync
 * letting one copy run at a time. Query text takes a separate path, split into items first and
 * decoded afterwards.
 */
#include "WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <utility>

namespace {

std::function<void()> g_storageReady;
std::function<void(bool)> g_visibility;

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
        // mkdir throws when the folder already exists; swallowing that lets the mount go ahead.
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    Module.tarnwickSync = {busy : false, again : false, done : 0, failed : 0};
    FS.syncfs(
        true, function(err) {
            // A failed read is logged and start-up still goes on, with whatever the mounted folder
            // holds.
            if (err) console.error("tarnwick: the saved files cannot be read: " + err);
            Module["_tarnwick_web_storage_ready"]();
        });
});

// One copy at a time: IndexedDB writes a copy in one transaction, so a page closed in the middle
// keeps the previous copy whole.
EM_JS(void, tw_page_persist, (), {
    var s = Module.tarnwickSync;
    if (!s) return;
    if (s.busy) {
        // A flag rather than a queue: saves 2, 3 and 4 arriving while save 1 is copied cause one
        // further copy, which holds save 4.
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
                if (s.again) {
                    // Cleared before the new copy starts, so a request made during that copy can
                    // set it again; busy stays true throughout.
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
        localStorage.setItem(key, lines.slice(-500).join("\n") + "\n");
    } catch (e) {
    }
});

EM_JS(void, tw_page_window_size, (int* w, int* h), {
    HEAP32[w >> 2] = window.innerWidth | 0;
    HEAP32[h >> 2] = window.innerHeight | 0;
});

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

std::string decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "%41" gives 4 * 16 + 1 = 65, 'A'; an escape cut short, as in "5%", is copied unchanged.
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

extern "C" EMSCRIPTEN_KEEPALIVE void tarnwick_web_storage_ready() {
    // Emptied before the call, so a second signal finds nothing to run.
    if (auto ready = std::exchange(g_storageReady, {})) ready();
}

namespace webpage {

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
        // Decoding after the split keeps an escaped '&' or '=' inside its value: "a=x%26y" gives
        // "--a" and "x&y".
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

void windowSize(int& width, int& height) {
    tw_page_window_size(&width, &height);
}

void mountStorage(const std::string& dir, std::function<void()> ready) {
    // Must be set before mounting, since the completion reaches it only through this global.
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
