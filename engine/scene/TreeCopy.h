#pragma once
#include "engine/core/GameObject.h"

namespace engine {

// Deep copies of object trees (what Instantiate copies): every object with its tag, layer,
// active switch, pose and components, field by field through each component's Clone; then the
// references between components of the tree are pointed at the matching copies, so a copied
// button still tints its own copied image. The world calls it through World::CopyTree.
class TreeCopy {
public:
    static ObjectTree Copy(const GameObject* original);
};

}  // namespace engine
