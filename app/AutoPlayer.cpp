#include "AutoPlayer.h"

#include "InputPlayer.h"

#include "data/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "shell/PlayDriver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

using tw::Point;
using Button = PlayDriver::Button;
using Screen = PlayDriver::Screen;

namespace {

// Atomic because the signal handler writes it while the frame loop reads it. Nothing here clears
// it, so a stop request is final.
std::atomic<bool> g_stop{false};

// Little else is permitted inside a signal handler, so it sets the flag and leaves ending the
// director to deliverFrame.
extern "C" void onStopSignal(int) {
    g_stop.store(true);
}

} // namespace

AutoPlayer::AutoPlayer(AutoPlayOptions options) : opt_(options), rng_(options.seed) {}

void AutoPlayer::stopOnSignals() {
    g_stop.store(false); // a signal that ended an earlier run in this process does not end this one
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool AutoPlayer::stopRequested() {
    return g_stop.load();
}

// The draw lies from 0 up to 1, so a p of 0 never succeeds. Every call advances the generator:
// adding, removing or reordering one changes all later choices of a seeded run.
bool AutoPlayer::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p;
}

// Gives an index from 0 to n - 1. For n of 1 or less it returns 0 without a draw, so callers must
// rule out an empty list first.
int AutoPlayer::pick(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

// Events are appended, and deliverFrame looks only at the front, so taps must be queued in rising
// frame order. Taps at 100 and 103 give events at 100, 101, 103 and 104.
void AutoPlayer::tap(long frame, Point at) {
    InputEvent down;
    down.frame = frame;
    down.kind = InputKind::Began;
    down.at = at;
    InputEvent up = down;
    up.frame = frame + 1;
    up.kind = InputKind::Ended;
    queue_.push_back(down);
    queue_.push_back(up);
    ++stats_.taps;
}

int AutoPlayer::deliverFrame(long frame, const std::function<void(const InputEvent&)>& before) {
    tw::Director* director = tw::Director::instance();
    if (stopRequested()) {
        director->end();
        return 0;
    }
    if (queue_.empty() && frame >= nextDecision_) nextDecision_ = frame + decide(frame);
    int n = 0;
    while (!queue_.empty() && queue_.front().frame <= frame) {
        InputEvent e = queue_.front();
        queue_.pop_front();
        e.frame = frame;
        if (before) before(e);
        InputPlayer::deliver(e);
        ++n;
        if (director->isEnding()) break;
    }
    return n;
}

long AutoPlayer::decide(long frame) {
    const PlayDriver d;
    if (!d.running()) return 30;
    const Screen shows = d.screen();
    const std::optional<BoardView> board = d.board();
    const std::string screen = shows == Screen::Start   ? "start"
                               : shows == Screen::Board ? (board->over() ? "board-over" : "board")
                               : shows == Screen::Title ? "title"
                               : shows == Screen::Map   ? "map"
                                                        : "none";
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        screenSince_ = frame;
    } else if (frame - screenSince_ > 60 * 400) {
        // Nothing has moved for long: a player would tap somewhere.
        ++stats_.stuck;
        std::fprintf(stderr, "autoplay: no progress on the %s screen since frame %ld\n", screen.c_str(),
                     screenSince_);
        screenSince_ = frame;
        tap(frame, Point(320, 480));
        return 30;
    }

    switch (shows) {
    case Screen::Start: {
        // The start dialog: from the map, after "next", or over a paused board on "restart". The
        // board after it is a fresh one, even where it takes the old one's address.
        board_ = nullptr;
        const std::optional<Point> play = d.pressable(Button::StartPlay);
        if (!play || frame - screenSince_ < 40) return 10;
        if (chance(0.3)) {
            // Buys one of the four items (refused by the dialog without the coins).
            static const Button kItems[] = {Button::StartBomb, Button::StartFind, Button::StartRefresh,
                                            Button::StartTime};
            if (const std::optional<Point> item = d.pressable(kItems[pick(4)])) {
                tap(frame, *item);
                ++stats_.itemsBought;
                return 30;
            }
        }
        const std::optional<Point> home = d.pressable(Button::StartHome);
        tap(frame, chance(0.05) && home ? *home : *play);
        return 60;
    }
    case Screen::Board: {
        // A board whose counted results are gone is a fresh level too.
        const bool fresh = board->board() != board_ || (resultCounted_ && !board->results());
        if (fresh) {
            board_ = board->board();
            boardSince_ = frame;
            resultCounted_ = false;
            loseThisLevel_ = GlobalData::instance()->getLv() != 1 && chance(opt_.losses);
            ++stats_.levelsStarted;
        }
        return onBoard(frame, d);
    }
    case Screen::Title: {
        const std::optional<Point> go = d.pressable(Button::TitleStart);
        if (!go || frame - screenSince_ < 30) return 10;
        tap(frame, *go);
        return 60;
    }
    case Screen::Map: {
        if (frame - screenSince_ < 40) return 10;
        // The open levels on the page in view; mostly the furthest one, as a player goes on.
        const std::vector<std::pair<int, Point>> open = d.openLevels();
        if (open.empty()) return 30;
        const auto* best = &open.front();
        for (const auto& level : open)
            if (level.first > best->first) best = &level;
        tap(frame, chance(0.8) ? best->second
                               : open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))].second);
        return 60;
    }
    case Screen::None:
        break;
    }
    return 30;
}

