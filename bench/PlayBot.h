#pragma once
// A player that goes through the real screens by touches only, on the headless host, and times
// every frame it runs: the logo, the title, the map, the level start dialog (with a purchase), the
// countdown, the new-player guide on level 1, the pairs of the whole level with every item used,
// the level-clear banner, the results panel and "next". A frame's time covers the touches
// delivered before it and the frame itself, as a window's event loop would.

#include "board/LinkSprite.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameLevelBar.h"
#include "menus/GameStartLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "play/ReadyGoLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/ClippingNode.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace playbot {

namespace fs = std::filesystem;

/// What was on screen during a frame.
enum class Phase { Logo, TitleFirst, Title, Map, StartDialog, Countdown, Guide, Play, Results, Count };

inline const char* phaseName(Phase p) {
    static const char* const names[] = {"logo",      "title_first", "title", "map",    "start_dialog",
                                        "countdown", "guide",       "play",  "results"};
    return names[static_cast<int>(p)];
}

struct FrameTime {
    Phase phase;
    double ms;           // wall time
    double cpuMs;        // the main thread's processor time (steadier on a busy machine)
    double decodeMs = 0; // pictures decoded on the main thread in this frame
};

/// A picture the main thread decoded itself (not preloaded), with the screen of its frame.
struct MainDecode {
    Phase phase;
    std::string path;
    double ms;
};

inline fs::path resourceDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path res = exe.parent_path().parent_path() / "res";
        if (fs::exists(res / "action1.plist")) return res;
    }
    return fs::current_path() / "res";
}

/// One process's worth of play: a fresh writable folder holding a save that makes `level` the
/// frontier (levels before it won with three stars), a headless host, the game started by its
/// application delegate.
class PlayBot {
public:
    explicit PlayBot(int level, int width = 640, int height = 960) : level_(level) {
        tw::setLogToStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "tw-bench-play-XXXXXX").string();
        if (mkdtemp(tmpl.data())) writable_ = tmpl + "/";
        const fs::path res = resourceDir();
        ok_ = !writable_.empty() && fs::exists(res / "action1.plist");
        tw::FileUtils& files = tw::FileUtils::instance();
        files.setResourceRoot(res.string());
        files.setWritablePath(writable_);
        tw::SettingsStore::instance().reload();
        tw::device::setLanguageCode("en");
        Data::installDescrambler();
        GlobalData::Clean();
        if (level_ > 1) writeSave();
        host_ = std::make_unique<tw::HeadlessHost>(width, height);
        ok_ = ok_ && host_->ok();
        tw::TextureCache::instance().setDecodeObserver([this](const std::string& path, double ms) {
            frameDecodes_.push_back({Phase::Logo, path, ms});
        });
    }
    ~PlayBot() {
        tw::TextureCache::instance().setDecodeObserver({});
        host_.reset();
        GlobalData::Clean();
        tw::SettingsStore::instance().reload();
        std::error_code ec;
        if (!writable_.empty()) fs::remove_all(writable_, ec);
    }
    bool ok() const { return ok_; }
    const std::vector<FrameTime>& frames() const { return frames_; }
    const std::vector<MainDecode>& mainDecodes() const { return decodes_; }
    const std::string& failure() const { return failure_; }

    /// Logo to the start dialog of the next level; false (with failure()) when a screen never came.
    bool run() {
        if (!ok_) return fail("no resources or no drawing surface");
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) return fail("launch");
        if (!stepUntil([&] { return findOf<FirstLayer>(scene()) != nullptr; }, 60 * 5)) return fail("title");
        step(20);
        tapAt(tw::Point(320, 480));
        if (!stepUntil([&] { return findOf<GameFrontLayer>(scene()) != nullptr; }, 120)) return fail("map");
        step(30);
        BaseButton* button = nullptr;
        if (!stepUntil(
                [&] {
                    button = findButton(findOf<GameFrontLayer>(scene()), level_);
                    return button != nullptr;
                },
                60))
            return fail("level button");
        tapAt(button->convertToWorldSpaceAR(tw::Point()));
        if (!stepUntil([&] { return findOf<GameStartLayer>(scene()) != nullptr; }, 60))
            return fail("start dialog");
        if (!playFromStartDialog(true)) return fail("board");
        return playTheBoard(true) && toTheNextStartDialog();
    }

    /// After run(): home from the next level's start dialog to the map, a scroll a page down and
    /// back, that level's button (the same level's after a loss), its start dialog and its board
    /// with a pause, as a player going on from the map after a level does; ends at the start dialog
    /// that the results lead to.
    bool againFromTheMap() {
        if (won_) ++level_;
        if (!tapButtonOf(findOf<GameStartLayer>(scene()), GameStartLayer::kHomeBtn)) return fail("home");
        if (!stepUntil([&] { return !board() && findOf<GameFrontLayer>(scene()); }, 90)) return fail("map");
        step(30);
        dragBy(-300.f);
        dragBy(300.f);
        step(30);
        BaseButton* button = findButton(findOf<GameFrontLayer>(scene()), level_);
        if (!button) return fail("level button on the map");
        tapAt(button->convertToWorldSpaceAR(tw::Point()));
        if (!stepUntil([&] { return findOf<GameStartLayer>(scene()) != nullptr; }, 60))
            return fail("start dialog");
        if (!playFromStartDialog(false)) return fail("board");
        if (!stepUntil([&] { return findOf<ReadyGoLayer>(scene()) == nullptr; }, 60 * 4))
            return fail("countdown");
        // A pause and back, then the level.
        GameUILayer* hud = findOf<GameUILayer>(board());
        if (!hud || !tapButtonOf(hud, GameUILayer::kPauseBtn)) return fail("pause");
        GamePauseLayer* pause = nullptr;
        if (!stepUntil([&] { return (pause = findOf<GamePauseLayer>(board())) != nullptr; }, 60))
            return fail("pause dialog");
        step(40);
        if (!tapButtonOf(pause, GamePauseLayer::kResumeBtn)) return fail("resume");
        step(30);
        return playTheBoard(true) && toTheNextStartDialog();
    }

