#include "HostSession.h"

#include "AutoPlayer.h"
#include "BoardApp.h"
#include "DemoApp.h"
#include "DesktopHost.h"
#include "EditorApp.h"
#include "FrameShots.h"
#include "HeadlessLoop.h"
#include "InputPlayer.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "LevelFileOption.h"
#include "LevelReport.h"

#include "data/Data.h"
#include "data/GlobalData.h"
#include "editor/LevelCheck.h"
#include "editor/LevelFileWriter.h"
#include "editor/ToolsData.h"
#include "engine/backend/curl/CurlTransport.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/mixer/MixerAudioBackend.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindowHost.h"
#include "engine/backend/ttf/TtfTextRasterizer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/Backends.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/ServiceAddresses.h"
#include "shell/AppDelegate.h"
#include "shell/Screens.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    return ec ? dir : p.lexically_normal().string();
}

bool isDir(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

// The platform's per-user data folder.
std::string defaultDataDir() {
    if (std::string dir = tw::sdlplatform::userDataFolder("Tarnwick", "tarnwick"); !dir.empty()) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarnwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarnwick";
    return "tarnwick-data";
}

// Where a run looks for its resources when --res is not given, in order: an installed program's
// own (share/tarnwick/res beside its bin folder), a res folder beside the executable, and the
// folder of the build that made it.
std::vector<std::string> resCandidates() {
    std::vector<std::string> out;
    if (std::string base = tw::sdlplatform::programFolder(); !base.empty()) {
        out.push_back(absoluteDir(base + "../share/tarnwick/res"));
        out.push_back(absoluteDir(base + "res"));
    }
    out.push_back(TW_APP_RES_DIR);
    return out;
}

bool holdsGame(const std::string& res) {
    std::error_code ec;
    return isDir(res) && fs::is_regular_file(fs::path(res) / "game.json", ec);
}

// The first candidate that holds the game, or empty.
std::string defaultResDir() {
    for (const std::string& dir : resCandidates())
        if (holdsGame(dir)) return dir;
    return {};
}

// Why the resource folder cannot run the game, or empty when it can.
std::string resourceProblem(const std::string& res, bool given) {
    if (!given) {
        if (!res.empty()) return {};
        std::string looked;
        for (const std::string& dir : resCandidates()) looked += (looked.empty() ? "" : ", ") + dir;
        return "no resource folder with the game's game.json (looked in " + looked +
               "): build the game with `cmake --build build` (or pass --res DIR)";
    }
    const char* how = "pass --res a folder made by the build (build/res)";
    if (!isDir(res)) return "the resource folder " + res + " does not exist: " + how;
    if (!holdsGame(res)) return "the resource folder " + res + " holds no game.json: " + how;
    return {};
}

// Why the data folder cannot keep the save file, or empty when it can: it is made if missing, and a
// probe file is written and removed, so a save never fails later without a word.
std::string dataDirProblem(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return "the data folder cannot be created";
    fs::path probe = fs::path(dir) / ".tarnwick-write-check";
    // The probe is flushed to the disk, so a full disk is found here and called what it is.
    errno = 0;
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, ".", 1) == 1 && ::fsync(fd) == 0;
    const int error = ok ? 0 : errno;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    fs::remove(probe, ec);
    if (ok) return {};
    if (error == ENOSPC || error == EDQUOT) return "the disk of the data folder is full";
    return "the data folder cannot be written";
}

// What the run does, after the replay file's recorded flags and clock were applied.
struct Plan {
    HostOptions opt;
    std::optional<InputScript> script;
    bool frameClock = false; // the clock follows the frames instead of the system clock
    int64_t clockStart = 0;  // whole seconds; the random seed
    std::vector<std::string> recordFlags;
};

// Time of frame k of a clock that started at `start`: whole seconds land exactly every N frames
// of a 1/N s interval (as in the headless host).
double frameTime(int64_t start, long k, double interval) {
    double perSecond = interval > 0 ? 1.0 / interval : 60.0;
    double rounded = std::round(perSecond);
    double elapsed = std::fabs(perSecond - rounded) < 1e-9 ? static_cast<double>(k) / rounded
                                                           : static_cast<double>(k) * interval;
    return static_cast<double>(start) + elapsed;
}

