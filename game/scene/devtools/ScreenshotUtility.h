#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace Quask::Screenshots {

// Kept for scenes that carry it; it does nothing.
class ScreenshotUtility : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenshotUtility)
public:
    static void Reflect(engine::TypeBuilder<ScreenshotUtility>&) {}
};

}  // namespace Quask::Screenshots