private:
    // The level on the board, pair by pair (with every item once when `items` holds), to its results.
    bool playTheBoard(bool withItems) {
        if (!stepUntil([&] { return findOf<ReadyGoLayer>(scene()) == nullptr; }, 60 * 4))
            return fail("countdown");
        if (level_ == 1 && !playTheGuide(60 * 90)) return fail("guide");
        int pairs = 0, items = withItems ? 0 : 4;
        while (board() && !board()->isGameOver() && pairs < 200) {
            // Every item once, early in the level, by its HUD button.
            if (items < 4 && pairs >= 2 + 2 * items) useItem(GameUILayer::kBombBtn + items++);
            if (!tapALinkablePair()) step(30); // a reshuffle may be under way
            ++pairs;
        }
        if (!stepUntil([&] { return board() && board()->getChildByTag(GameOverLayer::kResultsTag); }, 240))
            return fail("results");
        return true;
    }

    // The results panel's "next", once the stars and awards are in; "restart" after a lost level
    // (a greedy player's pairs can leave a board where no pair can ever form).
    bool toTheNextStartDialog() {
        BaseButton* next = nullptr;
        if (!stepUntil(
                [&] {
                    Node* results = board() ? board()->getChildByTag(GameOverLayer::kResultsTag) : nullptr;
                    next = results ? findButton(results, GameOverLayer::kNextBtn) : nullptr;
                    if (!next && results) next = findButton(results, GameOverLayer::kRestartBtn);
                    return next && next->isRunning() && next->isVisible();
                },
                60 * 5))
            return fail("results panel");
        won_ = next->getID() == GameOverLayer::kNextBtn;
        step(60 * 3); // the stars fly in, the awards fade in
        tapAt(next->convertToWorldSpaceAR(tw::Point()));
        // The next level's start dialog, or the map after the last level.
        if (!stepUntil(
                [&] {
                    return findOf<GameStartLayer>(scene()) || (!board() && findOf<GameFrontLayer>(scene()));
                },
                90))
            return fail("next level's start dialog");
        step(60);
        return true;
    }

    bool tapButtonOf(tw::Node* root, int id) {
        BaseButton* b = root ? findButton(root, id) : nullptr;
        if (!b) return false;
        tapAt(b->convertToWorldSpaceAR(tw::Point()));
        return true;
    }
    // A finger dragged up (dy > 0) or down the screen's middle over twenty frames, then lifted.
    void dragBy(float dy) {
        const tw::Point from(320, 480);
        frame([&] { host_->touchBegan(from); });
        for (int i = 1; i <= 20; ++i)
            frame([&] { host_->touchMoved(tw::Point(from.x, from.y + dy * static_cast<float>(i) / 20.f)); });
        frame([&] { host_->touchEnded(tw::Point(from.x, from.y + dy)); });
        step(30);
    }

    using Node = tw::Node;

    bool fail(const std::string& what) {
        failure_ = "level " + std::to_string(level_) + ": " + what;
        return false;
    }

    // Levels 1 .. level-1 won with three stars, `level` open: the map opens on its page.
    void writeSave() const {
        Json::Value v = GlobalData::firstStartData();
        for (int n = 1; n < level_; ++n) {
            Json::Value& rec = v["level"][std::to_string(n)];
            rec["star"] = 3;
            rec["bestTime"] = 30;
            for (int a = 1; a <= 3; ++a) {
                rec["award" + std::to_string(a)]["type"] = 5;
                rec["award" + std::to_string(a)]["count"] = 10;
            }
        }
        v["level"][std::to_string(level_)]["star"] = 0;
        v["items"]["coin"] = 500;
        Data::writeJsonToFile(Data::styledText(v), GlobalData::kSaveFileName, true);
    }

    Phase phaseNow() {
        tw::Scene* s = scene();
        if (!s) return Phase::Logo;
        if (findOf<FirstLayer>(s)) return sawTitle_ ? Phase::Title : Phase::TitleFirst;
        if (findOf<GameStartLayer>(s)) return Phase::StartDialog;
        if (GameLayer* b = board()) {
            if (b->getChildByTag(GameOverLayer::kResultsTag)) return Phase::Results;
            if (findOf<ReadyGoLayer>(b)) return Phase::Countdown;
            if (findOf<NewPlayerGuideLayer>(b)) return Phase::Guide;
            return Phase::Play;
        }
        if (findOf<GameFrontLayer>(s)) return Phase::Map;
        return Phase::Logo;
    }

    // One frame: the touches given, then the frame, timed together.
    void frame(const std::function<void()>& input = {}) {
        host_->paceWhilePreloading();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMs();
        if (input) input();
        host_->step();
        const double c1 = threadCpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        // The phase is what the frame showed: looked up after it, outside the timing.
        Phase p = phaseNow();
        if (p == Phase::TitleFirst) sawTitle_ = true;
        double decodeMs = 0;
        for (MainDecode& d : frameDecodes_) {
            d.phase = p;
            decodeMs += d.ms;
            decodes_.push_back(d);
        }
        frameDecodes_.clear();
        frames_.push_back({p, std::chrono::duration<double, std::milli>(t1 - t0).count(), c1 - c0, decodeMs});
    }
    static double threadCpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) frame();
    }
    void tapAt(tw::Point p) {
        frame([&] { host_->touchBegan(p); });
        frame([&] { host_->touchEnded(p); });
    }
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    tw::Scene* scene() const { return tw::Director::instance()->getRunningScene(); }
    GameLayer* board() const {
        auto* s = dynamic_cast<GameScene*>(scene());
        if (!s) return nullptr;
        for (Node* n : s->getContentHolder()->getChildren())
            if (auto* b = dynamic_cast<GameLayer*>(n)) return b;
        return nullptr;
    }
    template <class T> static T* findOf(Node* root) { return tw::findNode<T>(root); }
    static BaseButton* findButton(Node* root, int id) {
        return tw::findNode<BaseButton>(root,
                                        [id](BaseButton* b) { return b->getID() == id && b->isVisible(); });
    }

    // Buys one item in the shop when asked, then presses play.
    bool playFromStartDialog(bool buy) {
        BaseButton* play = nullptr;
        stepUntil(
            [&] {
                GameStartLayer* d = findOf<GameStartLayer>(scene());
                play = d ? findButton(d, GameStartLayer::kPlayBtn) : nullptr;
                return play && play->isRunning();
            },
            60);
        if (!play) return false;
        step(30);
        if (buy) {
            if (BaseButton* bomb = findButton(findOf<GameStartLayer>(scene()), GameStartLayer::kBombBtn)) {
                tapAt(bomb->convertToWorldSpaceAR(tw::Point()));
                step(20);
            }
        }
        tapAt(play->convertToWorldSpaceAR(tw::Point()));
        return stepUntil([&] { return board() != nullptr && findOf<GameStartLayer>(scene()) == nullptr; },
                         60);
    }

    void useItem(int id) {
        GameLayer* b = board();
        GameUILayer* hud = b ? findOf<GameUILayer>(b) : nullptr;
        BaseButton* btn = hud ? hud->getButton(id) : nullptr;
        if (!btn) return;
        tapAt(btn->convertToWorldSpaceAR(tw::Point()));
        step(40); // the item's effect, the refresh's deal
    }

    // Taps the first pair of equal tiles that the board links, as a player would.
    bool tapALinkablePair() {
        GameLayer* b = board();
        CellPos first, second;
        if (!b || !b->firstLinkablePair(first, second)) return false;
        LinkSprite* tileA = b->tileAt(first);
        LinkSprite* tileB = b->tileAt(second);
        if (!tileA || !tileB) return false;
        tapAt(tileA->convertToWorldSpaceAR(tw::Point()));
        tapAt(tileB->convertToWorldSpaceAR(tw::Point()));
        step(36); // the removal animation
        return true;
    }

    // Follows the guide as a player would: its continue button, then the tile in the open hole.
    bool playTheGuide(int limit) {
        for (int i = 0; i < limit; ++i) {
            NewPlayerGuideLayer* g = board() ? findOf<NewPlayerGuideLayer>(board()) : nullptr;
            if (!g) return true;
            NewPlayerDialogBox* box = g->getDialogBox();
            const int open = g->isHole1Open()   ? NewPlayerGuideLayer::kHole1Tag
                             : g->isHole2Open() ? NewPlayerGuideLayer::kHole2Tag
                                                : 0;
            if (Node* hole = open ? g->getStencil()->getChildByTag(open) : nullptr) {
                tapAt(g->getClipper()->convertToWorldSpace(hole->getPosition()));
                step(38);
            } else if (box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0) {
                tapAt(box->getButton()->convertToWorldSpaceAR(tw::Point()));
            } else {
                step();
            }
        }
        return board() && !findOf<NewPlayerGuideLayer>(board());
    }

    int level_;
    bool ok_ = false;
    bool sawTitle_ = false;
    bool won_ = false; // the last level played was won
    std::string writable_;
    std::string failure_;
    std::unique_ptr<tw::HeadlessHost> host_;
    std::vector<FrameTime> frames_;
    std::vector<MainDecode> frameDecodes_, decodes_;
};

} // namespace playbot
