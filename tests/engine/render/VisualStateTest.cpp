/*
 * Drives the rendering components through a real World and checks both the state they keep and the
 * list that DrawListBuilder::Gather makes from them. Time advances only through StepFrames and
 * StepSeconds, so animation and particle results follow from step count times step length. Each
 * test gets its own World from the fixture, but the quality level is static, so the tests that
 * change it leave it at 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList3D.h"

namespace {

using namespace engine;

class VisualState : public ::testing::Test {
protected:
    World world;
};

TEST_F(VisualState, MaterialCopiesStayOnTheirRenderer) {
    Material* shared = Material::Create("Lamp");
    shared->color = Color::Red();
    auto* a = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // material() gives this renderer its own copy on first use and returns the same one
    // afterwards, so painting A changes neither the shared material nor B.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->color = Color::Green();
    EXPECT_EQ(shared->color, Color::Red());
    EXPECT_EQ(b->sharedMaterial()->color, Color::Red());
    // Replacing one entry of the shared array by a painted copy, as a car body does.
    Material* body = Material::Create("Body");
    Material* glass = Material::Create("Glass");
    b->SetSharedMaterials({glass, body});
    // One entry is swapped in this array, which is then handed back whole. The glass keeps slot 0,
    // and the body material keeps its white because only the instantiated copy is painted.
    auto mats = b->sharedMaterials();
    Material* paint = Material::Instantiate(mats[1]);
    paint->color = {0.2f, 0.3f, 0.9f, 1};
    mats[1] = paint;
    b->SetSharedMaterials(mats);
    EXPECT_EQ(b->sharedMaterials()[1]->color, paint->color);
    EXPECT_EQ(body->color, Color::White());
    // A renderer without material gets a fresh one on demand.
    auto* c = world.CreateGameObject("C")->AddComponent<MeshRenderer>();
    ASSERT_NE(c->material(), nullptr);
}

TEST_F(VisualState, RendererBoundsFollowShapeAndTransform) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 scale;
        glm::vec3 extents;
    };
    // Extents are half sizes: a unit cube scaled to 2 on X gives 1, a capsule is 2 tall and gives
    // 1 on Y, and a plane is 10 by 10 and gives 5. The plane is flat on Y, the quad on Z.
    const Case cases[] = {
        {PrimitiveShape::Cube, {2, 1, 1}, {1, 0.5f, 0.5f}},
        {PrimitiveShape::Capsule, {1, 1, 1}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Plane, {1, 1, 1}, {5, 0, 5}},
        {PrimitiveShape::Quad, {3, 3, 1}, {1.5f, 1.5f, 0}},
    };
    for (const auto& c : cases) {
        GameObject* g = world.CreateGameObject("R");
        g->transform()->SetPosition({1, 2, 3});
        g->transform()->SetLocalScale(c.scale);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetShape(c.shape);
        Bounds b = r->bounds();
        EXPECT_NEAR(b.center.y, 2.f, 1e-5f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5f) << static_cast<int>(c.shape);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5f) << static_cast<int>(c.shape);
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-5f) << static_cast<int>(c.shape);
    }
    // Turned a quarter about Y, a long cube's box swaps its X and Z sizes.
    GameObject* g = world.CreateGameObject("Turned");
    g->transform()->SetLocalScale({4, 1, 1});
    g->transform()->SetEulerAngles({0, 90, 0});
    Bounds b = g->AddComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.f, 1e-4f);
}

TEST_F(VisualState, AnimatorPlaysOrderedStatesAndCrossFades) {
    auto* anim = world.CreateGameObject("Model")->AddComponent<Animator>();
    anim->SetStates({{"Walk", 1.f, true}, {"Idle", 2.f, true}, {"Buy", 0.5f, false}});
    // The component was added before it had any states. Switching it off and on makes the enable
    // step run again with the states in place.
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->currentState(), "Walk");  // the first state plays when enabled
    EXPECT_EQ(anim->stateName(2), "Buy");
    EXPECT_TRUE(anim->CrossFade("Idle", 0.1f));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(anim->previousState(), "Walk");
    EXPECT_TRUE(anim->IsInTransition());
    world.StepFrames(3, 0.02f);
    // Three steps of 0.02 s are 0.06 s of a 0.1 s fade, hence 0.6. Three more reach 0.12 s and end
    // it.
    EXPECT_NEAR(anim->transitionProgress(), 0.6f, 1e-3f);
    world.StepFrames(3, 0.02f);
    EXPECT_FALSE(anim->IsInTransition());
    // The fade lasts 0.5 of Buy's own length, so 0.25 s. After 10 steps 0.2 s have passed and it
    // still blends; after 15 steps it is 0.3 s and the fade is over.
    EXPECT_TRUE(anim->CrossFadeNormalized("Buy", 0.5f));  // half of 0.5 s
    world.StepFrames(10, 0.02f);
    EXPECT_TRUE(anim->IsInTransition());
    world.StepFrames(5, 0.02f);
    EXPECT_FALSE(anim->IsInTransition());
    // A state's time counts from the start of its fade, not from the end: 0.3 s of 0.5 s is 0.6.
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-3f);
    anim->Stop();
    world.StepFrames(10, 0.02f);
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-3f);  // the pose froze
    EXPECT_TRUE(anim->Play(1));
    EXPECT_TRUE(anim->isPlaying());
    LogCapture log;
    // An unknown name and an index out of range both fail with a log entry, and Idle, started by
    // Play(1), stays current.
    EXPECT_FALSE(anim->CrossFade("Dance", 0.1f));
    EXPECT_FALSE(anim->Play(7));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(log.Count("has no state"), 2);
}

TEST_F(VisualState, ClipPlayerPlaysNamedClipsToTheirEnd) {
    auto* lid = world.CreateGameObject("Box")->AddComponent<ClipPlayer>();
    lid->SetClips({{"Open", 0.5f, false}, {"Close", 0.5f, false}});
    EXPECT_FALSE(lid->isPlaying());
    EXPECT_TRUE(lid->Play("Open"));
    EXPECT_TRUE(lid->IsPlaying("Open"));
    // Ten steps are 0.2 s of the 0.5 s clip, and twenty more make 0.6 s, past its end. The clip
    // then no longer plays, but its name can still be read.
    world.StepFrames(10, 0.02f);
    EXPECT_TRUE(lid->isPlaying());
    world.StepFrames(20, 0.02f);
    EXPECT_FALSE(lid->isPlaying());
    EXPECT_EQ(lid->currentClip(), "Open");
    LogCapture log;
    EXPECT_FALSE(lid->Play("Shake"));
    EXPECT_TRUE(log.Contains("has no clip \"Shake\""));
}

TEST_F(VisualState, ParticleEmitterRateEmissionAndShape) {
    GameObject* car = world.CreateGameObject("Car");
    auto* body = car->AddComponent<MeshRenderer>();
    auto* spray = world.CreateGameObject("Spray")->AddComponent<ParticleEmitter>();
    EXPECT_TRUE(spray->isPlaying());  // plays on awake
    spray->Stop();
    spray->SetShapeMeshRenderer(body);
    spray->SetRateOverTime(50.f);
    spray->SetStartLifetime(10.f);
    world.StepSeconds(1.f, 0.02f);
    EXPECT_EQ(spray->emittedTotal(), 0);
    spray->Play();
    world.StepSeconds(1.f, 0.02f);
    // A rate of 50 per second over 50 steps of 0.02 s gives about 50; the tolerance of 1 allows
    // for rounding in the step times.
    EXPECT_NEAR(static_cast<double>(spray->emittedTotal()), 50.0, 1.0);
    spray->SetEmissionEnabled(false);
    EXPECT_FALSE(spray->isEmitting());
    world.StepSeconds(1.f, 0.02f);
    EXPECT_NEAR(static_cast<double>(spray->emittedTotal()), 50.0, 1.0);
    EXPECT_EQ(spray->shapeType(), EmitterShape::MeshRenderer);
    EXPECT_EQ(spray->shapeMeshRenderer(), body);
    DestroyImmediate(car);
    // The emitter must not hand out a pointer to a destroyed renderer, so the getter gives null
    // once the car is gone.
    EXPECT_EQ(spray->shapeMeshRenderer(), nullptr);
}

TEST_F(VisualState, SmallStateComponents) {
    auto* outline = world.CreateGameObject("Focus")->AddComponent<Outline>();
    outline->SetMode(OutlineMode::OutlineAll);
    outline->SetColor({0, 1, 0, 1});
    outline->SetWidth(5.f);
    EXPECT_EQ(outline->width(), 5.f);
    outline->SetEnabled(false);
    EXPECT_FALSE(outline->IsEnabled());

    auto* hose = world.CreateGameObject("Hose")->AddComponent<LineRenderer>();
    hose->SetPositionCount(2);
    hose->SetPosition(0, {0, 1, 0});
    hose->SetPosition(1, {2, 1, 0});
    // Only indexes 0 and 1 exist after SetPositionCount(2). The write at 5 neither grows the line
    // nor moves its bounds, whose center stays halfway between (0, 1, 0) and (2, 1, 0).
    hose->SetPosition(5, {9, 9, 9});  // ignored
    EXPECT_EQ(hose->GetPosition(1), glm::vec3(2, 1, 0));
    EXPECT_EQ(hose->bounds().center, glm::vec3(1, 1, 0));

    auto* label = world.CreateGameObject("Label")->AddComponent<TextLabel3D>();
    label->SetText("<color=red>Too expensive</color>");
    EXPECT_EQ(label->text(), "<color=red>Too expensive</color>");

    auto* light = world.CreateGameObject("Sun")->AddComponent<Light>();
    light->SetUseColorTemperature(true);
    light->SetColorTemperature(3000.f);
    Color warm = light->FinalColor();
    EXPECT_GT(warm.r, warm.b);
    light->SetColorTemperature(6600.f);
    EXPECT_NEAR(light->FinalColor().b, 1.f, 0.05f);

    auto* vcam = world.CreateGameObject("Rig")->AddComponent<VirtualCamera>();
    vcam->lens().fieldOfView = 80.f;
    EXPECT_EQ(VirtualCamera::Live(), vcam);
}

TEST_F(VisualState, QualityLevels) {
    LogCapture log;
    EXPECT_EQ(QualitySettings::count(), 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // With two levels, 5 falls back to the last one, 1, and is logged.
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(log.Contains("Quality level 5 does not exist"));
    QualitySettings::SetQualityLevel(1);
}

TEST_F(VisualState, DrawListCarriesCameraLightAndShapes) {
    GameObject* camObj = world.CreateGameObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>()->SetFieldOfView(70.f);
    GameObject* box = world.CreateGameObject("Box");
    box->transform()->SetPosition({0, 1, 4});
    auto* r = box->AddComponent<MeshRenderer>();
    r->SetShape(PrimitiveShape::Sphere);
    r->material()->color = Color::Red();
    world.CreateGameObject("Hidden")->AddComponent<MeshRenderer>()->SetEnabled(false);
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    sun->SetIntensity(2.f);
    DrawList3D list;
    DrawListBuilder::Gather(world, list);
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.fieldOfView, 70.f);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].shape, PrimitiveShape::Sphere);
    EXPECT_EQ(list.items[0].color, Color::Red());
    // Column 3 of a glm model matrix holds the translation, here the box's position.
    EXPECT_EQ(glm::vec3(list.items[0].model[3]), glm::vec3(0, 1, 4));
    EXPECT_EQ(list.lightIntensity, 2.f);
    // A live virtual camera drives the view.
    world.CreateGameObject("Rig")->AddComponent<VirtualCamera>()->lens().fieldOfView = 80.f;
    // The same list is filled again, so Gather must replace the old camera values; the virtual
    // camera's 80 wins over the main camera's 70.
    DrawListBuilder::Gather(world, list);
    EXPECT_EQ(list.fieldOfView, 80.f);
}

// Everything the window draws comes through the draw list: textures, texts, outlines, particles,
// line widths, the layers each camera draws and the quality's render scale.
TEST_F(VisualState, DrawListCarriesTheWorldsVisualState) {
    GameObject* camObj = world.CreateGameObject("Camera");
    camObj->SetTag("MainCamera");
    auto* mainCam = camObj->AddComponent<Camera>();
    const int tool = LayerMask::NameToLayer("Tool");
    ASSERT_GE(tool, 0);
    // The main camera leaves out just the Tool layer and the tool camera draws nothing else, so an
    // object on that layer belongs to the overlay alone.
    mainCam->SetCullingMask(~(1 << tool));
    auto* toolCam = world.CreateGameObject("Tool Camera")->AddComponent<Camera>();
    toolCam->SetCullingMask(1 << tool);
    toolCam->SetDepth(1.f);
    toolCam->SetFieldOfView(40.f);
    // A camera with a lower depth than the main one must not become an overlay, so only the tool
    // camera at depth 1 is expected there.
    auto* behind = world.CreateGameObject("Behind")->AddComponent<Camera>();
    behind->SetDepth(-1.f);

    GameObject* floor = world.CreateGameObject("Floor");
    auto* floorRenderer = floor->AddComponent<MeshRenderer>();
    floorRenderer->material()->mainTexture = "Textures/FloorTiles.png";
    GameObject* held = world.CreateGameObject("Held");
    held->SetLayer(tool);
    held->AddComponent<MeshRenderer>();
    auto* outline = held->AddComponent<Outline>();
    outline->SetColor(Color::Red());
    outline->SetWidth(4.f);
    world.CreateGameObject("Part", held->transform())->AddComponent<MeshRenderer>()->SetShape(PrimitiveShape::Sphere);
    auto* label = world.CreateGameObject("Price")->AddComponent<TextLabel3D>();
    label->SetText("$1.99");
    label->SetFontSize(2.f);
    world.CreateGameObject("Blank")->AddComponent<TextLabel3D>();
    auto* hose = world.CreateGameObject("Hose")->AddComponent<LineRenderer>();
    hose->SetPositions({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    // The width runs from 0.2 at the first point to 0 at the last. The middle of the three points
    // gets 0.1, where the first segment ends and the second begins.
    hose->SetWidth(0.2f, 0.0f);
    auto* spray = world.CreateGameObject("Spray")->AddComponent<ParticleEmitter>();
    spray->SetStartSize(0.3f);
    spray->SetStartSpeed(2.f);
    // Continuous emission is off so that the particles in the list are exactly the three from
    // Emit.
    spray->SetEmissionEnabled(false);
    spray->Emit(3);
    // One step of 0.1 s at speed 2 carries each particle 0.2 from where it started.
    world.StepFrames(1, 0.1f);

    DrawList3D list;
    // The level takes effect when the list is gathered, so each change needs a new Gather before
    // renderScale is read.
    QualitySettings::SetQualityLevel(0);
    DrawListBuilder::Gather(world, list);
    EXPECT_FLOAT_EQ(list.renderScale, 0.5f);
    QualitySettings::SetQualityLevel(1);
    DrawListBuilder::Gather(world, list);
    EXPECT_FLOAT_EQ(list.renderScale, 1.f);

    EXPECT_EQ(list.cullingMask, ~(1 << tool));
    ASSERT_EQ(list.overlays.size(), 1u) << "only the deeper camera draws over the picture";
    EXPECT_EQ(list.overlays[0].cullingMask, 1 << tool);
    EXPECT_EQ(list.overlays[0].fieldOfView, 40.f);

    // Items come in the order the renderers were added: Floor, Held, Part. The indexes below rely
    // on that order.
    ASSERT_EQ(list.items.size(), 3u);
    ASSERT_NE(list.items[0].texture, nullptr);
    EXPECT_EQ(*list.items[0].texture, "Textures/FloorTiles.png");
    EXPECT_EQ(list.items[1].texture, nullptr);
    EXPECT_EQ(list.items[1].layer, tool);
    ASSERT_EQ(list.outlines.size(), 2u) << "every mesh of the outlined object and its children";
    EXPECT_EQ(list.outlines[0].color, Color::Red());
    EXPECT_EQ(list.outlines[0].width, 4.f);
    EXPECT_TRUE(list.outlines[0].throughWalls);
    EXPECT_EQ(list.outlines[1].shape, PrimitiveShape::Sphere);

    ASSERT_EQ(list.texts.size(), 1u) << "empty labels draw nothing";
    EXPECT_EQ(*list.texts[0].text, "$1.99");
    // A font size of 2 gives a line height of 0.2, a tenth of it.
    EXPECT_FLOAT_EQ(list.texts[0].lineHeight, 0.2f);

    ASSERT_EQ(list.lines.size(), 2u);
    EXPECT_FLOAT_EQ(list.lines[0].widthA, 0.2f);
    EXPECT_FLOAT_EQ(list.lines[0].widthB, 0.1f);
    EXPECT_FLOAT_EQ(list.lines[1].widthB, 0.f);

    ASSERT_EQ(list.particles.size(), 3u);
    EXPECT_FLOAT_EQ(list.particles[0].size, 0.3f);
    EXPECT_NEAR(glm::length(list.particles[0].position), 0.2f, 1e-4f) << "they fly at their speed";
    EXPECT_LT(list.particles[0].color.a, 1.f) << "and fade over their life";

    // Switched off, each is gone from the next frame's list.
    outline->SetEnabled(false);
    label->SetEnabled(false);
    // The emitter goes by deactivating its object, the other two by disabling the component;
    // either way the entries gathered earlier must vanish.
    spray->gameObject()->SetActive(false);
    DrawListBuilder::Gather(world, list);
    EXPECT_TRUE(list.outlines.empty());
    EXPECT_TRUE(list.texts.empty());
    EXPECT_TRUE(list.particles.empty());
}

// The sun's colour and intensity reach the draw list every frame (day and night).
TEST_F(VisualState, TheLightChangesReachTheNextFrame) {
    auto* sun = world.CreateGameObject("Sun")->AddComponent<Light>();
    DrawList3D list;
    for (float intensity : {1.f, 0.2f}) {
        sun->SetIntensity(intensity);
        sun->SetColor({1.f, 0.5f, 0.3f, 1.f});
        // One list serves both rounds, so the second intensity, 0.2, shows that Gather reads the
        // light anew instead of keeping the first value.
        DrawListBuilder::Gather(world, list);
        EXPECT_EQ(list.lightIntensity, intensity);
        EXPECT_EQ(list.lightColor, (Color{1.f, 0.5f, 0.3f, 1.f}));
    }
}

}  // namespace

// Renderers draw in the order they were switched on: one switched off leaves the list at once,
// the rest keep their order (also after the list closes its gaps), and one switched on again, or
// a new one, draws after all the others. Another world's renderers never reach this world's list.
TEST_F(VisualState, SwitchingRenderersOnAndOffKeepsTheDrawOrder) {
    // The second world stays alive through the whole test, so its renderer exists during each
    // check and would show up as an extra item if the worlds were mixed.
    std::optional<World> other;
    other.emplace();
    other->CreateGameObject("Elsewhere")->AddComponent<MeshRenderer>();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 600; ++i) {
        GameObject* g = world.CreateGameObject("Product " + std::to_string(i));
        g->transform()->SetPosition({static_cast<float>(i), 0, 0});
        renderers.push_back(g->AddComponent<MeshRenderer>());
    }
    // The expected drawing order, which off and on update beside each real change. on appends at
    // the back, because a renderer switched on again draws last and does not get its old place
    // back.
    std::vector<int> order(600);
    std::iota(order.begin(), order.end(), 0);
    auto off = [&](int i) { std::erase(order, i); };
    auto on = [&](int i) { order.push_back(i); };
    // Gathers a fresh list and turns each item back into an index: renderer i stands at x = i, so
    // the rounded x translation identifies it.
    auto drawn = [&] {
        DrawList3D list;
        DrawListBuilder::Gather(world, list);
        std::vector<int> ids;
        for (const auto& item : list.items) ids.push_back(static_cast<int>(std::lround(item.model[3].x)));
        return ids;
    };
    ASSERT_EQ(drawn(), order);

    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"every third switched off", [&] { for (int i = 0; i < 600; i += 3) { renderers[i]->SetEnabled(false); off(i); } }},
        {"a run of objects deactivated (the list closes its gaps)", [&] {
             for (int i = 100; i < 400; ++i) {
                 // Multiples of 3 were disabled by the step before. Their objects stay active, so
                 // a later SetEnabled(true) on 300 is enough to draw it again. The other 200 in
                 // the range go here, leaving 200 drawn.
                 if (i % 3 == 0) continue;
                 renderers[i]->gameObject()->SetActive(false);
                 off(i);
             }
         }},
        {"some switched on again", [&] { for (int i : {3, 0, 300, 597}) { renderers[i]->SetEnabled(true); on(i); } }},
        {"objects activated again", [&] { for (int i : {250, 101}) { renderers[i]->gameObject()->SetActive(true); on(i); } }},
        {"switching off twice or on twice changes nothing", [&] {
             // Index 1 goes off once, and the second call has nothing left to remove. Index 2 is
             // already on, so it must keep its place near the front rather than move to the end.
             renderers[1]->SetEnabled(false);
             renderers[1]->SetEnabled(false);
             off(1);
             renderers[2]->SetEnabled(true);
         }},
        {"destroyed at once", [&] { for (int i : {2, 597, 450}) { DestroyImmediate(renderers[i]->gameObject()); off(i); } }},
        {"a new one", [&] {
             GameObject* g = world.CreateGameObject("Late");
             g->transform()->SetPosition({1000, 0, 0});
             g->AddComponent<MeshRenderer>();
             // 1000 lies outside the 600 indexes, so the new renderer cannot be mistaken for
             // another one.
             on(1000);
         }},
        {"almost all switched off", [&] {
             // Objects 2, 597 and 450 are destroyed by now and their pointers dangle, so the index
             // tests must come before IsActiveAndEnabled is called. Multiples of 7 that are still
             // on remain, as does the late one at 1000, which is not in the vector.
             for (int i = 0; i < 600; ++i)
                 if (i % 7 != 0 && i != 2 && i != 597 && i != 450 && renderers[i]->IsActiveAndEnabled()) {
                     renderers[i]->SetEnabled(false);
                     off(i);
                 }
         }},
    };
    // The steps build on each other and cannot be reordered freely: 597 is disabled in the first,
    // comes back in the third and is destroyed later. Comparing after each step names the one that
    // broke the order.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        EXPECT_EQ(drawn(), order);
    }
}
