/*
 * Converts points between screen, viewport and world space for a perspective camera, and keeps the
 * list of enabled cameras. A screen point is divided by the screen size into a viewport point from
 * 0 to 1, ViewDirection turns that into a camera-space direction, and the transform carries it
 * into the world; WorldToScreenPoint goes the other way. The screen size and the camera list are
 * shared by all cameras, so the lookups filter the list by the current world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
int g_width = 1280;
int g_height = 720;
// In the order they were enabled: the first main camera enabled is the main one.
SlotList<Camera>& Enabled() {
    static SlotList<Camera> all;
    return all;
}
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView_);
    t.Field("nearClipPlane", &Camera::nearClipPlane_);
    t.Field("farClipPlane", &Camera::farClipPlane_);
    t.Field("cullingMask", &Camera::cullingMask_);
    t.Field("depth", &Camera::depth_);
}

void Camera::SetScreenSize(int width, int height) {
    // A minimised window reports 0 x 0; rays then keep the last real shape.
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}
int Camera::screenWidth() { return g_width; }
int Camera::screenHeight() { return g_height; }

// The height is never zero, because SetScreenSize ignores such sizes.
float Camera::aspect() const { return static_cast<float>(g_width) / static_cast<float>(g_height); }

// enabledPlace_ ties the camera to its entry in the list; OnDisable needs it to remove the same
// entry.
void Camera::OnEnable() { Enabled().Add(this, enabledPlace_); }
void Camera::OnDisable() { Enabled().Remove(enabledPlace_); }

Camera* Camera::main() {
    World* w = World::Current();
    return Enabled().FindFirst([w](Camera* c) {
        return c->gameObject() && c->gameObject()->world() == w && c->gameObject()->CompareTag("MainCamera");
    });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    Enabled().ForEach([&](Camera* c) {
        if (c->gameObject() && c->gameObject()->world() == w) out.push_back(c);
    });
    return out;
}

glm::vec3 Camera::ViewDirection(float vx, float vy) const {
    // The clamp keeps the tangent positive and finite. With a 60 degree field of view at 1280 x
    // 720, tanHalf is about 0.577 and the aspect 1.778, so viewport point (1, 0.5) gives (1.026,
    // 0, 1).
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView_, 1e-3f, 179.f)) * 0.5f);
    return glm::vec3((vx * 2.f - 1.f) * tanHalf * aspect(), (vy * 2.f - 1.f) * tanHalf, 1.f);
}

Ray Camera::ViewportPointToRay(glm::vec3 viewportPoint) const {
    Transform* t = transform();
    // Left unnormalized on purpose: its z is 1, so multiplying by nearClipPlane_ lands exactly on
    // the near plane, off-centre points included.
    glm::vec3 local = ViewDirection(viewportPoint.x, viewportPoint.y);
    glm::quat rot = t ? t->rotation() : glm::quat(1, 0, 0, 0);
    glm::vec3 pos = t ? t->position() : glm::vec3(0.f);
    // The ray starts on the near plane, as the picture does.
    return Ray{pos + rot * (local * nearClipPlane_), glm::normalize(rot * local)};
}

Ray Camera::ScreenPointToRay(glm::vec3 screenPoint) const {
    return ViewportPointToRay({screenPoint.x / static_cast<float>(g_width), screenPoint.y / static_cast<float>(g_height), 0.f});
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    Transform* t = transform();
    glm::vec3 local = ViewDirection(screenPoint.x / static_cast<float>(g_width), screenPoint.y / static_cast<float>(g_height));
    // screenPoint.z is therefore the depth along the view axis, not the straight distance from the
    // camera.
    glm::vec3 p = local * screenPoint.z;
    return t ? t->position() + t->rotation() * p : p;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 worldPoint) const {
    Transform* t = transform();
    glm::vec3 local = t ? glm::inverse(t->rotation()) * (worldPoint - t->position()) : worldPoint;
    float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView_, 1e-3f, 179.f)) * 0.5f);
    float z = local.z;
    // Keeps the divisions below finite for a point level with the camera, without changing its
    // side. The depth returned is still the real local.z, negative for a point behind the camera.
    if (std::abs(z) < 1e-6f) z = z < 0.f ? -1e-6f : 1e-6f;
    float x = local.x / (z * tanHalf * aspect());
    float y = local.y / (z * tanHalf);
    return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    glm::vec3 v = WorldToViewportPoint(worldPoint);
    // The depth passes through unscaled, in the form ScreenToWorldPoint expects.
    return {v.x * static_cast<float>(g_width), v.y * static_cast<float>(g_height), v.z};
}

}  // namespace engine
