#pragma once
// Sprite frames by name, loaded from ".plist" sheets (read raw; their atlas pictures in normal mode).

#include "engine/scene/SpriteFrame.h"

#include <string>
#include <unordered_map>

namespace tw {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    /// Loads every frame of a sheet; false (and a log line) when the sheet or its picture is unusable.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// nullptr (and a log line) when unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrames();
    /// Drops the frames that only the cache holds.
    void removeUnusedSpriteFrames();
    std::size_t count() const { return frames_.size(); }

private:
    std::unordered_map<std::string, SpriteFrame*> frames_;
};

} // namespace tw
