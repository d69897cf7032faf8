/*
 * Drives the main camera from the virtual camera that wins on priority. Enabled instances sit in a
 * registry; in LateUpdate each asks Live() whether it is the winner, and only that one writes its
 * pose and lens to the main camera.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VirtualCamera);

namespace {
// In the order they were enabled: of equal priorities, the last enabled is live.
SlotList<VirtualCamera>& Enabled() {
    static SlotList<VirtualCamera> all;
    return all;
}
}  // namespace

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("lens", &VirtualCamera::lens_);
    t.Field("priority", &VirtualCamera::priority_);
}

void VirtualCamera::OnEnable() { Enabled().Add(this, enabledPlace_); }
void VirtualCamera::OnDisable() { Enabled().Remove(enabledPlace_); }

void VirtualCamera::LateUpdate() {
    if (Live() != this) return;
    Camera* main = Camera::main();
    if (!main || main->gameObject()->world() != gameObject()->world()) return;
    // When both components share a transform the pose already matches, so only the lens is copied.
    if (main->transform() != transform()) main->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    main->SetFieldOfView(lens_.fieldOfView);
    main->SetNearClipPlane(lens_.nearClipPlane);
    main->SetFarClipPlane(lens_.farClipPlane);
}

VirtualCamera* VirtualCamera::Live() {
    World* w = World::Current();
    VirtualCamera* best = nullptr;
    Enabled().ForEach([&](VirtualCamera* v) {
        // The >= lets a later entry replace an equal one: priorities 10, 5, 10 in enabling order
        // pick the third. Cameras outside the current world are passed over.
        if (v->gameObject() && v->gameObject()->world() == w && (!best || v->priority_ >= best->priority_)) best = v;
    });
    return best;
}

}  // namespace engine
