/*
 * Rebuilds one frame's draw list from a single world. The view comes first, then the overlay
 * cameras, then renderers, labels, outlines and particles, and last the directional light.
 * Components are filtered by world and by being active, because the cameras come from static
 * lookups that are not tied to the world passed in. Poses, colours and sizes are copied into the
 * list, but label texts and texture names are stored as addresses of the strings their owners
 * hold.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/DrawList3D.h"

namespace engine {
namespace {
// Blends all four channels, alpha included. t is not clamped; Gather passes values from 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void DrawListBuilder::Gather(World& world, DrawList3D& out) {
    out.Clear();
    Camera* main = Camera::main();
    // The main camera is looked up in the current world, which need not be the one being gathered.
    if (main && main->gameObject()->world() != &world) main = nullptr;
    // A live virtual camera wins over the main camera for pose and lens only. The culling mask and
    // the overlays below still come from the main camera; without one, the mask stays at all
    // layers, as Clear left it.
    if (VirtualCamera* v = VirtualCamera::Live(); v && v->gameObject()->world() == &world) {
        out.hasCamera = true;
        out.cameraWorld = v->transform()->localToWorldMatrix();
        out.fieldOfView = v->lens().fieldOfView;
        out.nearClip = v->lens().nearClipPlane;
        out.farClip = v->lens().farClipPlane;
    } else if (main) {
        out.hasCamera = true;
        out.cameraWorld = main->transform()->localToWorldMatrix();
        out.fieldOfView = main->fieldOfView();
        out.nearClip = main->nearClipPlane();
        out.farClip = main->farClipPlane();
    }
    if (main) {
        out.cullingMask = main->cullingMask();
        // Deeper cameras draw their layers over the picture, shallowest first.
        std::vector<Camera*> deeper;
        // The depth must be strictly greater, so a camera level with the main one adds no overlay.
        for (Camera* c : Camera::allCameras())
            if (c != main && c->gameObject()->world() == &world && c->IsActiveAndEnabled() && c->depth() > main->depth())
                deeper.push_back(c);
        // A stable sort keeps cameras of equal depth in the order allCameras gave them.
        std::stable_sort(deeper.begin(), deeper.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
        for (Camera* c : deeper)
            out.overlays.push_back({c->transform()->localToWorldMatrix(), c->fieldOfView(), c->nearClipPlane(),
                                    c->farClipPlane(), c->cullingMask()});
    }
    out.renderScale = QualitySettings::renderScale();

    for (Renderer* r : Renderer::Enabled(&world)) {
        if (!r->IsActiveAndEnabled()) continue;
        const Material* m = r->sharedMaterial();
        const Color color = m ? m->color : Color::White();
        const int layer = r->gameObject()->layer();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            // An empty texture name becomes null, which the draw list reads as no picture.
            const std::string* texture = m && !m->mainTexture.empty() ? &m->mainTexture : nullptr;
            out.items.push_back({mesh->shape(), mesh->transform()->localToWorldMatrix(), color, texture, layer});
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            const auto pts = line->WorldPositions();
            // n is the number of segments. Three points give n = 2, so the segments run from 0 to
            // 0.5 and from 0.5 to 1, and neighbours meet with the same colour and width. The share
            // goes by point index, not by distance along the line.
            const float n = pts.size() > 1 ? static_cast<float>(pts.size() - 1) : 1.f;
            for (size_t i = 1; i < pts.size(); ++i) {
                const float t0 = static_cast<float>(i - 1) / n, t1 = static_cast<float>(i) / n;
                out.lines.push_back({pts[i - 1], pts[i], Mix(line->startColor(), line->endColor(), t0),
                                     Mix(line->startColor(), line->endColor(), t1),
                                     Mathf::Lerp(line->startWidth(), line->endWidth(), t0),
                                     Mathf::Lerp(line->startWidth(), line->endWidth(), t1), layer});
            }
        }
    }
    for (TextLabel3D* label : TextLabel3D::Enabled(&world)) {
        if (!label->IsActiveAndEnabled() || label->text().empty()) continue;
        // A font size of 4 becomes a line height of 0.4 metres.
        out.texts.push_back({&label->text(), label->transform()->localToWorldMatrix(), label->color(),
                             label->fontSize() * 0.1f, label->gameObject()->layer()});
    }
    for (Outline* outline : Outline::Enabled(&world)) {
        if (!outline->IsActiveAndEnabled() || outline->width() <= 0.f) continue;
        const bool throughWalls = outline->mode() != OutlineMode::OutlineVisible;
        for (MeshRenderer* mesh : outline->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            if (!mesh->IsActiveAndEnabled()) continue;
            // The layer is that of the mesh's own object, so a child on another layer than the
            // outline's object is culled by its own layer.
            out.outlines.push_back({mesh->shape(), mesh->transform()->localToWorldMatrix(), outline->color(), outline->width(),
                                    throughWalls, mesh->gameObject()->layer()});
        }
    }
    for (ParticleEmitter* emitter : ParticleEmitter::Enabled(&world)) {
        if (!emitter->IsActiveAndEnabled()) continue;
        const int layer = emitter->gameObject()->layer();
        for (const auto& p : emitter->particles()) {
            Color c = emitter->startColor();
            // Particles fade out evenly: a start alpha of 0.8 with half the life left gives 0.4.
            c.a *= emitter->LifeLeft(p);
            out.particles.push_back({p.position, emitter->startSize(), c, layer});
        }
    }
    // The first root object holding an active directional light decides, and the search ends
    // there. When none is found, the light fields keep what they held before, since Clear does not
    // reset them.
    for (GameObject* root : world.RootObjects()) {
        Light* light = nullptr;
        for (Light* l : root->GetComponentsInChildren<Light>())
            if (l->IsActiveAndEnabled() && l->type() == LightType::Directional) {
                light = l;
                break;
            }
        if (!light) continue;
        out.lightDirection = light->transform()->forward();
        out.lightColor = light->FinalColor();
        out.lightIntensity = light->intensity();
        break;
    }
}

}  // namespace engine
