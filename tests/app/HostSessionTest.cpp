#include "app/HostSession.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/base/Log.h"
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the folder's
        // real name is known only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tw-host-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl + "/";
        tw::setLogToStderr(false);
        tw::setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        tw::setLogSink({});
        tw::setLogToStderr(true);
        std::error_code ec;
        // The error_code form does not throw when something cannot be removed.
        fs::remove_all(dir, ec);
    }

    // A small headless surface: the design area is the same 640 x 960 points.
    HostOptions headless(const std::string& dataName) const {
        // `dataName` picks the save folder; two runs given the same name share their saves.
        HostOptions o;
        o.headless = true;
        o.demo = true;
        o.width = 320;
        o.height = 480;
        o.sizeGiven = true;
        o.dataDir = dir + dataName;
        return o;
    }
    // What a recorded window session of a few taps on the demo looks like.
    std::string writeRecording(const std::string& name) const {
        InputRecorder rec(1700000777, {"--lang", "en"});
        std::string error;
        std::string path = dir + name;
        EXPECT_TRUE(rec.openFile(path, error)) << error;
        // The frame has to be set before the event is recorded, since record itself takes no
        // frame.
        auto at = [&rec](long frame, InputKind kind, float x, float y) {
            rec.setFrame(frame);
            rec.record(kind, 0, {x, y});
        };
        at(10, InputKind::Began, 100, 800);
        at(12, InputKind::Ended, 100, 800);
        at(30, InputKind::Began, 500, 200);
        at(31, InputKind::Moved, 520, 220);
        at(33, InputKind::Ended, 540, 240);
        // Began and ended share frame 50, so their order in the file matters, and the fractions
        // must survive the text form.
        at(50, InputKind::Began, 320.5f, 480.25f);
        at(50, InputKind::Ended, 320.5f, 480.25f);
        // The recording ends 20 frames after its last event, so a replay has to take its length
        // from here and not from the events.
        rec.close(70);
        return path;
    }
    // A missing file reads as an empty string.
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool exists(const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static InputScript readScript(const std::string& path) {
        InputScript s;
        std::string error;
        EXPECT_TRUE(InputScript::load(path, s, error)) << error;
        return s;
    }

    std::string dir;
    std::vector<std::string> log;
};

} // namespace

TEST_F(HostSessionTest, ARecordedRunReplaysToTheSameFramesEveryTime) {
    std::string recording = writeRecording("taps.txt");
    const std::vector<long> frames = {20, 45, 70};
    // Both runs start with an empty data folder of their own; with a shared one the second would
    // find what the first had saved.
    auto replay = [&](const std::string& tag) {
        HostOptions o = headless("data-" + tag);
        o.replay = recording;
        for (long f : frames) o.screenshotsAt.emplace_back(f, dir + tag + "-" + std::to_string(f) + ".png");
        o.screenshot = dir + tag + "-last.png";
        return runHostSession(o);
    };
    ASSERT_EQ(replay("a"), kHostOk);
    ASSERT_EQ(replay("b"), kHostOk);
    for (long f : frames) {
        std::string a = bytes(dir + "a-" + std::to_string(f) + ".png");
        // Two missing pictures would compare equal, so the first must hold something. The
        // comparison sits inside EXPECT_TRUE to keep a failure from printing whole pictures.
        ASSERT_FALSE(a.empty()) << "frame " << f;
        EXPECT_TRUE(a == bytes(dir + "b-" + std::to_string(f) + ".png")) << "frame " << f;
    }
    // The run lasts as long as the recorded one: its last frame is frame 70.
    EXPECT_TRUE(bytes(dir + "a-last.png") == bytes(dir + "a-70.png"));
    EXPECT_TRUE(bytes(dir + "a-last.png") == bytes(dir + "b-last.png"));

    // The taps did something: without them frame 45 looks different.
    HostOptions still = headless("data-c");
    // Clock and length are set by hand to those of the recording, because this run has no replay
    // to take them from.
    still.clock = 1700000777;
    still.clockGiven = true;
    still.frames = 70;
    still.screenshotsAt.emplace_back(45, dir + "c-45.png");
    ASSERT_EQ(runHostSession(still), kHostOk);
    EXPECT_FALSE(bytes(dir + "c-45.png") == bytes(dir + "a-45.png"));
}