int launchDemo(std::unique_ptr<tw::Application>& app) {
    app = tw_demo_create_application();
    if (!app->applicationDidFinishLaunching()) {
        tw::tellLine("tarnwick: the application did not start");
        return kHostFailed;
    }
    return kHostOk;
}

// Server addresses are settings of the host, never built into the game: the game gets them here.
ServiceAddresses services(const HostOptions& opt) {
    return ServiceAddresses{opt.timeServer, opt.devServer};
}

// Picks and launches the application: the board of one level, the demo, or the game.
int launchApplication(const Plan& plan, std::unique_ptr<tw::Application>& app) {
    tw::random::seed(static_cast<long>(plan.clockStart)); // as the game seeds it at start
    // A phone's notch and home bar, tried on the desktop: the game keeps its bars clear of them.
    tw::Director::instance()->setSafeAreaInsets(static_cast<float>(plan.opt.safeTop), 0.f,
                                                static_cast<float>(plan.opt.safeBottom), 0.f);
    if (plan.opt.editor) {
        app = std::make_unique<EditorApp>();
        if (app->applicationDidFinishLaunching()) {
            tw::tellLine("tarnwick: level editor on %s", ToolsData::instance()->levelFilePath().c_str());
            return kHostOk;
        }
        tw::tellLine("tarnwick: the level editor did not start");
        return kHostFailed;
    }
    if (plan.opt.level > 0) {
        auto board = std::make_unique<BoardApp>(plan.opt.level, services(plan.opt));
        BoardApp* b = board.get();
        app = std::move(board);
        if (app->applicationDidFinishLaunching()) return kHostOk;
        switch (b->outcome()) {
        case BoardApp::Outcome::NoSuchLevel:
            tw::tellLine("tarnwick: --level %d: no such level (the game has levels 1 to %d)", plan.opt.level,
                         b->levelCount());
            return kHostBadInput;
        case BoardApp::Outcome::NoLevelData:
            tw::tellLine("tarnwick: --level %d: the level data holds no levels", plan.opt.level);
            return kHostFailed;
        case BoardApp::Outcome::NoBoard:
            tw::tellLine("tarnwick: --level %d: the board of the level could not be made", plan.opt.level);
            return kHostFailed;
        default:
            tw::tellLine("tarnwick: the application did not start");
            return kHostFailed;
        }
    }
    if (plan.opt.demo) return launchDemo(app);
    app = std::make_unique<AppDelegate>(services(plan.opt));
    if (!app->applicationDidFinishLaunching()) {
        tw::tellLine("tarnwick: the application did not start");
        return kHostFailed;
    }
    return kHostOk;
}

InputKind kindOf(tw::WindowInput::Kind k) {
    switch (k) {
    case tw::WindowInput::Kind::TouchBegan:
        return InputKind::Began;
    case tw::WindowInput::Kind::TouchMoved:
        return InputKind::Moved;
    case tw::WindowInput::Kind::TouchEnded:
        return InputKind::Ended;
    case tw::WindowInput::Kind::TouchCancelled:
        return InputKind::Cancelled;
    case tw::WindowInput::Kind::BackKey:
        return InputKind::Back;
    case tw::WindowInput::Kind::Background:
        return InputKind::Background;
    case tw::WindowInput::Kind::Foreground:
        return InputKind::Foreground;
    case tw::WindowInput::Kind::Key:
        return InputKind::Key;
    case tw::WindowInput::Kind::Wheel:
        return InputKind::Wheel;
    }
    return InputKind::Back;
}

// Frames of a headless run: --frames (default 1); with a replay, N frames after the last event,
// or the recorded run's length when no --frames is given; at least up to the last --screenshot-at
// frame when no --frames is given.
long headlessFrames(const Plan& plan, const FrameShots& shots) {
    const HostOptions& opt = plan.opt;
    long frames = opt.frames > 0 ? opt.frames : 1;
    if (plan.script) {
        long last = plan.script->lastEventFrame();
        if (opt.frames > 0)
            frames = last + opt.frames;
        else
            frames = plan.script->endFrame > 0 ? std::max(plan.script->endFrame, last) : last + 1;
    }
    if (opt.frames <= 0) frames = std::max(frames, shots.lastFrame());
    if (opt.autoplay && opt.frames <= 0) frames = LONG_MAX; // until interrupted
    return frames;
}

