/*
 * Provides the loaded game scene and the test objects with which player tests act through
 * simulated devices. The constructor writes a save, loads it and adds a floor; after that a test
 * places objects, aims with LookAt and sends mouse or key input, and each input helper steps
 * frames so that the game reacts to it. The fake objects override the interaction hooks to record
 * calls or to offer a fixed set of actions. The accessors dereference singletons of the loaded
 * scene, so they can be used once the constructor has loaded it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ManagersScene.h"
#include "game/core/PlayerManager.h"
#include "game/player/ActionData.h"
#include "game/player/GrabbedObject.h"
#include "game/player/IOpenable.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerInputSystem.h"
#include "game/player/PlayerObject.h"

// A tappable test object that counts what happened to it.
class FakeButton : public Interactable {
    ENGINE_COMPONENT(FakeButton)
public:
    int taps = 0;
    int longClicks = 0;
    // Seconds each press had lasted when it ended before firing, in the order the presses ended.
    std::vector<float> earlyEnds;
    bool longClickSupported = false;
    bool startsLongPressOnTap = false;
    bool noDefaultAction = false;
    void OnInteractionAction(InteractionSystem*) override {
        ++taps;
        // The tap is what starts the timing: without this call, a button that supports long clicks
        // gets just the tap, unless something else starts the check.
        if (startsLongPressOnTap) StartLongClickCheck();
    }
    bool SupportsLongClick() override { return longClickSupported; }
    void HandleLongClick() override { ++longClicks; }
    void LongClickEndBeforeFire(float t) override { earlyEnds.push_back(t); }
    ActionData* GetDefaultAction(InteractionSystem* s) override {
        return noDefaultAction ? nullptr : Interactable::GetDefaultAction(s);
    }
};

// A carried box that opens and closes: OPEN or CLOSE first, then THROW.
class FakeBox : public GrabbedObject, public IOpenable {
    ENGINE_COMPONENT(FakeBox)
public:
    bool opened = false;
    void Open() override { opened = true; }
    void Close() override { opened = false; }
    bool IsOpened() override { return opened; }
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* s) override {
        std::vector<ActionData*> actions;
        // A box that is not carried offers nothing. For a carried one, the state decides the first
        // entry: CLOSE when opened, OPEN otherwise, followed by what any grabbed object offers.
        if (!grabbed) return actions;
        actions.push_back(InteractionSystem::Instance->GetAction(opened ? ActionType::CLOSE : ActionType::OPEN));
        for (ActionData* a : GrabbedObject::GetAvailableActions(s)) actions.push_back(a);
        return actions;
    }
};

// A furniture piece being moved: placed with PLACE.
class FakeFurniture : public GrabbedObject {
    ENGINE_COMPONENT(FakeFurniture)
public:
    int placed = 0;
    bool IsFurniture() const override { return true; }
    void SetOnPlace() override {
        ++placed;
        // The override does not call the base class, so it has to end the grab itself; otherwise
        // the piece would still count as held after being placed.
        grabbed = false;
    }
    std::vector<ActionData*> GetAvailableActions(InteractionSystem*) override {
        return {InteractionSystem::Instance->GetAction(ActionType::PLACE)};
    }
};

// The game's managers and the player area, started past the welcome screen, with a floor and
// test objects placed in front of the player. Input goes through the engine's devices.
class PlayerScene : public ::testing::Test {
public:
    static constexpr int kInteractable = InteractionSystem::InteractionLayer;

    PlayerScene() : scene(false) {
        // The slot has to be written before Load, which reads it; the run count of 1 makes the
        // game start as one played before.
        scene.WriteSlot(0, SaveText("\"GameRuns\": 1, \"Dollars\": 100"));
        scene.Load();
        auto* floor = engine::GameObject::Create("Test floor");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
        floor->SetLayer(11);
        scene.Step(3);
    }

    InteractionSystem& hands() { return *InteractionSystem::Instance; }
    PlayerObject& player() { return *PlayerManager::Instance->PlayerObject(); }
    PlayerInputSystem& inputs() { return *PlayerInputSystem::Instance; }
    engine::InputSystem& devices() { return scene.world.GetSystem<engine::InputSystem>(); }
    glm::vec3 Eye() { return hands().RayStart->position(); }
    glm::vec2 ScreenCentre() {
        return {engine::Camera::screenWidth() / 2.f, engine::Camera::screenHeight() / 2.f};
    }

    // An object with a 0.4 m box collider on the given layer, at `position`.
    template <class T>
    T* Place(const std::string& name, glm::vec3 position, int layer = kInteractable) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(position);
        g->SetLayer(layer);
        g->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        auto* mesh = g->AddComponent<engine::MeshRenderer>();
        T* t = g->AddComponent<T>();
        // T may also be a component that cannot be interacted with and has no ToOutline, so the
        // assignment is compiled for Interactable types alone.
        if constexpr (std::is_base_of_v<Interactable, T>) t->ToOutline = mesh;
        return t;
    }
    // Straight ahead of the player's eye.
    glm::vec3 Ahead(float metres) { return Eye() + glm::vec3(0, 0, metres); }

    // Turns the camera to look at a point (the aim follows the camera).
    void LookAt(glm::vec3 point) {
        // The body goes back to facing +z and the camera alone takes up the direction, sideways
        // part included. Movement after LookAt therefore starts from a known heading, whatever
        // point is looked at.
        player().transform()->SetRotation(glm::quat(1, 0, 0, 0));
        player().CameraTransform()->LookAt(point);
    }

    void Frame(int n = 1) { scene.Step(n); }
    void MouseDown(glm::vec2 p) {
        devices().mouse().SetPosition(p);
        devices().mouse().Press(engine::MouseButton::Left);
        // The step makes the game see the press before a later MouseUp releases it; both in one
        // frame would be a press of no length.
        Frame();
    }
    void MouseUp() {
        devices().mouse().Release(engine::MouseButton::Left);
        Frame();
    }
    void Click() {
        MouseDown(ScreenCentre());
        MouseUp();
    }
    void Key(engine::Key key) {
        devices().keyboard().SetKey(key, true);
        // One frame with the key down and one with it up, so that two calls in a row count as two
        // separate presses.
        Frame();
        devices().keyboard().SetKey(key, false);
        Frame();
    }

    ManagersScene scene;
};
