#include "engine/render/SoftScaleCache.h"

#include <algorithm>

namespace tw {
namespace {

// An entry not drawn for this many frames (two seconds at 60 a second) gives its memory back.
constexpr uint64_t kIdleFrames = 120;

} // namespace

std::size_t SoftScaleCache::Hash::operator()(const Key& k) const {
    std::size_t h = k.tex;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.vx, k.vy, k.vw, k.vh, static_cast<int>(k.flags)})
        h = h * 1000003u ^ static_cast<std::size_t>(static_cast<uint32_t>(v));
    return h;
}

void SoftScaleCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    if (bytes_ > budget_) makeRoom(0);
}

void SoftScaleCache::nextFrame() {
    ++frame_;
    std::erase_if(seen_, [this](const auto& kv) { return kv.second + 2 < frame_; });
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_, [this](const auto& kv) {
        if (kv.second.lastFrame + kIdleFrames >= frame_) return false;
        bytes_ -= kv.second.pixels.size() * 4;
        return true;
    });
}

bool SoftScaleCache::makeRoom(std::size_t need) {
    // The least recently drawn first; entries drawn in this frame or the last one are kept, so two
    // pictures that do not fit together are drawn scaled each time instead of scaled afresh.
    while (bytes_ + need > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (oldest == entries_.end() || it->second.lastFrame < oldest->second.lastFrame) oldest = it;
        if (oldest == entries_.end() || oldest->second.lastFrame + 1 >= frame_) return false;
        bytes_ -= oldest->second.pixels.size() * 4;
        entries_.erase(oldest);
    }
    return true;
}

const uint32_t* SoftScaleCache::find(const Key& key, const std::function<void(uint32_t*)>& scale) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastFrame = frame_;
        return it->second.pixels.data();
    }
    auto [seen, fresh] = seen_.try_emplace(key, frame_);
    if (fresh || seen->second == frame_) return nullptr;
    const std::size_t need = static_cast<std::size_t>(key.vw) * static_cast<std::size_t>(key.vh) * 4;
    if (need > budget_ || !makeRoom(need)) return nullptr;
    seen_.erase(seen);
    Entry& e = entries_[key];
    e.pixels.resize(need / 4);
    e.lastFrame = frame_;
    bytes_ += need;
    scale(e.pixels.data());
    return e.pixels.data();
}

void SoftScaleCache::forgetTexture(uint32_t tex) {
    std::erase_if(entries_, [this, tex](const auto& kv) {
        if (kv.first.tex != tex) return false;
        bytes_ -= kv.second.pixels.size() * 4;
        return true;
    });
    std::erase_if(seen_, [tex](const auto& kv) { return kv.first.tex == tex; });
}

void SoftScaleCache::clear() {
    entries_.clear();
    seen_.clear();
    bytes_ = 0;
}

} // namespace tw