// One line for the player of what the run wrote: "screenshot: shot.png", "screenshots: a.png, b.png",
// "recording: taps.txt", joined by "; ". Nothing when it wrote none of them.
void tellWritten(const std::vector<std::string>& shots, const InputRecorder* rec,
                 const std::string& recordPath) {
    std::string line;
    if (!shots.empty()) {
        line = shots.size() == 1 ? "screenshot: " : "screenshots: ";
        for (std::size_t i = 0; i < shots.size(); ++i) line += (i ? ", " : "") + shots[i];
    }
    if (rec) line += (line.empty() ? "recording: " : "; recording: ") + recordPath;
    if (!line.empty()) tw::tellLine("%s", line.c_str());
}

// --screenshot: the last frame as a PNG (nothing without the flag); false, and told, when it cannot
// be written.
template <class Host>
bool saveLastFrame(Host& host, const std::string& path, std::vector<std::string>& written) {
    if (path.empty()) return true;
    if (!host.saveScreenshot(path)) {
        tw::tellLine("tarnwick: cannot save the last frame as %s", path.c_str());
        return false;
    }
    written.push_back(path);
    return true;
}

// The exit method's question as a native yes/no message box over the game's window; Return
// answers yes, Escape no. A box that cannot be shown counts as yes, as the back key did before.
bool askInWindow(const std::string& question) {
    bool yes = false;
    std::string error;
    if (!tw::sdlplatform::askYesNo("Tarnwick", question, yes, error)) {
        tw::logLine("host: cannot ask \"%s\" (%s): quitting", question.c_str(), error.c_str());
        return true;
    }
    return yes;
}

// The bot of an --autoplay run, seeded from the run's clock like the game; null without it.
std::unique_ptr<AutoPlayer> makeBot(const Plan& plan) {
    if (!plan.opt.autoplay) return nullptr;
    AutoPlayOptions o;
    o.mistakes = plan.opt.autoplayMistakes;
    o.losses = plan.opt.autoplayLosses;
    o.thinkSeconds = plan.opt.autoplayThink;
    o.seed = static_cast<uint64_t>(plan.clockStart);
    AutoPlayer::stopOnSignals();
    return std::make_unique<AutoPlayer>(o);
}

int runHeadless(const Plan& plan, InputRecorder* rec) {
    const HostOptions& opt = plan.opt;
    tw::HeadlessHost host(opt.width, opt.height);
    if (!host.ok()) return kHostFailed;
    std::vector<std::string> written;
    host.setTime(static_cast<double>(plan.clockStart)); // the host records the sound, never plays it
    std::unique_ptr<tw::Application> app;
    int rc = launchApplication(plan, app);
    long ran = 0;
    if (rc == kHostOk) {
        InputPlayer player(plan.script ? plan.script->events : std::vector<InputEvent>{});
        FrameShots shots(opt.screenshotsAt);
        long total = headlessFrames(plan, shots);
        HeadlessLoop loop(host, &player, rec, shots);
        std::unique_ptr<AutoPlayer> bot = makeBot(plan);
        loop.setAutoPlayer(bot.get());
        ran = loop.run(total);
        if (bot) tw::tellLine("%s", bot->summary().c_str());
        if (!loop.shotsOk()) rc = kHostFailed;
        written = loop.shots().written();
        if (!saveLastFrame(host, opt.screenshot, written)) rc = kHostFailed;
        if (!loop.reportUnreached()) rc = kHostFailed;
    }
    if (rec) rec->close(ran);
    tellWritten(written, rec, opt.record);
    tw::Director::instance()->reset();
    return rc;
}

