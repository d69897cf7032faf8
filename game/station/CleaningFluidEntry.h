#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class CleaningFluidType;
class ProgressBar;

// One line of the shop's supplies page for a cleaning fluid: its stock and capacity.
class CleaningFluidEntry : public engine::Behaviour {
    ENGINE_COMPONENT(CleaningFluidEntry)
public:
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> statusLabel;
    engine::Ref<ProgressBar> statusProgressBar;
    CleaningFluidType* cleaningFluidType = nullptr;

    static void Reflect(engine::TypeBuilder<CleaningFluidEntry>& t);

    void Initialize(CleaningFluidType* type);
    void Render();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
