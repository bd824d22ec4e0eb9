#pragma once
// Upright copies drawn at one scale frame after frame (a full-screen background, a dialog, the
// tiles of a board on a screen larger than the design) kept scaled to the screen, so that drawing
// them again is a plain row copy or blend. A copy is scaled once it is seen in two frames (a scale
// animation, new each frame, never is), within a budget of bytes; entries not drawn for a while,
// or whose texture is gone, are dropped. Owned by the SoftRaster that draws them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tw {

class SoftScaleCache {
public:
    /// What a scaled copy shows: the texture, its texel rectangle, the size drawn, flips and filter,
    /// and the part of it on the target (a picture larger than the target keeps only what shows).
    struct Key {
        uint32_t tex;
        int sx, sy, sw, sh, dw, dh;
        int vx, vy, vw, vh;
        uint32_t flags;
        bool operator==(const Key& o) const = default;
    };

    void setBudget(std::size_t bytes);
    std::size_t budget() const { return budget_; }
    std::size_t bytes() const { return bytes_; }
    /// Counts frames: entries age by them.
    void nextFrame();
    /// The vw x vh words scaled for `key`, or null (drawn this time without). `scale` fills a new
    /// entry's words when the key was seen in an earlier frame and fits the budget.
    const uint32_t* find(const Key& key, const std::function<void(uint32_t*)>& scale);
    /// Drops the entries of a texture that is destroyed (its id may not come back, but its memory must go).
    void forgetTexture(uint32_t tex);
    void clear();

private:
    struct Hash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::vector<uint32_t> pixels;
        uint64_t lastFrame = 0;
    };
    bool makeRoom(std::size_t need);

    std::unordered_map<Key, Entry, Hash> entries_;
    std::unordered_map<Key, uint64_t, Hash> seen_; // keys drawn scaled but not kept, with their frame
    std::size_t budget_ = 16u << 20, bytes_ = 0;
    uint64_t frame_ = 1;
};

} // namespace tw
