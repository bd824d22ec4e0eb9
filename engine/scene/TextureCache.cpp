/*
 * Turns image paths into textures and holds one reference to each. addImage loads on the spot,
 * while preload queues paths that a worker thread decodes and a frame hook uploads in short
 * slices; without a worker the hook decodes too. mutex_ guards what the worker shares: the queue,
 * jobs, decoded pictures and state flags. The textures and the kept set are outside the worker's
 * reach and belong to the calling thread. wake_ announces work to the worker, and done_ announces
 * a finished decode or job to those waiting.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Backends.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FrameHooks.h"

#include <algorithm>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Reads and decodes without logging, so that the worker thread never writes the log.
bool decodeQuietly(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(path, ReadMode::Normal, bytes) || bytes.empty()) return false;
    ImageCodec* codec = backends().images;
    return codec && codec->decode(bytes.data(), bytes.size(), out);
}

// Per frame, uploads of preloaded pictures stop once this much time is spent.
constexpr double kUploadBudgetSeconds = 0.002;

// A browser page built without threads decodes its preloads in the frame hook instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kDecodeOnWorker = false;
#else
constexpr bool kDecodeOnWorker = true;
#endif

} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    {
        // The lock ends before the join, because the worker needs it to see stop_. A decode or job
        // already under way is finished first.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool TextureCache::loadImage(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(path, ReadMode::Normal, bytes) || bytes.empty()) {
        logLine("---*** Error: image not found: %s ***---", path.c_str());
        return false;
    }
    ImageCodec* codec = backends().images;
    if (!codec || !codec->decode(bytes.data(), bytes.size(), out)) {
        logLine("---*** Error: image cannot be decoded: %s ***---", path.c_str());
        return false;
    }
    return true;
}

std::size_t TextureCache::pictureBytes() {
    // Textures count as 4 bytes per pixel, so 1024x512 is 2 MiB; decoded pictures awaiting upload
    // are added. Takes mutex_, which is not recursive, so neither this nor upload may be called
    // with it held.
    std::size_t total = 0;
    for (const auto& [path, tex] : textures_)
        total += static_cast<std::size_t>(tex->getPixelsWide()) *
                 static_cast<std::size_t>(tex->getPixelsHigh()) * 4;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [path, d] : decoded_) total += d.image.rgba.size();
    return total;
}

Texture2D* TextureCache::upload(const std::string& path, Image img) {
    // The caller must have taken its picture out of decoded_ first, or it would be counted twice.
    // A total exactly equal to the budget is still accepted.
    const std::size_t held = pictureBytes();
    if (held + img.rgba.size() > pictureBudget_) {
        logLine("---*** Error: picture %s (%dx%d, %zu MiB) refused: the pictures held (%zu MiB) would pass "
                "%zu MiB ***---",
                path.c_str(), img.width, img.height, img.rgba.size() >> 20, held >> 20, pictureBudget_ >> 20);
        return nullptr;
    }
    Texture2D* tex = Texture2D::createWithImage(std::move(img));
    if (!tex) {
        logLine("---*** Error: texture cannot be created: %s ***---", path.c_str());
        return nullptr;
    }
    tex->setName(path);
    // The cache's own reference: a count of 1 later means that nobody else uses the texture.
    tex->retain();
    textures_[path] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (auto* t = textureForKey(path)) {
        // Once the picture is asked for, the preload's hold ends and its users' references decide
        // how long it stays.
        kept_.erase(path);
        return t;
    }
    // Queued or decoding on the worker: take it from there (a queued one is decoded here at once).
    Decoded pre;
    bool fromWorker = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Taking the path off the queue keeps the worker from decoding it a second time.
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (*it == path) {
                queue_.erase(it);
                break;
            }
        // Waits only if the worker is on this very path; the wait gives up the lock so that the
        // worker can store its result.
        done_.wait(lock, [&] { return decoding_ != path; });
        auto it = decoded_.find(path);
        if (it != decoded_.end()) {
            pre = std::move(it->second);
            decoded_.erase(it);
            // Both containers must lose the path together, or uploadPreloaded would later take up
            // an entry that is gone.
            std::erase(decodedOrder_, path);
            fromWorker = true;
        }
    }
    Image img;
    if (fromWorker && pre.ok) {
        img = std::move(pre.image);
    } else {
        // Also reached when the worker's decode failed or was dropped; loadImage then tries again
        // and logs any failure. The observer gets the time for reading and decoding, without the
        // upload.
        const auto t0 = Clock::now();
        if (!loadImage(path, img)) return nullptr;
        if (observer_) observer_(path, msSince(t0));
    }
    return upload(path, std::move(img));
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Preloaded textures also have a count of 1 until a screen asks for them, so kept_
        // protects them here.
        if (it->second->getReferenceCount() == 1 && !kept_.count(it->first)) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeUnusedTexture(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end() || it->second->getReferenceCount() != 1 || kept_.count(path)) return;
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Emptied before the wait so that the worker finds no further picture; waiting out the
        // current one means no late result lands after the clearing.
        queue_.clear();
        done_.wait(lock, [&] { return decoding_.empty(); });
        decoded_.clear();
        decodedOrder_.clear();
    }
    if (hook_) {
        FrameHooks::instance().remove(hook_);
        hook_ = 0;
    }
    for (auto& [k, t] : textures_) t->release();
    textures_.clear();
    kept_.clear();
}

void TextureCache::preload(const std::vector<std::string>& paths) {
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& p : paths) {
            if (p.empty()) continue;
            if (textures_.count(p)) {
                kept_.insert(p); // ready: keep it for the screen that asked
                continue;
            }
            // Cancels a drop requested by dropPreloadsExcept while this picture was being decoded,
            // so that its result is stored after all.
            if (p == decoding_) dropDecoding_ = false; // wanted again
            if (decoded_.count(p) || p == decoding_) continue;
            if (std::find(queue_.begin(), queue_.end(), p) != queue_.end()) continue;
            queue_.push_back(p);
            queued = true;
        }
    }
    if (!queued) return;
    startWorker();
    wake_.notify_one();
    if (!hook_) hook_ = FrameHooks::instance().add([this] { uploadPreloaded(kUploadBudgetSeconds); });
}

void TextureCache::dropPreloadsExcept(const std::vector<std::string>& paths) {
    const std::unordered_set<std::string> wanted(paths.begin(), paths.end());
    // The textures stay cached but lose their protection, so the next removal of unused ones can
    // free them.
    std::erase_if(kept_, [&](const std::string& p) { return !wanted.count(p); });
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [&](const std::string& p) { return !wanted.count(p); });
    std::erase_if(decodedOrder_, [&](const std::string& p) { return !wanted.count(p); });
    std::erase_if(decoded_, [&](const auto& entry) { return !wanted.count(entry.first); });
    // A running decode cannot be interrupted; the flag makes the worker discard its result.
    if (!decoding_.empty() && !wanted.count(decoding_)) dropDecoding_ = true;
}

void TextureCache::startWorker() {
    // A joinable thread is already running, so repeated calls start only one.
    if (!kDecodeOnWorker || worker_.joinable()) return;
#if defined(__GLIBC__)
    // Picture buffers decoded on the worker are freed on the main thread; mapped straight from the
    // system they go back to it at once instead of staying in the worker's heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::runOnWorker(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    startWorker();
    wake_.notify_one();
    // Where there is no worker, this hook is what gets the job run, through decodeQueued and
    // finishJobs.
    if (!hook_) hook_ = FrameHooks::instance().add([this] { uploadPreloaded(kUploadBudgetSeconds); });
}

void TextureCache::finishJobs() {
    // Runs the jobs not yet started on the calling thread, then waits for the one the worker may
    // have. A job must not call this from the worker, as it would wait for itself.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!jobs_.empty()) {
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
    done_.wait(lock, [&] { return !runningJob_; });
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty() || !jobs_.empty(); });
        if (stop_) return;
        // Jobs go before pictures, and the queue is looked at only when no job is left.
        if (!jobs_.empty()) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the removal, so a waiter never sees the job as neither
            // waiting nor running.
            runningJob_ = true;
            lock.unlock();
            job();
            lock.lock();
            runningJob_ = false;
            done_.notify_all();
            continue;
        }
        // The path moves from the queue to decoding_ without releasing the lock, so addImage and
        // preload find it in one place or the other.
        decoding_ = std::move(queue_.front());
        queue_.pop_front();
        const std::string path = decoding_;
        lock.unlock();
        Decoded d;
        d.ok = decodeQuietly(path, d.image);
        lock.lock();
        // A failed decode is stored too, with ok false, so that uploadPreloaded can log it on its
        // own thread.
        if (!dropDecoding_) {
            decoded_[path] = std::move(d);
            decodedOrder_.push_back(path);
        }
        dropDecoding_ = false;
        decoding_.clear();
        done_.notify_all();
    }
}

void TextureCache::decodeQueued(double budgetSeconds) {
    finishJobs();
    const auto t0 = Clock::now();
    for (;;) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return;
            path = std::move(queue_.front());
            queue_.pop_front();
        }
        Decoded d;
        d.ok = decodeQuietly(path, d.image);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            decoded_[path] = std::move(d);
            decodedOrder_.push_back(path);
        }
        // Checked after each picture, so at least one gets done per call: with a budget of 2 ms
        // and pictures of 5 ms, one per frame.
        if (std::chrono::duration<double>(Clock::now() - t0).count() >= budgetSeconds) return;
    }
}

void TextureCache::uploadPreloaded(double budgetSeconds) {
    if (!kDecodeOnWorker) decodeQueued(budgetSeconds);
    // The clock starts afresh here, so decoding in the hook does not use up the time for uploads.
    const auto t0 = Clock::now();
    for (;;) {
        std::string path;
        Decoded d;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (decodedOrder_.empty()) return;
            path = decodedOrder_.front();
            decodedOrder_.erase(decodedOrder_.begin());
            // Moved out under the lock, and uploaded after it is released because upload locks
            // mutex_ itself.
            d = std::move(decoded_[path]);
            decoded_.erase(path);
        }
        if (!textures_.count(path)) {
            if (!d.ok) {
                logLine("---*** Error: image cannot be preloaded: %s ***---", path.c_str());
            } else if (upload(path, std::move(d.image))) {
                // Nobody but the cache holds the new texture yet; without this entry
                // removeUnusedTextures could free it before it is used.
                kept_.insert(path);
            }
        }
        if (std::chrono::duration<double>(Clock::now() - t0).count() >= budgetSeconds) return;
    }
}

void TextureCache::waitForDecodes() {
    if (!kDecodeOnWorker) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for decodes and jobs only; the pictures still need uploadPreloaded to become textures.
    done_.wait(lock, [&] {
        return stop_ || !worker_.joinable() ||
               (queue_.empty() && decoding_.empty() && jobs_.empty() && !runningJob_);
    });
}

std::size_t TextureCache::pendingPreloads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Two queued, one decoding and three awaiting upload give 6; a picture leaves the count when
    // its upload is taken up, even if that fails.
    return queue_.size() + decodedOrder_.size() + (decoding_.empty() ? 0 : 1);
}

} // namespace tw