int runWindow(const Plan& plan, InputRecorder* rec) {
    const HostOptions& opt = plan.opt;
    tw::SdlWindowHost host;
    tw::WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    if (!host.open(wo)) return kHostFailed;
    std::vector<std::string> written;
    tw::installMixerAudioBackend();
    tw::installSdlMessageBox();
    if (!opt.screenshot.empty() || !opt.screenshotsAt.empty()) host.setCaptureFrames(true);
    if (plan.frameClock) tw::clock::setManual(static_cast<double>(plan.clockStart));
    std::unique_ptr<tw::Application> app;
    int rc = launchApplication(plan, app);
    long ran = 0;
    if (rc == kHostOk) {
        tw::Director* director = tw::Director::instance();
        InputPlayer player(plan.script ? plan.script->events : std::vector<InputEvent>{});
        FrameShots shots(opt.screenshotsAt);
        auto echo = [rec](const InputEvent& e) {
            if (rec) rec->record(e);
        };
        std::unique_ptr<AutoPlayer> bot = makeBot(plan);
        if (rec)
            host.setInputObserver(
                [rec](const tw::WindowInput& in) { rec->record(kindOf(in.kind), in.id, in.design); });
        host.setFrameCallbacks(
            [&](long k) {
                if (plan.frameClock)
                    tw::clock::setManual(frameTime(plan.clockStart, k, director->getAnimationInterval()));
                player.deliverFrame(k, echo);
                if (bot) bot->deliverFrame(k, echo);
            },
            [&](long k) {
                ran = k;
                if (!shots.take(k, [&host](const std::string& path) { return host.saveScreenshot(path); }))
                    rc = kHostFailed;
                if (rec) rec->setFrame(k + 1);
            });
        // With a replay, --frames counts from its last event; without --frames the window stays open.
        long maxFrames = opt.frames;
        if (plan.script && opt.frames > 0) maxFrames = plan.script->lastEventFrame() + opt.frames;
        host.run(maxFrames);
        host.setFrameCallbacks({}, {});
        host.setInputObserver({});
        if (bot) tw::tellLine("%s", bot->summary().c_str());
        if (player.remaining() > 0)
            tw::tellLine("tarnwick: the run stopped after frame %ld with %zu replay events left", ran,
                         player.remaining());
        written = shots.written();
        if (!saveLastFrame(host, opt.screenshot, written)) rc = kHostFailed;
        if (!shots.reportMissed(ran)) rc = kHostFailed;
    }
    if (rec) rec->close(ran);
    tellWritten(written, rec, opt.record);
    tw::Director::instance()->reset();
    if (plan.frameClock) tw::clock::useSystem();
    app.reset(); // while its sound backend is still there
    tw::uninstallSdlMessageBox();
    tw::uninstallMixerAudioBackend();
    return rc;
}

// Loads the replay file and takes over its clock and the flags that shape the run, unless the
// command line gives them. False (reported) when the file cannot be read or a line is malformed.
bool planReplay(Plan& plan, const HostOptions& given) {
    InputScript script;
    std::string error;
    if (!InputScript::load(given.replay, script, error)) {
        tw::tellLine("tarnwick: replay %s: %s; nothing was run", given.replay.c_str(), error.c_str());
        return false;
    }
    // A 50-byte file could name frame 999999999: days of frames. Long runs are asked for by a flag.
    const long length = std::max(script.endFrame, script.lastEventFrame());
    if (length > kMaxReplayFrames && !given.longReplay) {
        tw::tellLine("tarnwick: replay %s runs %ld frames, more than %ld (5 hours at 60 a second); give "
                     "--long-replay to run it; nothing was run",
                     given.replay.c_str(), length, kMaxReplayFrames);
        return false;
    }
    HostOptions& opt = plan.opt;
    if (script.hasFlags) {
        HostOptions recorded;
        std::string flagError;
        if (parseHostFlags(script.flags, recorded, flagError)) {
            if (!opt.editor && recorded.editor) {
                opt.editor = true;
                plan.recordFlags.push_back("--editor");
            }
            if (opt.level == 0 && recorded.level > 0) {
                opt.level = recorded.level;
                plan.recordFlags.insert(plan.recordFlags.end(), {"--level", std::to_string(recorded.level)});
            }
            if (opt.lang.empty() && !recorded.lang.empty()) {
                opt.lang = recorded.lang;
                plan.recordFlags.insert(plan.recordFlags.end(), {"--lang", recorded.lang});
            }
            if (!opt.safeAreaGiven && recorded.safeAreaGiven) {
                opt.safeTop = recorded.safeTop;
                opt.safeBottom = recorded.safeBottom;
                opt.safeAreaGiven = true;
                plan.recordFlags.insert(plan.recordFlags.end(),
                                        {"--safe-area", std::to_string(recorded.safeTop) + "," +
                                                            std::to_string(recorded.safeBottom)});
            }
            if (!opt.sizeGiven && recorded.sizeGiven) {
                opt.width = recorded.width;
                opt.height = recorded.height;
                opt.sizeGiven = true;
                plan.recordFlags.insert(
                    plan.recordFlags.end(),
                    {"--size", std::to_string(recorded.width) + "x" + std::to_string(recorded.height)});
            }
        }
    }
    if (!opt.clockGiven && script.hasClock) {
        opt.clock = script.clock;
        opt.clockGiven = true;
    }
    plan.script = std::move(script);
    return true;
}

