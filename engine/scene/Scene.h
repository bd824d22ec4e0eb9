#pragma once
// The root of a running scene graph; covers the visible area.

#include "engine/scene/Node.h"

namespace tw {

class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override;

protected:
};

} // namespace tw
