#pragma once
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// A finger that presses interface elements the way a player does: down over the element's centre
// (or a point inside it), a frame, then up at the same place. The world steps at 60 frames a second.
class PointerDriver {
public:
    static constexpr float kDt = 1.f / 60.f;

    explicit PointerDriver(engine::World& world) : world_(world) {}

    static glm::vec2 PointIn(engine::GameObject* go, glm::vec2 fraction = {0.5f, 0.5f}) {
        engine::Canvas::ForceUpdateCanvases();
        glm::vec2 c[4];
        go->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
        return c[0] + (c[2] - c[0]) * fraction;
    }

    void Step(int frames = 1) { world_.StepFrames(frames, kDt); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    void Down(glm::vec2 p) {
        touch().Down(kFinger, p);
        Step();
    }
    void Move(glm::vec2 p) {
        touch().Move(kFinger, p);
        Step();
    }
    void Up(glm::vec2 p) {
        touch().Up(kFinger, p);
        Step();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
    // Taps the element and lets an animated button finish its release animation.
    void Tap(engine::GameObject* go) {
        Tap(PointIn(go));
        StepSeconds(0.2f);
    }

private:
    static constexpr int kFinger = 0;
    engine::Touchscreen& touch() { return world_.GetSystem<engine::InputSystem>().touchscreen(); }
    engine::World& world_;
};