// Empties the file at `path` for the log of this run; false when it cannot be written.
bool startLogFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    return std::fclose(f) == 0;
}

// The log of one run. The terminal gets the lines a player needs, the diagnostics only with
// --verbose; every line goes to --log's file from the start and to the data folder's tarnwick.log
// once the folder is known to be writable, which then begins with the lines logged before.
class RunLog {
public:
    explicit RunLog(bool verbose) : diagnostics_(tw::setDiagnosticsToStderr(verbose)) {
        previousSink_ = tw::setLogSink({});
        tw::setLogSink([this](const std::string& line) {
            if (early_) early_->push_back(line);
            if (previousSink_) previousSink_(line);
        });
    }
    ~RunLog() {
        tw::setLogSink(std::move(previousSink_));
        tw::setDiagnosticsToStderr(diagnostics_);
        tw::setLogFile("");
    }
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // --log FILE, emptied first; false when it cannot be written.
    bool startFile(const std::string& path) {
        if (!startLogFile(path)) return false;
        files_.push_back(path);
        tw::setLogFiles(files_);
        return true;
    }
    // The data folder's tarnwick.log, emptied and given the lines so far.
    void startDataFolderLog(const std::string& dataDir) {
        std::string path = (fs::path(dataDir) / "tarnwick.log").string();
        bool same = std::any_of(files_.begin(), files_.end(),
                                [&](const std::string& f) { return absoluteDir(f) == path; });
        if (same) {
            dataFolderLog_ = path;
        } else if (std::FILE* f = std::fopen(path.c_str(), "w")) {
            for (const std::string& line : *early_) std::fprintf(f, "%s\n", line.c_str());
            if (std::fclose(f) == 0) {
                files_.push_back(path);
                dataFolderLog_ = path;
            }
        }
        early_.reset();
        tw::setLogFiles(files_);
    }
    const std::string& dataFolderLog() const { return dataFolderLog_; }

    bool started = false; // the run got past the checks of its files and flags

private:
    bool diagnostics_;
    std::function<void(const std::string&)> previousSink_;
    std::unique_ptr<std::vector<std::string>> early_ = std::make_unique<std::vector<std::string>>();
    std::vector<std::string> files_;
    std::string dataFolderLog_;
};

int runPlanned(const HostOptions& given, RunLog& runLog);

} // namespace

const char* hostVersion() {
    return TW_APP_VERSION;
}

int runHostSession(const HostOptions& given) {
    RunLog runLog(given.verbose);
    if (!given.logFile.empty() && !runLog.startFile(given.logFile)) {
        tw::tellLine("tarnwick: cannot write the log file %s; nothing was run", given.logFile.c_str());
        return kHostFailed;
    }
    int rc = runPlanned(given, runLog);
    // A run that stops before its first frame has said all in its one line; a later failure may
    // have more in the diagnostics the terminal did not show.
    if (rc == kHostFailed && runLog.started && !given.verbose && !runLog.dataFolderLog().empty())
        tw::tellLine("tarnwick: the log of this run is in %s", runLog.dataFolderLog().c_str());
    return rc;
}

