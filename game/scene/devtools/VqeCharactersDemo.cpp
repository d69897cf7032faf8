/*
 * Drives the showcase from two dropdowns, one for animations and one for accessory packs. The
 * animation handler passes the chosen index to ChangeAllCharactersAnimationsToID, which sends the
 * matching name to every character and updates the label. The next and previous buttons only move
 * the dropdown and rely on its change handler for the rest.
 */
#include "game/scene/devtools/VqeCharactersDemo.h"

#include "engine/core/Log.h"
#include "game/scene/devtools/VqeTestAccessoriesPack.h"
#include "game/scene/devtools/VqeTestCharacter.h"

ENGINE_REGISTER_COMPONENT(VqeCharactersDemo);

// currentAccessoriesPack is not listed, as it is set at run time by
// AccesoriesDropdownValueChanged.
void VqeCharactersDemo::Reflect(engine::TypeBuilder<VqeCharactersDemo>& t) {
    t.Field("animationStatesNames", &VqeCharactersDemo::animationStatesNames);
    t.Field("testCharactersArray", &VqeCharactersDemo::testCharactersArray);
    t.Field("animationsDropdown", &VqeCharactersDemo::animationsDropdown);
    t.Field("accessoriesDropdown", &VqeCharactersDemo::accessoriesDropdown);
    t.Field("animationNameText", &VqeCharactersDemo::animationNameText);
    t.Field("accessoriesPacksArray", &VqeCharactersDemo::accessoriesPacksArray);
    t.Method("TestAnimationChange", &VqeCharactersDemo::TestAnimationChange);
    t.Method("OnNextAnimationButtonClick", &VqeCharactersDemo::OnNextAnimationButtonClick);
    t.Method("OnPrevAnimationButtonClick", &VqeCharactersDemo::OnPrevAnimationButtonClick);
}

void VqeCharactersDemo::Start() {
    // The handlers hold Refs and test them before use, so a change that arrives after the
    // component or the list is destroyed is ignored.
    engine::Ref<VqeCharactersDemo> self(this);
    if (animationsDropdown) {
        animationsDropdown->ClearOptions();
        // The options are the names in the same order, so a dropdown index is also an index into
        // animationStatesNames.
        animationsDropdown->AddOptions(animationStatesNames);
        engine::Ref<engine::Dropdown> list = animationsDropdown;
        animationsDropdown->onValueChanged.Subscribe(this, [self, list](int) {
            if (self && list) self->AnimationsDropdownValueChanged(list.Get());
        });
    }
    // Applied directly, so the characters start on the first animation even without a dropdown. No
    // pack is shown here: that waits for the first change of the accessories list.
    ChangeAllCharactersAnimationsToID(0);
    if (accessoriesDropdown) {
        engine::Ref<engine::Dropdown> list = accessoriesDropdown;
        accessoriesDropdown->onValueChanged.Subscribe(this, [self, list](int) {
            if (self && list) self->AccesoriesDropdownValueChanged(list.Get());
        });
    }
}

void VqeCharactersDemo::ChangeAllCharactersAnimationsToID(int animationID) {
    // A negative index is as wrong as one past the end: both would read outside the names.
    if (animationID < 0 || animationID >= static_cast<int>(animationStatesNames.size())) {
        engine::Log::Info("Wrong animationID!!! ");
        return;
    }
    const std::string& name = animationStatesNames[static_cast<std::size_t>(animationID)];
    for (auto& character : testCharactersArray)
        if (character) character->ChangeCharacterAnimation(name);
    // The label shows the dropdown's position counted from one: value 0 of 5 options gives "[1/5]
    // " and then the name.
    if (animationNameText && animationsDropdown) {
        animationNameText->SetText("[" + std::to_string(animationsDropdown->value() + 1) + "/" +
                                   std::to_string(animationsDropdown->options.size()) + "] " + name);
    }
}

void VqeCharactersDemo::AnimationsDropdownValueChanged(engine::Dropdown* list) {
    if (list) ChangeAllCharactersAnimationsToID(list->value());
}

// Hides the old pack before showing the new one, so an object that belongs to both ends up
// visible.
void VqeCharactersDemo::AccesoriesDropdownValueChanged(engine::Dropdown* list) {
    if (!list) return;
    // No pack is current on the first change, nor after an index past the last pack.
    if (currentAccessoriesPack) currentAccessoriesPack->SetAllObjectsVisibility(false);
    const int index = list->value();
    engine::Log::Info("Accessories pack " + std::to_string(index));
    // Cleared before the range check, so an index without a pack leaves nothing remembered as
    // shown.
    currentAccessoriesPack = nullptr;
    if (index >= 0 && index < static_cast<int>(accessoriesPacksArray.size())) {
        currentAccessoriesPack = accessoriesPacksArray[static_cast<std::size_t>(index)];
        if (currentAccessoriesPack) currentAccessoriesPack->SetAllObjectsVisibility(true);
    }
}

void VqeCharactersDemo::OnNextAnimationButtonClick() {
    // An empty list must stop here, since the modulo below would divide by zero.
    if (!animationsDropdown || animationsDropdown->options.empty()) return;
    const int count = static_cast<int>(animationsDropdown->options.size());
    // Wraps from the last option to the first: with 5 options, value 4 gives 5 % 5 = 0.
    animationsDropdown->SetValue((animationsDropdown->value() + 1) % count);
}

void VqeCharactersDemo::OnPrevAnimationButtonClick() {
    if (!animationsDropdown || animationsDropdown->options.empty()) return;
    const int count = static_cast<int>(animationsDropdown->options.size());
    // Adding count keeps the left side from going negative, as -1 % 5 is -1 in C++. With 5
    // options, value 0 gives (0 - 1 + 5) % 5 = 4.
    animationsDropdown->SetValue((animationsDropdown->value() - 1 + count) % count);
}
