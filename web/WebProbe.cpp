#include "WebProbe.h"

#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/director/Director.h"
#include "shell/PlayDriver.h"

#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <vector>

using tw::Point;
using Button = PlayDriver::Button;
using Screen = PlayDriver::Screen;

namespace {

// A pixel of the canvas's backing store as a CSS pixel of the page, through the canvas's box as
// the browser lays it out.
EM_JS(void, tw_probe_canvas_to_page, (float* xy), {
    var c = Module.canvas;
    var r = c.getBoundingClientRect();
    HEAPF32[xy >> 2] = r.left + HEAPF32[xy >> 2] * r.width / c.width;
    HEAPF32[(xy >> 2) + 1] = r.top + HEAPF32[(xy >> 2) + 1] * r.height / c.height;
});

// A design point (y up) as a CSS pixel of the page: the drawing's own transform to the canvas's
// pixels, then the page's.
Point toPage(Point design) {
    const Point px = tw::Director::instance()->convertToPixels(design);
    float xy[2] = {px.x, px.y};
    tw_probe_canvas_to_page(xy);
    return Point(xy[0], xy[1]);
}

} // namespace

namespace webprobe {

std::string describe() {
    const PlayDriver d;
    const char* screen = "other";
    std::vector<Point> taps;
    auto add = [&](const std::optional<Point>& at) {
        if (at) taps.push_back(toPage(*at));
    };
    switch (d.screen()) {
    case Screen::Start:
        screen = "start";
        add(d.pressable(Button::StartPlay));
        break;
    case Screen::Board: {
        const BoardView board = *d.board();
        const bool results = board.results() != nullptr;
        screen = results ? "results" : "board";
        if (d.paused() && !results) {
            screen = "paused";
            add(d.pressable(Button::PauseResume));
        } else if (results) {
            add(d.pressable(Button::ResultsNext));
        } else if (d.guide()) {
            if (const std::optional<PlayDriver::GuideTap> t = d.guideTap()) add(t->at);
        } else if (!board.over()) {
            if (const auto pair = d.nextPair()) {
                add(pair->first);
                add(pair->second);
            }
        }
        break;
    }
    case Screen::Map:
        screen = "map";
        add(d.level(1));
        break;
    case Screen::Title:
        screen = "title";
        add(Point(320, 480));
        break;
    case Screen::None:
        break;
    }
    const tw::Size px = tw::Director::instance()->getFrameSize();
    const tw::Size visible = tw::Director::instance()->getVisibleSize();
    char layout[160];
    std::snprintf(layout, sizeof layout, ",\"pixels\":[%.0f,%.0f],\"visible\":[%.1f,%.1f]", px.width,
                  px.height, visible.width, visible.height);
    std::string out = "{\"frame\":" + std::to_string(tw::Director::instance()->getTotalFrames()) + layout +
                      ",\"screen\":\"" + screen + "\",\"taps\":[";
    for (std::size_t i = 0; i < taps.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s[%.1f,%.1f]", i ? "," : "", taps[i].x, taps[i].y);
        out += buf;
    }
    out += "]";
    if (d.running()) { // the game has started and loaded its save
        Json::Value save = GlobalData::instance()->getDataJsonValue();
        out += ",\"stars1\":" + std::to_string(JsonRead::intAt(save, {"level", "1", "star"})) +
               ",\"level2Open\":" + (JsonRead::at(save, {"level", "2"}).isObject() ? "true" : "false") +
               ",\"probeSave\":" + std::to_string(JsonRead::intAt(save, {"probeSave"}, 0)) +
               ",\"saveReadable\":" + (save.isObject() ? "true" : "false");
    }
    return out + "}";
}

} // namespace webprobe

// The page's test calls this through the module; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarnwick_web_probe() {
    // Static, because the returned pointer must outlive this call.
    static std::string text;
    text = webprobe::describe();
    return text.c_str();
}

// The browser test's race: `count` saves in a row, each stored to IndexedDB as the game's saves
// are, with a reload right after; the saves differ only in "probeSave" (1 to count).
extern "C" EMSCRIPTEN_KEEPALIVE int tarnwick_web_probe_save(int count) {
    int ok = 0;
    for (int k = 1; k <= count; ++k) {
        Json::Value save = GlobalData::instance()->getDataJsonValue();
        if (!save.isObject()) return ok;
        save["probeSave"] = k;
        if (GlobalData::instance()->saveDataValue(save)) ++ok;
    }
    return ok;
}
