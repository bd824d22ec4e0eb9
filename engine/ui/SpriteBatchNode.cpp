/*
 * Holds sprites that share one texture and refuses other children as they are added. It draws
 * nothing itself, and the capacity is stored without limiting the number of children.
 */
#include "engine/ui/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace tw {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    return tex ? createWithTexture(tex, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* tex, unsigned capacity) {
    return createWith<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, tex, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* tex, unsigned capacity) {
    if (!tex || !Node::init()) return false;
    texture_ = tex;
    capacity_ = capacity;
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logLine("SpriteBatchNode: only sprites can be added; child refused");
        return;
    }
    // Compares the texture objects, not their pictures: two textures loaded from equal images do
    // not match.
    if (sprite->getTexture() != texture_.get()) {
        logLine("SpriteBatchNode: the sprite shows another texture than the batch's; child refused");
        return;
    }
    // Reached only by a sprite with the batch's texture; a refused child stays as it was.
    Node::addChild(child, zOrder, tag);
}

} // namespace tw
