#pragma once
// The pictures of chosen frames of a run (--screenshot-at N:FILE): which file each frame goes to,
// and which were asked for but never came because the run stopped first.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FrameShots {
public:
    FrameShots() = default;
    /// Pictures of (frame, file); the same frame may come more than once.
    explicit FrameShots(std::vector<std::pair<long, std::string>> shots) : shots_(std::move(shots)) {}

    /// Saves every picture of frame `k` with `save` (which returns false when it fails, and logs);
    /// false when one could not be written.
    bool take(long k, const std::function<bool(const std::string& path)>& save);
    /// Logs every picture of a frame after `lastRun`; false when there was one.
    bool reportMissed(long lastRun) const;
    /// The latest frame asked for; 0 without pictures.
    long lastFrame() const;
    bool empty() const { return shots_.empty(); }
    /// The files written so far, in the order they were written.
    const std::vector<std::string>& written() const { return written_; }

private:
    std::vector<std::pair<long, std::string>> shots_;
    std::vector<std::string> written_;
};
