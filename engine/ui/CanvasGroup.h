#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiSetting.h"
#include "engine/ui/InterfaceRole.h"

namespace engine {

// Fades, locks or lets the pointer through a whole subtree. Groups multiply down the hierarchy
// unless one ignores its parents.
class CanvasGroup : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
public:
    CanvasGroup() { SetInterfaceRole(kCanvasGroupRole); }
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    // Written like plain fields; a new value lays the interface out again.
    UiSetting<float> alpha = 1.f;
    UiSetting<bool> interactable = true;
    UiSetting<bool> blocksRaycasts = true;
    UiSetting<bool> ignoreParentGroups = false;

    // Whether the element at `object` may be used, considering every group above it.
    static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
