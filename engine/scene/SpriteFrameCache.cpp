/*
 * Loads sprite sheets into frames kept by name, with one reference held on each entry. A sheet is
 * read raw, screened as text, parsed, matched to its atlas through TextureCache, and then each
 * usable frame goes through addSpriteFrame. The map stores plain pointers, so every entry needs a
 * retain on the way in and a release on replacement or removal.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <plist/plist.h>

namespace tw {
namespace {

// Gives an empty string for a missing node or one of another type, so callers can pass a
// dictionary lookup straight in and test only for empty.
std::string stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    uint64_t len = 0;
    const char* s = plist_get_string_ptr(node, &len);
    if (!s || std::strlen(s) != len) return {}; // a zero byte inside: not a usable text
    return std::string(s, static_cast<std::size_t>(len));
}

// Value of the numeric character reference at `p` ("&#48;", "&#x30;"), -1 when it is none.
long numericReference(const char* p, const char* end) {
    // The shortest reference, "&#0;", has four characters. With at least that many left, the reads
    // of *p after the next step stay inside the buffer.
    if (end - p < 4 || p[0] != '&' || p[1] != '#') return -1;
    p += 2;
    int base = 10;
    if (*p == 'x' || *p == 'X') {
        base = 16;
        ++p;
    }
    long v = 0;
    bool digits = false;
    for (; p < end && *p != ';'; ++p) {
        int d = std::isdigit(static_cast<unsigned char>(*p))                  ? *p - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(*p)) ? (std::tolower(*p) - 'a' + 10)
                                                                              : -1;
        if (d < 0) return -1;
        // The clamp stops one past the last code point, 0x10FFFF, so a long run of digits cannot
        // overflow. It never turns a non-zero value into 0, which is the one result
        // isSafeSheetText looks for.
        v = std::min(v * base + d, 0x110000L);
        digits = true;
    }
    // Without a digit, or without a ';' before the end, the text is no reference.
    return digits && p < end ? v : -1;
}

// Sheets are XML text. The plist library aborts on a text or key that holds a zero byte (raw or
// as "&#0;"), and a binary sheet can hold one too, so those are refused before parsing.
bool isSafeSheetText(const std::vector<uint8_t>& bytes) {
    const char* p = reinterpret_cast<const char*>(bytes.data());
    const char* end = p + bytes.size();
    if (plist_is_binary(p, static_cast<uint32_t>(bytes.size()))) return false;
    if (std::memchr(p, 0, bytes.size())) return false;
    // Each '&' is tried in turn, and ++q steps past it so the search moves on. "&#00;" and "&#x0;"
    // both yield 0 and refuse the sheet, while "&#48;" yields 48 and passes.
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '&', end - q))); ++q)
        if (numericReference(q, end) == 0) return false;
    return true;
}

// "{{x,y},{w,h}}"
bool parseRect(const std::string& s, Rect& r) {
    float x, y, w, h;
    // A blank in the format matches any amount of white space, even none, so "{{2,4},{30,16}}" and
    // a spaced version read alike. `r` is written only on success.
    if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    if (w < 0 || h < 0) return false;
    r = Rect(x, y, w, h);
    return true;
}

// "{a,b}"
bool parsePair(const std::string& s, float& a, float& b) {
    // `a` may already be overwritten when the second number fails, so use the outputs only after a
    // true result.
    return std::sscanf(s.c_str(), " { %f , %f }", &a, &b) == 2;
}

// Keeps the slash so that a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Succeeds when at least one frame was added. A bad frame is skipped without giving up the rest,
// so true does not mean that the whole sheet was loaded.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::instance().getData(plistPath, ReadMode::Raw, bytes) || bytes.empty()) {
        logLine("---*** Error: sheet not found: %s ***---", plistPath.c_str());
        return false;
    }
    // The size test comes first because both the text check and the parser take the length as 32
    // bits, and a larger one would be cut short.
    if (bytes.size() > UINT32_MAX || !isSafeSheetText(bytes)) {
        logLine("---*** Error: sheet is not a plain XML sheet: %s ***---", plistPath.c_str());
        return false;
    }
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                      &root);
    // From here on the parsed tree belongs to this function, and each way out has to free it.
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
        // "ui/menu.plist" gives base "menu.plist" and then "menu.png". Without a slash, npos + 1
        // wraps to 0 and the whole path is the base.
        texName = base.substr(0, base.find_last_of('.')) + ".png";
    }
    // Tested before the atlas is requested, so a sheet without frames loads no picture.
    if (!frames || plist_get_node_type(frames) != PLIST_DICT) {
        logLine("---*** Error: sheet has no frames: %s ***---", plistPath.c_str());
        plist_free(root);
        return false;
    }
    // addImage logs its own failures, hence no message here. The texture is the cache's, so it is
    // not released in this function.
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
        // A null key marks the end of the dictionary. Otherwise the key is an allocated copy that
        // has to be freed, which is done once `name` holds the text.
        if (!key) break;
        std::string name = key;
        std::free(key);
        if (!val || plist_get_node_type(val) != PLIST_DICT) continue;
        Rect r;
        std::string rs = stringOf(plist_dict_get_item(val, "frame"));
        // The rectangle may stand under either key, and "frame" wins when both are present.
        if (rs.empty()) rs = stringOf(plist_dict_get_item(val, "textureRect"));
        // The right and bottom edges may touch the picture's edge but not pass it: on a picture 64
        // wide, x 60 with width 4 is accepted and width 5 is refused.
        if (!parseRect(rs, r) || r.getMaxX() > tex->getPixelsWide() || r.getMaxY() > tex->getPixelsHigh()) {
            logLine("---*** Error: bad frame %s in %s ***---", name.c_str(), plistPath.c_str());
            continue;
        }
        SpriteFrame* f = SpriteFrame::create(tex, r);
        float a, b;
        // Offset and source size are optional. When one is absent or unreadable, the frame keeps
        // what create gave it.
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
    // Retaining before the release below matters when the same frame is added again under its own
    // name: its count goes from 1 to 2 and back, instead of reaching 0 while still needed.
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
    // The caller gets no reference of its own and must retain the frame to keep it past a removal
    // or replacement.
    return it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [k, f] : frames_) f->release();
    frames_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. A frame stored under two names counts at
        // least 2 and therefore stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tw
