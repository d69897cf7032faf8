#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/InterfaceRole.h"

namespace engine {

// Clips its subtree to its rectangle: nothing outside is drawn or takes the pointer (the
// viewport of a scroll view).
class RectMask : public Behaviour {
    ENGINE_COMPONENT(RectMask)
public:
    RectMask() { SetInterfaceRole(kRectMaskRole); }
    static void Reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace engine
