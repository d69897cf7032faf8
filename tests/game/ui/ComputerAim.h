#pragma once
#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/store/Computer.h"
#include "game/store/StoreWorld.h"

// The store's computer, wherever the scene put it.
inline Computer* FindComputer(engine::World& world) {
    for (engine::GameObject* root : world.RootObjects())
        if (auto* c = root->GetComponentInChildren<Computer>(true)) return c;
    return nullptr;
}

// Puts the player in front of the computer and brings the aim onto it with the mouse, as a
// player tilting the view would. True when the aim rests on it.
inline bool AimAtComputerWithTheMouse(StoreWorld& scene, Computer& computer) {
    const glm::vec3 at = computer.transform()->position();
    engine::GameObject* spot = scene.world.CreateGameObject("In front of the computer");
    spot->transform()->SetPosition(at + glm::vec3(0.f, 0.05f, 1.8f));
    spot->transform()->LookAt(at + glm::vec3(0.f, 0.05f, 0.f));
    PlayerManager::Instance->MovePlayerToFixedPosition(spot->transform(), false);
    scene.StepSeconds(1.5f);
    engine::Mouse& mouse = scene.world.GetSystem<engine::InputSystem>().mouse();
    auto aimed = [&] { return InteractionSystem::Instance->toInteract.Get() == &computer; };
    for (float dy : {-4.f, 4.f}) {
        for (int f = 0; f < 120 && !aimed(); ++f) {
            mouse.MoveCaptured({0.f, dy});
            scene.Step();
        }
        if (aimed()) break;
    }
    return aimed();
}
