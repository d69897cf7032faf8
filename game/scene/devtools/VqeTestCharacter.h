#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/scene/TypeRegistry.h"

// A character of the showcase scene that plays the animation it is told to.
class VqeTestCharacter : public engine::Behaviour {
    ENGINE_COMPONENT(VqeTestCharacter)
public:
    static void Reflect(engine::TypeBuilder<VqeTestCharacter>& t);

    engine::Ref<engine::Animator> characterAnimator;

    void Start() override;
    void ChangeCharacterAnimation(const std::string& name);
};
