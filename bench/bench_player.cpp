// The player's hands in a store full of tappable things: one frame of the focus and tap steps with
// 500 interactables (shelves, boxes, tags) on the interactable layer, the aim sweeping across
// them so the focus changes hands, and a click every tenth frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/ActionData.h"
#include "game/player/Interactable.h"
#include "game/player/InteractionSystem.h"

namespace {

class BenchTarget : public Interactable {
    ENGINE_COMPONENT(BenchTarget)
public:
    int taps = 0;
    void OnInteractionAction(InteractionSystem*) override { ++taps; }
};

struct HandsScene {
    engine::World world;
    InteractionSystem* hands = nullptr;
    engine::Transform* camera = nullptr;
    std::vector<ActionData> actions{18};
    std::vector<Interactable*> targets;

    explicit HandsScene(int count) {
        engine::Log::SetConsoleEnabled(false);  // each focus change writes its line
        auto* cam = engine::GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 1.6f, -12});
        cam->AddComponent<engine::Camera>();
        camera = cam->transform();
        auto* point = engine::GameObject::Create("Crosshair", camera);
        point->transform()->SetLocalPosition({0, 0, 1});
        // Built dormant so its action list is set before it wakes and reads it.
        engine::ObjectTree tree;
        tree.root = tree.Add(engine::GameObject::CreateDormant("InteractionSystem"));
        hands = tree.root->AddComponent<InteractionSystem>();
        for (int i = 0; i < 18; ++i) {
            actions[static_cast<std::size_t>(i)].actionType = static_cast<ActionType>(i);
            hands->objectActions.push_back(&actions[static_cast<std::size_t>(i)]);
        }
        hands->RayStart = camera;
        hands->RayPoint = point->transform();
        hands->PlayerCamera = cam->GetComponent<engine::Camera>();
        world.Adopt(std::move(tree));
        // A 25 x 20 wall of shelf parts and boxes ahead, with a few default-layer pillars between.
        for (int i = 0; i < count; ++i) {
            auto* g = engine::GameObject::Create("Target");
            g->transform()->SetPosition({-12.f + (i % 25) * 1.f, 0.3f + (i / 25) * 0.25f, 0.f});
            g->SetLayer(InteractionSystem::InteractionLayer);
            g->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.2f, 0.4f});
            auto* t = g->AddComponent<BenchTarget>();
            t->ToOutline = g->AddComponent<engine::MeshRenderer>();
            targets.push_back(t);
        }
        for (int i = 0; i < 10; ++i) {
            auto* pillar = engine::GameObject::Create("Pillar");
            pillar->transform()->SetPosition({-10.f + i * 2.2f, 1.5f, -4.f});
            pillar->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 3.f, 0.3f});
        }
        world.StepFrames(2, 1.f / 60.f);
    }

    void Aim(int frame) {
        const float yaw = std::sin(frame * 0.05f) * 40.f;
        const float pitch = -std::sin(frame * 0.031f) * 8.f;
        camera->SetEulerAngles({pitch, yaw, 0});
    }
};

void BM_FocusAndTapSteps500Interactables(benchmark::State& state) {
    HandsScene scene(static_cast<int>(state.range(0)));
    auto& input = scene.world.GetSystem<engine::InputSystem>();
    const glm::vec2 centre(engine::Camera::screenWidth() / 2.f, engine::Camera::screenHeight() / 2.f);
    input.mouse().SetPosition(centre);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Aim(frame);
        if (frame % 10 == 0) input.mouse().Press(engine::MouseButton::Left);
        if (frame % 10 == 1) input.mouse().Release(engine::MouseButton::Left);
        input.LatchFrame(frame + 1000);
        ++frame;
        state.ResumeTiming();
        scene.hands->FocusStep();
        scene.hands->TapStep();
    }
    int taps = 0;
    for (Interactable* t : scene.targets) taps += static_cast<BenchTarget*>(t)->taps;
    state.counters["taps"] = taps;
}
BENCHMARK(BM_FocusAndTapSteps500Interactables)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same scene's per-frame long-press steps of every interactable (none tracking a press).
void BM_LongPressStepsOf500Interactables(benchmark::State& state) {
    HandsScene scene(500);
    for (auto _ : state)
        for (Interactable* t : scene.targets) t->Update();
}
BENCHMARK(BM_LongPressStepsOf500Interactables)->Unit(benchmark::kMicrosecond);

}  // namespace
