#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

// A world with one screen-space canvas on a 1280 x 720 screen (one canvas unit per pixel; the
// canvas centre is at pixel (640, 360)) and a finger or mouse to press with.
struct UiFixture : ::testing::Test {
    engine::World world;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    static constexpr float kDt = 1.f / 60.f;

    UiFixture() {
        engine::Screen::SetSize(1280, 720);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // An element with an image, centred at `pos` (canvas units from the centre).
    engine::GameObject* Element(const std::string& name, glm::vec2 pos, glm::vec2 size,
                                engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, (parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        go->AddComponent<engine::UiImage>();
        return go;
    }
    static glm::vec2 Screen(glm::vec2 canvasPos) { return canvasPos + glm::vec2(640.f, 360.f); }

    engine::InputSystem& input() { return world.GetSystem<engine::InputSystem>(); }
    engine::EventSystem& events() { return world.GetSystem<engine::EventSystem>(); }

    void Step(int frames = 1) { world.StepFrames(frames, kDt); }
    // A finger (id 0) on the screen point, then a frame.
    void FingerDown(glm::vec2 canvasPos, int id = 0) {
        input().touchscreen().Down(id, Screen(canvasPos));
        Step();
    }
    void FingerMove(glm::vec2 canvasPos, int id = 0) {
        input().touchscreen().Move(id, Screen(canvasPos));
        Step();
    }
    void FingerUp(glm::vec2 canvasPos, int id = 0) {
        input().touchscreen().Up(id, Screen(canvasPos));
        Step();
    }
    void Tap(glm::vec2 canvasPos) {
        FingerDown(canvasPos);
        FingerUp(canvasPos);
    }
};
