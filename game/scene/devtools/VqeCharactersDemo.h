/*
 * Declares the showcase controller, which ties the lists of names, characters and packs to two
 * dropdowns and a label. Start connects the dropdowns, and their changes then reach the characters
 * and packs.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

class VqeTestCharacter;
class VqeTestAccessoriesPack;

// The character showcase: every test character plays the animation picked in a list, and one
// accessory pack at a time is shown.
class VqeCharactersDemo : public engine::Behaviour {
    ENGINE_COMPONENT(VqeCharactersDemo)
public:
    static void Reflect(engine::TypeBuilder<VqeCharactersDemo>& t);

    // Serves both as the dropdown's options and as the names sent to the characters, so the order
    // matters.
    std::vector<std::string> animationStatesNames;
    std::vector<engine::Ref<VqeTestCharacter>> testCharactersArray;
    engine::Ref<engine::Dropdown> animationsDropdown;
    engine::Ref<engine::Dropdown> accessoriesDropdown;
    engine::Ref<engine::Text> animationNameText;
    std::vector<engine::Ref<VqeTestAccessoriesPack>> accessoriesPacksArray;
    // The pack now shown; null when there is none.
    engine::Ref<VqeTestAccessoriesPack> currentAccessoriesPack;

    void Start() override;
    void ChangeAllCharactersAnimationsToID(int animationID);
    // Needs at least two names; with fewer, index 1 is only logged as wrong.
    void TestAnimationChange() { ChangeAllCharactersAnimationsToID(1); }
    void AnimationsDropdownValueChanged(engine::Dropdown* list);
    void AccesoriesDropdownValueChanged(engine::Dropdown* list);
    void OnNextAnimationButtonClick();
    void OnPrevAnimationButtonClick();
};