TEST_F(HostSessionTest, RecordingAReplayWritesTheSameInputClockAndShapingFlags) {
    std::string recording = writeRecording("taps.txt");
    HostOptions o = headless("data");
    // Replaying and recording at once: the input that is played back is written out again under
    // another name.
    o.replay = recording;
    o.record = dir + "again.txt";
    ASSERT_EQ(runHostSession(o), kHostOk);
    InputScript first = readScript(recording);
    InputScript again = readScript(o.record);
    EXPECT_EQ(again.events, first.events);
    EXPECT_EQ(again.clock, 1700000777);
    EXPECT_EQ(again.endFrame, 70);
    // The language came from the replayed recording, so the new one keeps it.
    std::vector<std::string> lang = {"--lang", "en"};
    // Looks for the two items side by side, since the new recording holds other flags as well.
    EXPECT_NE(std::search(again.flags.begin(), again.flags.end(), lang.begin(), lang.end()),
              again.flags.end());

    // With --frames the replay stops N frames after its last event.
    HostOptions shorter = headless("data2");
    shorter.replay = recording;
    shorter.record = dir + "shorter.txt";
    // The last event is on frame 50, so the run ends at 50 + 5 = 55 instead of the recorded 70.
    shorter.frames = 5;
    ASSERT_EQ(runHostSession(shorter), kHostOk);
    EXPECT_EQ(readScript(shorter.record).endFrame, 55);
}

TEST_F(HostSessionTest, AHeadlessRecordingWithoutInputHoldsTheClockOfTheRun) {
    HostOptions o = headless("data");
    o.record = dir + "plain.txt";
    o.frames = 3;
    ASSERT_EQ(runHostSession(o), kHostOk);
    InputScript s = readScript(o.record);
    // No clock was given, so the recording must name the host's fixed start time; without it a
    // replay could not start at the same moment.
    EXPECT_EQ(s.clock, static_cast<int64_t>(tw::HeadlessHost::kDefaultStartTime));
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.endFrame, 3);

    o.clock = 1234567890;
    o.clockGiven = true;
    // Records to the same path again, so reading the new clock also shows that the old recording
    // was replaced.
    ASSERT_EQ(runHostSession(o), kHostOk);
    EXPECT_EQ(readScript(o.record).clock, 1234567890);
}

// The bot plays the game by touches: a level of the game is won and saved within the run, its
// touches are recorded like a player's, and the recording replays without it to the same save and
// the same last frame.
TEST_F(HostSessionTest, AnAutoplayedRunWinsALevelAndReplaysFromItsRecording) {
    HostOptions o = headless("bot");
    o.demo = false;
    o.autoplay = true;
    o.frames = 2400;
    o.record = dir + "bot.txt";
    o.screenshot = dir + "bot.png";
    ASSERT_EQ(runHostSession(o), kHostOk);
    EXPECT_TRUE(logged("autoplay: ")) << "the run ends with what the bot did";
    InputScript s = readScript(o.record);
    EXPECT_GT(s.events.size(), 20u);
    EXPECT_EQ(s.endFrame, 2400);
    ASSERT_TRUE(exists(dir + "bot/data.json")) << "a won level is saved";

    HostOptions again = headless("replayed");
    again.demo = false;
    again.replay = o.record;
    again.screenshot = dir + "replayed.png";
    ASSERT_EQ(runHostSession(again), kHostOk);
    EXPECT_TRUE(bytes(dir + "bot/data.json") == bytes(dir + "replayed/data.json"));
    EXPECT_TRUE(bytes(o.screenshot) == bytes(again.screenshot));
}

// A run of the game in one process starts from nothing an earlier one left (the progress it
// played, a save that failed): the same autoplayed run, twice, draws the same frames pixel for
// pixel (logo, map, a level and its end).
TEST_F(HostSessionTest, TheSameGameRunTwiceInOneProcessDrawsTheSameFrames) {
    const std::vector<long> frames = {30, 200, 400, 700, 1000, 1400, 1800, 2400};
    auto run = [&](const std::string& tag) {
        HostOptions o = headless("data-" + tag);
        o.demo = false;
        o.autoplay = true;
        o.frames = frames.back();
        for (long f : frames) o.screenshotsAt.emplace_back(f, dir + tag + "-" + std::to_string(f) + ".png");
        return runHostSession(o);
    };
    ASSERT_EQ(run("a"), kHostOk);
    // Between the two, a run whose saves all fail (its save is a folder).
    HostOptions failing = headless("data-x");
    failing.demo = false;
    failing.autoplay = true;
    failing.frames = 400;
    fs::create_directories(failing.dataDir + "/data.json");
    ASSERT_EQ(runHostSession(failing), kHostOk);
    ASSERT_EQ(run("b"), kHostOk);
    for (long f : frames) {
        std::string a = bytes(dir + "a-" + std::to_string(f) + ".png");
        ASSERT_FALSE(a.empty()) << "frame " << f;
        EXPECT_TRUE(a == bytes(dir + "b-" + std::to_string(f) + ".png")) << "frame " << f;
    }
}

