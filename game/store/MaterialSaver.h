#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"

// Swaps a renderer's material for another and puts the original back.
class MaterialSaver : public engine::Behaviour {
    ENGINE_COMPONENT(MaterialSaver)
public:
    engine::Ref<engine::Renderer> rend;
    engine::Material* storedMaterial = nullptr;

    void Init(engine::Renderer* renderer);
    void SetNewMaterial(engine::Material* material);
    void RestoreOriginal();
};
