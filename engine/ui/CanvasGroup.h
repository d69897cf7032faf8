#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Fades, locks or lets the pointer through a whole subtree. Groups multiply down the hierarchy
// unless one ignores its parents.
class CanvasGroup : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the element at `object` may be used, considering every group above it.
    static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
