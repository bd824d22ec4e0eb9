#include "widgets/AnimationHelper.h"

#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <string>

namespace {
// The text of element i, or null (with a log line) when it is not a string.
const std::string* nameAt(tw::ObjectArray* list, std::size_t i) {
    auto* s = dynamic_cast<tw::BoxedString*>(list->objectAtIndex(i));
    if (!s) tw::logLine("---*** AnimationHelper: entry %zu is not a string ***---", i);
    return s ? &s->getValue() : nullptr;
}
} // namespace

tw::Animation* AnimationHelper::createWithFrameArray(tw::ObjectArray* names, float delay) {
    tw::Animation* anim = tw::Animation::create();
    anim->setDelayPerUnit(delay);
    if (!names) return anim;
    tw::SpriteFrameCache& cache = tw::SpriteFrameCache::instance();
    for (std::size_t i = 0; i < names->count(); ++i) {
        const std::string* name = nameAt(names, i);
        if (!name) continue;
        // The cache logs unknown names; the animation simply goes without that frame.
        if (tw::SpriteFrame* frame = cache.spriteFrameByName(*name)) anim->addSpriteFrame(frame);
    }
    return anim;
}

tw::Animation* AnimationHelper::createWithFileArray(tw::ObjectArray* files, float delay) {
    tw::Animation* anim = tw::Animation::create();
    anim->setDelayPerUnit(delay);
    if (!files) return anim;
    for (std::size_t i = 0; i < files->count(); ++i) {
        const std::string* path = nameAt(files, i);
        if (!path) continue;
        tw::Image img;
        if (!tw::TextureCache::instance().loadImage(*path, img)) continue; // logged by the cache
        tw::Texture2D* tex = tw::Texture2D::createWithImage(img);
        if (!tex) {
            tw::logLine("---*** AnimationHelper: no texture for %s ***---", path->c_str());
            continue;
        }
        const tw::Rect whole(0, 0, static_cast<float>(tex->getPixelsWide()),
                             static_cast<float>(tex->getPixelsHigh()));
        anim->addSpriteFrame(tw::SpriteFrame::create(tex, whole));
        // `img` goes out of scope here: the decoded pixels are freed once uploaded.
    }
    return anim;
}