long AutoPlayer::onBoard(long frame, const PlayDriver& d) {
    const BoardView board = *d.board();
    // Results: wait for the stars to land and the buttons to come alive.
    if (board.results()) {
        if (!resultCounted_) {
            resultCounted_ = true;
            (board.stars() >= 1 ? stats_.levelsWon : stats_.levelsLost)++;
            // One line a level, for comparing a paced bot's solve times with the level tools' model.
            tw::logLine("autoplay: level %d: %d star(s), %d of %d s left", GlobalData::instance()->getLv(),
                        board.stars(), board.clock().secondsLeft(), board.clock().levelTime());
            boardSince_ = frame;
            panelLogged_ = false;
        }
        // The moments a kill test aims between: the last pair and the results panel of a won level.
        if (!panelLogged_ && d.panel() && board.stars() >= 1) {
            panelLogged_ = true;
            tw::logLine("autoplay: frame %ld: the results panel of level %d", frame,
                        GlobalData::instance()->getLv());
        }
        const std::optional<Point> next = d.pressable(Button::ResultsNext);
        const std::optional<Point> again = d.pressable(Button::ResultsRestart);
        const std::optional<Point> home = d.pressable(Button::ResultsHome);
        if (frame - boardSince_ < 240 || !again) return 10;
        Point choice = *again;
        if (next && board.stars() >= 1)
            choice = chance(0.85) ? *next : (chance(0.5) && home ? *home : *again);
        else if (home && chance(0.3))
            choice = *home;
        tap(frame, choice);
        return 60;
    }
    if (board.over()) return 10;

    // Level 1's guide: follow it, pressing its button and tapping the tile in its open hole.
    if (d.guide()) {
        const std::optional<PlayDriver::GuideTap> t = d.guideTap();
        if (!t) return 1;
        tap(frame, t->at);
        return t->hole ? 40 : 4;
    }

    if (d.paused()) {
        const std::optional<Point> resume = d.pressable(Button::PauseResume);
        if (!resume) return 10;
        std::optional<Point> choice = resume;
        if (chance(0.08))
            choice = d.pressable(Button::PauseRestart);
        else if (chance(0.04))
            choice = d.pressable(Button::PauseHome);
        tap(frame, choice ? *choice : *resume);
        return 40;
    }

    // The countdown runs first.
    if (frame - boardSince_ < 200) return 10;
    const bool hud = d.where(Button::HudPause).has_value();
    if (hud && chance(0.01)) {
        if (const std::optional<Point> p = d.pressable(Button::HudPause)) {
            tap(frame, *p);
            ++stats_.pauses;
            return 40;
        }
    }
    if (loseThisLevel_) return 60; // waiting out the clock
    if (hud && chance(0.03)) {
        static const Button kItems[] = {Button::HudBomb, Button::HudFind, Button::HudRefresh,
                                        Button::HudTime};
        if (const std::optional<Point> item = d.pressable(kItems[pick(4)])) {
            tap(frame, *item);
            ++stats_.itemsUsed;
            return 60;
        }
    }
    return playPair(frame, board, chance(opt_.mistakes));
}

long AutoPlayer::playPair(long frame, const BoardView& board, bool mistake) {
    const std::vector<CellPos> tiles = board.playable();
    if (tiles.size() < 2) return 30;
    // On a shifting board a player waits for the tiles to settle before aiming at them.
    if (board.level().shift() != 0 && board.settling()) return 4;
    auto at = [&](CellPos c) { return *board.tileAt(c); };
    std::vector<std::pair<CellPos, CellPos>> good, bad;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            (board.links(tiles[i], tiles[j]) ? good : bad).emplace_back(tiles[i], tiles[j]);
    if (mistake && !bad.empty()) {
        auto [a, b] = bad[static_cast<std::size_t>(pick(static_cast<int>(bad.size())))];
        tap(frame, at(a));
        tap(frame + 3, at(b));
        ++stats_.mistakes;
        return 30;
    }
    if (good.empty()) return 30; // a reshuffle is under way
    // Two fruit tiles left in play, covered or not: this pair clears the board.
    const int fruits = board.fruitsInPlay();
    auto logLast = [&](long tapFrame) {
        if (fruits == 2)
            tw::logLine("autoplay: frame %ld: the last pair of level %d", tapFrame,
                        GlobalData::instance()->getLv());
    };
    // A tile left selected by a refused pair: finish with its partner when there is one.
    if (const std::optional<CellPos> sel = board.level().selection()) {
        for (auto& [a, b] : good) {
            const std::optional<CellPos> partner = a == *sel   ? std::optional<CellPos>(b)
                                                   : b == *sel ? std::optional<CellPos>(a)
                                                               : std::nullopt;
            if (partner) {
                tap(frame, at(*partner));
                logLast(frame);
                ++stats_.pairs;
                return thinkFrames();
            }
        }
    }
    auto [a, b] = good[static_cast<std::size_t>(pick(static_cast<int>(good.size())))];
    tap(frame, at(a));
    tap(frame + 3, at(b));
    logLast(frame + 3);
    ++stats_.pairs;
    return thinkFrames();
}

long AutoPlayer::thinkFrames() const {
    return std::max(4L, std::lround(opt_.thinkSeconds * 60.0));
}

std::string AutoPlayer::summary() const {
    // snprintf cuts a longer text to fit and still terminates it.
    char line[320];
    std::snprintf(
        line, sizeof line,
        "autoplay: %ld levels started, %ld won, %ld lost; %ld pairs, %ld mistakes, %ld items bought, "
        "%ld used, %ld pauses, %ld taps, %ld times stuck",
        stats_.levelsStarted, stats_.levelsWon, stats_.levelsLost, stats_.pairs, stats_.mistakes,
        stats_.itemsBought, stats_.itemsUsed, stats_.pauses, stats_.taps, stats_.stuck);
    return line;
}
