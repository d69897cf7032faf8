#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// Gives a group of renderers one look drawn at random when the object appears (a car's paint).
class ApplyRandomMaterial : public engine::Behaviour {
    ENGINE_COMPONENT(ApplyRandomMaterial)
public:
    static void Reflect(engine::TypeBuilder<ApplyRandomMaterial>& t);

    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Material*> materialsOptions;

    void Start() override;
};