namespace {

// The run itself, with its log begun.
int runPlanned(const HostOptions& given, RunLog& runLog) {
    Plan plan;
    plan.opt = given;
    plan.recordFlags = recordableFlags(given.args);
    if (!given.replay.empty() && !planReplay(plan, given)) return kHostBadInput;
    HostOptions& opt = plan.opt;
    std::string levelsError;
    if (!LevelFileOption::apply(opt, levelsError)) {
        tw::tellLine("tarnwick: %s; nothing was run", levelsError.c_str());
        return kHostBadInput;
    }
    struct EditorRunOff {
        ~EditorRunOff() {
            LevelFileOption::clear();
            LevelCheck::setChecker({});
            LevelCheck::setSynchronous(false);
            ToolsData::Clean();
            LevelFileWriter::setSynchronous(false);
        }
    } editorRunOff;
    plan.frameClock =
        opt.headless || opt.clockGiven || !opt.record.empty() || !opt.replay.empty() || opt.autoplay;
    // The editor's save dialog asks the level tools' solver; runs that repeat frame for frame wait
    // for its verdict instead of taking it on whichever frame it arrives.
    LevelCheck::setChecker({});
    if (opt.editor) leveltools::LevelReport::installInEditor();
    LevelCheck::setSynchronous(plan.frameClock);
    // The level file is written at once too, so a recorded run's file is the same at every frame.
    LevelFileWriter::setSynchronous(plan.frameClock);
    if (opt.clockGiven)
        plan.clockStart = opt.clock;
    else if (opt.headless)
        plan.clockStart = static_cast<int64_t>(tw::HeadlessHost::kDefaultStartTime);
    else
        plan.clockStart = tw::clock::seconds(); // the system clock's current second

    tw::FileUtils& files = tw::FileUtils::instance();
    std::string res = opt.resDir.empty() ? defaultResDir() : absoluteDir(opt.resDir);
    if (std::string problem = resourceProblem(res, !opt.resDir.empty()); !problem.empty()) {
        tw::tellLine("tarnwick: %s; nothing was run", problem.c_str());
        return kHostFailed;
    }
    tw::logLine("tarnwick: resources from %s", res.c_str());
    files.setResourceRoot(res);
    std::string dataDir = absoluteDir(opt.dataDir.empty() ? defaultDataDir() : opt.dataDir);
    if (std::string problem = dataDirProblem(dataDir); !problem.empty()) {
        std::string fallback =
            opt.dataDir.empty() ? "" : " (the default is " + absoluteDir(defaultDataDir()) + ")";
        tw::tellLine("tarnwick: %s: %s; give --data-dir a writable folder%s; nothing was run",
                     problem.c_str(), dataDir.c_str(), fallback.c_str());
        return kHostFailed;
    }
    // One game or editor per data folder: a second one would overwrite the first one's progress.
    tw::FolderLock folderLock;
    if (tw::FolderLock::Result r = folderLock.lock(dataDir); r != tw::FolderLock::Result::Locked) {
        if (r == tw::FolderLock::Result::Busy)
            tw::tellLine("tarnwick: another Tarnwick is running with this data folder: %s; close it or give "
                         "--data-dir another folder; nothing was run",
                         dataDir.c_str());
        else
            tw::tellLine("tarnwick: the data folder cannot be locked: %s; give --data-dir a writable folder; "
                         "nothing was run",
                         dataDir.c_str());
        return kHostFailed;
    }
    runLog.startDataFolderLog(dataDir);
    files.setWritablePath(dataDir);
    std::unique_ptr<InputRecorder> recorder;
    if (!opt.record.empty()) {
        recorder = std::make_unique<InputRecorder>(plan.clockStart, plan.recordFlags);
        std::string error;
        if (!recorder->openFile(opt.record, error)) {
            tw::tellLine("tarnwick: record %s: %s; nothing was run", opt.record.c_str(), error.c_str());
            return kHostFailed;
        }
    }

    tw::SettingsStore::instance().reload();
    if (!opt.lang.empty()) tw::device::setLanguageCode(opt.lang);

    // Services: text and HTTP; sound once the run's host is up (recorded, never played, headless).
    tw::installTtfTextRasterizer();
    tw::installCurlTransport();

    int rc = kHostOk;
    runLog.started = true;
    {
        DesktopHost hostMethods(dataDir);
        if (!opt.headless) hostMethods.setQuitQuestion(askInWindow);
        rc = opt.headless ? runHeadless(plan, recorder.get()) : runWindow(plan, recorder.get());
    }
    recorder.reset();
    AppDelegate::endRun(); // after the run's last save, with the data folder still locked

    tw::uninstallCurlTransport();
    tw::uninstallTtfTextRasterizer();
    files.setDescrambler({});
    if (!opt.lang.empty()) tw::device::setLanguageCode("");
    return rc;
}

} // namespace