TEST_F(HostSessionTest, AFolderOrAnEndlessFileAsTheReplayIsABadCommandLine) {
    // A folder can be opened but not read as text, and /dev/zero never ends, so reading it to the
    // end would hang the test instead of failing it.
    for (const std::string& path : {dir, std::string("/dev/zero")}) {
        HostOptions o = headless("data");
        o.replay = path;
        EXPECT_EQ(runHostSession(o), kHostBadInput) << path;
    }
}

TEST_F(HostSessionTest, AMalformedReplayLineStopsTheRunBeforeItsFirstFrame) {
    // The first two lines are valid and the third has a word for a number. The script is read as a
    // whole before anything starts, so the good lines must not be played either.
    std::ofstream(dir + "bad.txt") << "clock 1700000000\n"
                                      "5 began 0 100 800\n"
                                      "6 ended 0 100 eight-hundred\n"
                                      "9 back\n";
    HostOptions o = headless("data");
    o.replay = dir + "bad.txt";
    o.record = dir + "out.txt";
    o.logFile = dir + "run.log";
    o.screenshot = dir + "last.png";
    o.screenshotsAt.emplace_back(1, dir + "first.png");
    EXPECT_EQ(runHostSession(o), kHostBadInput);
    EXPECT_TRUE(logged("line 3:")) << (log.empty() ? "" : log.back());
    // The message is in the log file too, so that file is opened before the replay is read.
    EXPECT_NE(bytes(o.logFile).find("line 3:"), std::string::npos);
    EXPECT_FALSE(exists(o.screenshot));
    EXPECT_FALSE(exists(dir + "first.png"));
    EXPECT_FALSE(exists(o.record));
    EXPECT_FALSE(exists(o.dataDir)); // nothing started, nothing was written

    // A missing file is refused the same way.
    o.replay = dir + "missing.txt";
    // The options are otherwise unchanged, so the missing file alone decides the result.
    EXPECT_EQ(runHostSession(o), kHostBadInput);
    EXPECT_FALSE(exists(o.screenshot));
}

// "end 999999999" in a 50-byte replay ran 10^9 frames: a replay over five hours of frames needs
// --long-replay.
TEST_F(HostSessionTest, AReplayOfDaysOfFramesNeedsItsFlag) {
    std::ofstream(dir + "long.txt") << "clock 1700000000\nend 999999999\n";
    HostOptions o = headless("data");
    o.replay = dir + "long.txt";
    EXPECT_EQ(runHostSession(o), kHostBadInput);
    EXPECT_TRUE(logged("give --long-replay to run it")) << (log.empty() ? "" : log.back());
    EXPECT_FALSE(exists(o.dataDir));
}

TEST_F(HostSessionTest, TheLogFileHoldsThisRunOnly) {
    std::string logFile = dir + "run.log";
    // Old content that the session has to replace rather than append to.
    std::ofstream(logFile) << "an older run\n";
    HostOptions o = headless("data");
    o.logFile = logFile;
    o.frames = 2;
    o.screenshotsAt.emplace_back(9, dir + "never.png");
    // The picture can be missed only once the run is over, so both frames run and the failure
    // comes at the end.
    EXPECT_EQ(runHostSession(o), kHostFailed); // frame 9 of a 2-frame run never comes
    std::string text = bytes(logFile);
    EXPECT_EQ(text.find("an older run"), std::string::npos);
    EXPECT_NE(text.find("frame 9 never ran"), std::string::npos) << text;
    EXPECT_FALSE(exists(dir + "never.png"));
}

// The terminal shows a player the lines they need (what the run wrote), and the diagnostics only with
// --verbose; the data folder's tarnwick.log holds the whole log of the last run, whatever the terminal
// showed.
TEST_F(HostSessionTest, TheTerminalShowsWhatTheRunWroteAndTheDataFolderKeepsItsLog) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        HostOptions o = headless("data");
        o.verbose = verbose;
        o.frames = 2;
        o.screenshot = dir + "shot.png";
        o.record = dir + "taps.txt";
        tw::setLogToStderr(true);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runHostSession(o), kHostOk);
        std::string terminal = testing::internal::GetCapturedStderr();
        tw::setLogToStderr(false);
        std::string wrote = "screenshot: " + o.screenshot + "; recording: " + o.record + "\n";
        if (verbose)
            EXPECT_NE(terminal.find(wrote), std::string::npos) << terminal;
        else
            EXPECT_EQ(terminal, wrote);
        EXPECT_EQ(terminal.find("resources from") != std::string::npos, verbose) << terminal;
        std::string runLog = bytes(o.dataDir + "/tarnwick.log");
        EXPECT_NE(runLog.find(wrote), std::string::npos) << runLog;
        // Of this run only: one start, though the folder saw a run before.
        std::size_t first = runLog.find("resources from");
        ASSERT_NE(first, std::string::npos) << runLog;
        EXPECT_EQ(runLog.find("resources from", first + 1), std::string::npos) << runLog;
    }
}

