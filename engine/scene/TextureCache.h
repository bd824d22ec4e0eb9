#pragma once
// Textures by file path, decoded once. The loader's normal mode is used, so packaged pictures
// are descrambled before decoding.
//
// Pictures a screen will need can be preloaded: a worker thread reads and decodes them, the main
// thread uploads a few each frame (uploadPreloaded, run by a director frame hook), and a preloaded
// texture stays in the cache until its first use even when nothing holds it, so a screen change
// that drops unused textures does not throw it away before the screen that needs it comes.
// Everything but the decoding runs on the main thread.

#include "engine/render/Texture2D.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tw {

class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();
    /// The most that the cached pictures may take together, decoded (4 bytes a pixel): a picture
    /// that would take the total past it is refused with a line, so no set of files can take all
    /// the memory.
    static constexpr std::size_t kMaxPictureBytes = std::size_t(512) << 20;
    /// What the cached and the decoded, not yet uploaded, pictures take now.
    std::size_t pictureBytes();
    /// Another budget than kMaxPictureBytes (tests).
    void setPictureBudget(std::size_t bytes) { pictureBudget_ = bytes; }
    /// The texture of a PNG or JPEG file; nullptr (and a log line) when missing or corrupt. A picture
    /// being preloaded is taken from the preload (waiting for its decode if need be).
    Texture2D* addImage(const std::string& path);
    /// Decodes a picture without caching it; false when missing or corrupt.
    bool loadImage(const std::string& path, Image& out);
    Texture2D* textureForKey(const std::string& path) const;
    /// Drops the textures that only the cache holds, except preloads not used yet.
    void removeUnusedTextures();
    /// Drops the texture of `path` when only the cache holds it and it is not a preload waiting
    /// for its use: a picture shown once in a while, let go when hidden.
    void removeUnusedTexture(const std::string& path);
    /// Drops every texture and every pending preload (waits for a decode under way).
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

    /// Queues the pictures of `paths` that are neither cached nor queued for decoding on the worker;
    /// those already cached are kept until their next use.
    void preload(const std::vector<std::string>& paths);
    /// Forgets the preloads of pictures not in `paths`: queued or decoded ones are dropped, uploaded
    /// ones no longer kept (removeUnusedTextures then drops them). A screen change calls it with the
    /// pictures of the screens still to come.
    void dropPreloadsExcept(const std::vector<std::string>& paths);
    /// Uploads decoded preloads until `budgetSeconds` have been spent (at least one when any is
    /// ready). Called once a frame.
    void uploadPreloaded(double budgetSeconds);
    /// Preloads queued, decoding or decoded but not uploaded yet.
    std::size_t pendingPreloads() const;
    /// Waits until the worker has decoded every queued preload (their uploads still wait for frames):
    /// what a test or a headless run waits on instead of a count of frames.
    void waitForDecodes();
    /// Preloaded textures not used yet (kept through removeUnusedTextures).
    std::size_t keptPreloads() const { return kept_.size(); }
    /// Runs `job` on the worker, before the pictures queued (or in the frame hook without threads):
    /// reading and parsing a document a screen will need. The job touches nothing of the main
    /// thread's until finishJobs has returned.
    void runOnWorker(std::function<void()> job);
    /// Runs here the jobs not started yet and waits for the one under way: after it every job given
    /// to runOnWorker is done.
    void finishJobs();
    /// Called on the main thread for every picture decoded there by addImage (not preloaded, or
    /// still queued when asked for): the path and the milliseconds it took. Empty to stop.
    void setDecodeObserver(std::function<void(const std::string& path, double ms)> observer) {
        observer_ = std::move(observer);
    }

private:
    TextureCache() = default;
    struct Decoded {
        bool ok = false;
        Image image;
    };
    void workerLoop();
    void startWorker();
    /// Without threads (a page without shared memory): decodes queued preloads here, until the budget.
    void decodeQueued(double budgetSeconds);
    /// Hands `img` to the backend (no copy of its pixels).
    Texture2D* upload(const std::string& path, Image img);

    std::unordered_map<std::string, Texture2D*> textures_;
    std::unordered_set<std::string> kept_; // preloaded, not used yet
    std::function<void(const std::string&, double)> observer_;
    int hook_ = 0;

    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::deque<std::function<void()>> jobs_;
    bool runningJob_ = false;
    std::string decoding_;      // the path the worker is decoding now (empty when idle)
    bool dropDecoding_ = false; // its preload was dropped meanwhile: discard the result
    std::unordered_map<std::string, Decoded> decoded_;
    std::vector<std::string> decodedOrder_;
    bool stop_ = false;
    std::thread worker_;
    std::size_t pictureBudget_ = kMaxPictureBytes;
};

} // namespace tw
