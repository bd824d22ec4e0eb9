#pragma once
// A node that holds sprites of one texture. The renderer already batches consecutive quads of
// one texture, so the children draw as usual; the node only keeps to its contract: a child that
// is not a sprite, or shows another texture, is refused with a log line.
// Lifetime: retains its texture; children as any node.

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <string>

namespace tw {

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    /// From an image file (through the texture cache); nullptr when it cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* tex, unsigned capacity = kDefaultCapacity);
    virtual bool initWithTexture(Texture2D* tex, unsigned capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    /// The number of children the creator expected (a hint; more are accepted).
    unsigned getCapacity() const { return capacity_; }

    using Node::addChild;
    /// Adds a sprite of this texture; anything else is refused (log line, not added).
    void addChild(Node* child, int zOrder, int tag) override;

private:
    RefPtr<Texture2D> texture_;
    unsigned capacity_ = 0;
};

} // namespace tw
