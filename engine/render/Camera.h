#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A view into the scene: a vertical field of view over the screen. Screen points are pixels
// from the bottom-left corner; viewport points run from (0, 0) there to (1, 1) at the top right.
class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    // The layers it draws (bit n = layer n; authored as a number or a list of layer names).
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    // Cameras draw in order of depth; one deeper than the main camera draws its layers over
    // the world's picture (the held tool's camera).
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    int pixelWidth() const { return screenWidth(); }
    int pixelHeight() const { return screenHeight(); }
    float aspect() const;

    Ray ScreenPointToRay(glm::vec3 screenPoint) const;
    Ray ViewportPointToRay(glm::vec3 viewportPoint) const;
    // The ray through the middle of the screen (the crosshair).
    Ray CenterRay() const { return ViewportPointToRay({0.5f, 0.5f, 0.f}); }
    // z of a screen point is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 worldPoint) const;

    // The first enabled camera tagged "MainCamera" in the current world, or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    // The size of the screen the cameras draw to; the window program keeps it current.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Camera>& t);

private:
    // Place in the list of enabled cameras, so switching one off does not search it.
    SlotList<Camera>::Place enabledPlace_;
    glm::vec3 ViewDirection(float vx, float vy) const;  // unnormalised, z = 1, camera space

    float fieldOfView_ = 60.f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.f;
    LayerMask cullingMask_{~0};
    float depth_ = 0.f;
};

}  // namespace engine
