#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class FuelType;

// A plain text that names a fuel in the player's language: an interface text, or the world text
// of its own object when no interface text is set.
class FuelTypeText : public engine::Behaviour {
    ENGINE_COMPONENT(FuelTypeText)
public:
    engine::Ref<engine::Text> label;
    FuelType* fuelType = nullptr;

    static void Reflect(engine::TypeBuilder<FuelTypeText>& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
};
