/*
 * Passes a requested animation name to the character's Animator, found among its children when
 * none was assigned.
 */
#include "game/scene/devtools/VqeTestCharacter.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(VqeTestCharacter);

void VqeTestCharacter::Reflect(engine::TypeBuilder<VqeTestCharacter>& t) { t.Field("characterAnimator", &VqeTestCharacter::characterAnimator); }

void VqeTestCharacter::Start() {
    if (!characterAnimator) characterAnimator = GetComponentInChildren<engine::Animator>();
}

void VqeTestCharacter::ChangeCharacterAnimation(const std::string& name) {
    // Looked up again because VqeCharactersDemo may ask for an animation before this character's
    // Start has run.
    if (!characterAnimator) characterAnimator = GetComponentInChildren<engine::Animator>();
    if (characterAnimator) characterAnimator->CrossFadeNormalized(name, 0.05f);
}