TEST_F(HostSessionTest, WithoutFramesAHeadlessRunLastsUntilItsLastPicture) {
    HostOptions o = headless("data");
    o.screenshotsAt.emplace_back(4, dir + "four.png");
    o.record = dir + "r.txt";
    EXPECT_EQ(runHostSession(o), kHostOk);
    EXPECT_TRUE(exists(dir + "four.png"));
    // The picture on frame 4 sets the length, and the recording ends there too.
    EXPECT_EQ(readScript(o.record).endFrame, 4);
}

TEST_F(HostSessionTest, ARunThatCannotWorkSaysSoOnceAndRunsNoFrame) {
    std::ofstream(dir + "a-file") << "not a folder";
    fs::create_directories(dir + "empty-res");
    struct Case {
        const char* name;
        void (*shape)(HostOptions&, const std::string& dir);
        int rc;
        const char* line;
    };
    const Case cases[] = {
        {"no resource folder", [](HostOptions& o, const std::string& d) { o.resDir = d + "nowhere"; },
         kHostFailed, "does not exist"},
        {"resources without levels", [](HostOptions& o, const std::string& d) { o.resDir = d + "empty-res"; },
         kHostFailed, "holds no game.json"},
        {"data folder is a file", [](HostOptions& o, const std::string& d) { o.dataDir = d + "a-file"; },
         kHostFailed, "data folder cannot be created"},
        {"data folder under a file",
         [](HostOptions& o, const std::string& d) { o.dataDir = d + "a-file/saves"; }, kHostFailed,
         "data folder cannot be created"},
        {"a full disk",
         [](HostOptions& o, const std::string& d) {
             o.dataDir = d + "full";
             fs::create_directories(o.dataDir);
             fs::create_symlink("/dev/full", o.dataDir + "/.tarnwick-write-check"); // writes find no space
         },
         kHostFailed, "the disk of the data folder is full"},
        {"unknown level",
         [](HostOptions& o, const std::string&) {
             o.demo = false;
             o.level = 9999;
         },
         kHostBadInput, "--level 9999: no such level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        HostOptions o = headless("data");
        o.screenshot = dir + "shot.png";
        c.shape(o, dir);
        EXPECT_EQ(runHostSession(o), c.rc);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [&](const std::string& l) { return l.find(c.line) != std::string::npos; }),
                  1);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("9999") != std::string::npos; }),
                  c.rc == kHostBadInput ? 1 : 0);
        EXPECT_FALSE(exists(o.screenshot));
    }
}

// Two games on one data folder would each overwrite the other's progress: the second game or
// editor is refused while the first holds the folder's lock, and runs once it is gone.
TEST_F(HostSessionTest, ASecondGameOnTheSameDataFolderIsRefused) {
    fs::create_directories(dir + "data");
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "game");
        log.clear();
        tw::FolderLock first;
        ASSERT_EQ(first.lock(dir + "data"), tw::FolderLock::Result::Locked);
        HostOptions o = headless("data");
        o.demo = false;
        o.editor = editor;
        o.screenshot = dir + "shot.png";
        EXPECT_EQ(runHostSession(o), kHostFailed);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) {
                                    return l.find("another Tarnwick is running with this data folder: ") !=
                                           std::string::npos;
                                }),
                  1);
        EXPECT_FALSE(exists(o.screenshot));
        EXPECT_FALSE(exists(dir + "data/data.json"));
        first.unlock();
        EXPECT_EQ(runHostSession(o), kHostOk);
        EXPECT_TRUE(exists(o.screenshot));
        fs::remove(o.screenshot);
    }
}

// Without a display SDL would open an invisible window; the run refuses instead.
TEST_F(HostSessionTest, AWindowRunWithoutADisplayPointsToHeadless) {
    // SDL_VIDEODRIVER belongs here as well, because it could choose a driver that needs no
    // display.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);
    HostOptions o = headless("data");
    o.headless = false;
    o.frames = 1;
    o.screenshot = dir + "shot.png";
    // The checks from here on are EXPECT and not ASSERT, so a failure still reaches the loop that
    // restores the environment.
    EXPECT_EQ(runHostSession(o), kHostFailed);
    EXPECT_TRUE(logged("no display to open a window on; run with --headless, or under xvfb-run"));
    EXPECT_FALSE(exists(o.screenshot));
    // Later tests in this process see the old values again; a variable that was not set before
    // stays unset.
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}
