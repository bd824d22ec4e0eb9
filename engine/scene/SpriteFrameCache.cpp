#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <plist/plist.h>

namespace tw {
namespace {

std::string stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// "{{x,y},{w,h}}"
bool parseRect(const std::string& s, Rect& r) {
    float x, y, w, h;
    if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    if (w < 0 || h < 0) return false;
    r = Rect(x, y, w, h);
    return true;
}

// "{a,b}"
bool parsePair(const std::string& s, float& a, float& b) {
    return std::sscanf(s.c_str(), " { %f , %f }", &a, &b) == 2;
}

std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(plistPath, ReadMode::Raw, bytes) || bytes.empty()) {
        logLine("---*** Error: sheet not found: %s ***---", plistPath.c_str());
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                      &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        logLine("---*** Error: sheet does not parse: %s ***---", plistPath.c_str());
        if (root) plist_free(root);
        return false;
    }
    plist_t frames = plist_dict_get_item(root, "frames");
    plist_t meta = plist_dict_get_item(root, "metadata");
    std::string texName = meta && plist_get_node_type(meta) == PLIST_DICT
                              ? stringOf(plist_dict_get_item(meta, "textureFileName"))
                              : std::string();
    if (texName.empty()) {
        // Default: the sheet's own name with .png.
        std::string base = plistPath.substr(plistPath.find_last_of('/') + 1);
        texName = base.substr(0, base.find_last_of('.')) + ".png";
    }
    if (!frames || plist_get_node_type(frames) != PLIST_DICT) {
        logLine("---*** Error: sheet has no frames: %s ***---", plistPath.c_str());
        plist_free(root);
        return false;
    }
    Texture2D* tex = TextureCache::instance().addImage(dirOf(plistPath) + texName);
    if (!tex) {
        plist_free(root);
        return false;
    }
    int added = 0;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(frames, &it);
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(frames, it, &key, &val);
        if (!key) break;
        std::string name = key;
        std::free(key);
        if (!val || plist_get_node_type(val) != PLIST_DICT) continue;
        Rect r;
        std::string rs = stringOf(plist_dict_get_item(val, "frame"));
        if (rs.empty()) rs = stringOf(plist_dict_get_item(val, "textureRect"));
        if (!parseRect(rs, r) || r.getMaxX() > tex->getPixelsWide() || r.getMaxY() > tex->getPixelsHigh()) {
            logLine("---*** Error: bad frame %s in %s ***---", name.c_str(), plistPath.c_str());
            continue;
        }
        SpriteFrame* f = SpriteFrame::create(tex, r);
        float a, b;
        if (parsePair(stringOf(plist_dict_get_item(val, "offset")), a, b)) f->setOffset(Point(a, b));
        if (parsePair(stringOf(plist_dict_get_item(val, "sourceSize")), a, b)) f->setOriginalSize(Size(a, b));
        addSpriteFrame(f, name);
        ++added;
    }
    std::free(it);
    plist_free(root);
    return added > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logLine("---*** Error: no sprite frame named %s ***---", name.c_str());
        return nullptr;
    }
    return it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [k, f] : frames_) f->release();
    frames_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tw
