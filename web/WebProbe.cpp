#include "WebProbe.h"
#include "engine/scene/NodeSearch.h"

#include "board/LinkSprite.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/ui/ClippingNode.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameStartLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

using tw::Node;
using tw::Point;

namespace {

template <class T> T* findOf(Node* root) {
    return tw::findNode<T>(root);
}

BaseButton* findButton(Node* root, int id) {
    return tw::findNode<BaseButton>(root, [id](BaseButton* b) { return b->getID() == id; });
}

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

// The first pair of equal open tiles the board links, as a player would pick it.
bool linkablePair(GameLayer* b, std::vector<Point>& taps) {
    CellPos first, second;
    if (!b->firstLinkablePair(first, second)) return false;
    LinkSprite* tileA = b->tileAt(first);
    LinkSprite* tileB = b->tileAt(second);
    if (!tileA || !tileB) return false;
    taps.push_back(toPage(tileA->convertToWorldSpaceAR(Point())));
    taps.push_back(toPage(tileB->convertToWorldSpaceAR(Point())));
    return true;
}

// The new-player guide: the tile in its open hole, else its continue button once it is alive.
void guideTap(NewPlayerGuideLayer* g, std::vector<Point>& taps) {
    const int open = g->isHole1Open()   ? NewPlayerGuideLayer::kHole1Tag
                     : g->isHole2Open() ? NewPlayerGuideLayer::kHole2Tag
                                        : 0;
    NewPlayerDialogBox* box = g->getDialogBox();
    if (Node* hole = open ? g->getStencil()->getChildByTag(open) : nullptr)
        taps.push_back(toPage(g->getClipper()->convertToWorldSpace(hole->getPosition())));
    else if (box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0)
        taps.push_back(toPage(box->getButton()->convertToWorldSpaceAR(Point())));
}

} // namespace

namespace webprobe {

std::string describe() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::instance()->getRunningScene());
    const char* screen = "other";
    std::vector<Point> taps;
    GameLayer* board = nullptr;
    if (scene)
        for (Node* n : scene->getContentHolder()->getChildren())
            if (auto* b = dynamic_cast<GameLayer*>(n)) board = b;
    if (!scene) {
        screen = "other";
    } else if (auto* start = findOf<GameStartLayer>(scene)) {
        screen = "start";
        BaseButton* play = findButton(start, GameStartLayer::kPlayBtn);
        if (play && play->isRunning()) taps.push_back(toPage(play->convertToWorldSpaceAR(Point())));
    } else if (board) {
        Node* results = board->getChildByTag(GameOverLayer::kResultsTag);
        screen = results ? "results" : "board";
        if (auto* pause = findOf<GamePauseLayer>(board); pause && !results) {
            screen = "paused";
            if (BaseButton* resume = findButton(pause, 2))
                taps.push_back(toPage(resume->convertToWorldSpaceAR(Point())));
        } else if (results) {
            BaseButton* next = findButton(results, GameOverLayer::kNextBtn);
            if (next && next->isRunning() && next->isVisible())
                taps.push_back(toPage(next->convertToWorldSpaceAR(Point())));
        } else if (auto* guide = findOf<NewPlayerGuideLayer>(board)) {
            guideTap(guide, taps);
        } else if (!board->isGameOver()) {
            linkablePair(board, taps);
        }
    } else if (auto* map = findOf<GameFrontLayer>(scene)) {
        screen = "map";
        if (BaseButton* level1 = findButton(map, 1))
            taps.push_back(toPage(level1->convertToWorldSpaceAR(Point())));
    } else if (findOf<FirstLayer>(scene)) {
        screen = "title";
        taps.push_back(toPage(Point(320, 480)));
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
    if (scene) { // the game has started and loaded its save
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
