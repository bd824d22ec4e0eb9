#pragma once
// The host application's static methods for the desktop, registered with the host runtime under
// the game's host class and the ad plug-in's class. Analytics events are appended as JSON lines
// to analytics.jsonl in the data folder; advertisement, store and service calls are logged; the
// exit method asks kQuitQuestion (a window run shows it in a message box) and ends the run on yes;
// a rewarded video "plays" for kVideoFrames frames and then reports kVideoFinished.
//
// Lifetime: registers every method on construction and unregisters them on destruction; one at a
// time. Main thread only.

#include <functional>
#include <string>

class DesktopHost {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    /// "GetVideoADPlayStatus" while the video plays.
    static constexpr int kVideoPlaying = 0;
    /// "GetVideoADPlayStatus" once the video has played to its end.
    static constexpr int kVideoFinished = 1;
    /// "GetVideoADPlayStatus" when no video was asked for (non-zero, so a watcher stops waiting).
    static constexpr int kVideoNotStarted = -1;
    /// How long a video plays: 2 s of frames at 60 frames a second.
    static constexpr long kVideoFrames = 120;
    /// What the exit method asks before the run ends.
    static constexpr const char* kQuitQuestion = "Quit Tarnwick?";

    /// Asks `question` and returns true when the player says yes. The default (headless) logs the
    /// question and says yes, so replays stay exact.
    using QuitQuestion = std::function<bool(const std::string& question)>;
    /// Installs how the exit method asks (an empty function restores the default).
    void setQuitQuestion(QuitQuestion ask);

    /// Registers the methods; analytics go to `dataDir`/analytics.jsonl (the folder is made if missing).
    explicit DesktopHost(std::string dataDir);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// The file that analytics events are appended to.
    const std::string& analyticsPath() const { return analyticsPath_; }
    /// Sends each analytics line (no newline) to `sink` instead of the file; empty: the file again.
    void setAnalyticsSink(std::function<void(const std::string& line)> sink) {
        analyticsSink_ = std::move(sink);
    }
    /// The status "GetVideoADPlayStatus" returns now.
    int videoStatus() const;

    /// `text` as a quoted JSON string: quotes, backslashes and control characters escaped, bytes
    /// that are not UTF-8 replaced by U+FFFD so that the line stays valid JSON.
    static std::string jsonString(const std::string& text);
    /// One analytics line (no newline): {"time":T,"category":"..","event":"..","value":".."}.
    static std::string analyticsLine(double time, const std::string& category, const std::string& event,
                                     const std::string& value);

private:
    void registerAll();
    void appendAnalytics(const std::string& category, const std::string& event, const std::string& value);
    void playVideo();
    void exitGame();

    std::string dataDir_;
    std::string analyticsPath_;
    bool videoStarted_ = false;
    unsigned long long videoStartFrame_ = 0;
    bool analyticsFailed_ = false;
    QuitQuestion askQuit_;
    std::function<void(const std::string&)> analyticsSink_;
};
