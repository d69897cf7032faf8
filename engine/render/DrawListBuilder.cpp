#include "engine/render/DrawListBuilder.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/VirtualCamera.h"
#include "engine/window/DrawList3D.h"

namespace engine {

void DrawListBuilder::Gather(World& world, DrawList3D& out) {
    out.Clear();
    if (VirtualCamera* v = VirtualCamera::Live(); v && v->gameObject()->world() == &world) {
        out.hasCamera = true;
        out.cameraWorld = v->transform()->localToWorldMatrix();
        out.fieldOfView = v->lens().fieldOfView;
        out.nearClip = v->lens().nearClipPlane;
        out.farClip = v->lens().farClipPlane;
    } else if (Camera* c = Camera::main(); c && c->gameObject()->world() == &world) {
        out.hasCamera = true;
        out.cameraWorld = c->transform()->localToWorldMatrix();
        out.fieldOfView = c->fieldOfView();
        out.nearClip = c->nearClipPlane();
        out.farClip = c->farClipPlane();
    }
    for (Renderer* r : Renderer::Enabled(&world)) {
        if (!r->IsActiveAndEnabled()) continue;
        Material* m = r->sharedMaterial();
        Color color = m ? m->color : Color::White();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
            out.items.push_back({mesh->shape(), mesh->transform()->localToWorldMatrix(), color});
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            auto pts = line->WorldPositions();
            for (size_t i = 1; i < pts.size(); ++i) out.lines.push_back({pts[i - 1], pts[i], line->startColor()});
        }
    }
    for (GameObject* root : world.RootObjects()) {
        for (Outline* outline : root->GetComponentsInChildren<Outline>()) {
            if (!outline->IsActiveAndEnabled()) continue;
            for (MeshRenderer* mesh : outline->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
                if (!mesh->IsActiveAndEnabled()) continue;
                out.outlines.push_back(
                    {mesh->shape(), mesh->transform()->localToWorldMatrix(), outline->color(), outline->width()});
            }
        }
    }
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
