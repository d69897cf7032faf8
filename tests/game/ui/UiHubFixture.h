/*
 * Gives tests a world with one canvas and a finger, where they build their own elements and
 * screens instead of loading a game scene. Element places an object under the canvas or a given
 * parent, and AddScreen uses it for a screen's root. Time moves through the pointer's step calls.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/views/AnimatedView.h"
#include "support/DataDirScope.h"
#include "support/PointerDriver.h"

// A world with one 1280 x 720 screen-space canvas (one unit per pixel, centre at (640, 360)) and a
// finger to press with.
struct UiHubFixture : ::testing::Test {
    // Declared first, so it is in place before the world starts and is released after it.
    DataDirScope data;
    engine::World world;
    PointerDriver pointer{world};
    engine::GameObject* canvasObject = nullptr;

    UiHubFixture() {
        engine::Screen::SetSize(1280, 720);
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
    }

    // Without a parent the element goes directly under the canvas.
    engine::GameObject* Element(const std::string& name, glm::vec2 pos, glm::vec2 size,
                                engine::GameObject* parent = nullptr, bool withImage = true) {
        auto* go = engine::GameObject::Create(name, (parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        if (withImage) go->AddComponent<engine::UiImage>();
        return go;
    }

    // A full-screen hidden screen of type T over its own animated view.
    template <class T>
    T* AddScreen(const std::string& name) {
        auto* go = Element(name, {0, 0}, {1280, 720}, nullptr, false);
        auto* view = go->AddComponent<engine::AnimatedView>();
        // Set before the first frame is stepped, so the screen starts out hidden.
        view->startHidden = true;
        return go->AddComponent<T>();
    }

    void Step(int frames = 1) { pointer.Step(frames); }
    void StepSeconds(float s) { pointer.StepSeconds(s); }
};
