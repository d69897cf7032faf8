/*
 * Checks the camera's conversions between screen, viewport and world, the choice of the main
 * camera, and picking through a physics ray. Screen coordinates depend on a static size, which the
 * fixture sets to 1600 by 900 before each test and puts back to 1280 by 720 afterwards. The pixel
 * positions in the tests are worked out for that size, with y counted upward from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

// Compares the components one by one, so tol bounds the error per axis and not the distance
// between the points.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Camera::SetScreenSize(1600, 900); }
    void TearDown() override { Camera::SetScreenSize(1280, 720); }
    Camera* MakeCamera(const std::string& tag = "MainCamera") {
        GameObject* g = world.CreateGameObject("Camera");
        g->SetTag(tag);
        return g->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, ScreenRaysFollowFieldOfViewAndPose) {
    Camera* cam = MakeCamera();
    // With a vertical field of view of 90 degrees the half height at distance 1 is tan(45) = 1, so
    // the top edge points along (0, 1, 1) and the right edge along (1600/900, 0, 1).
    cam->SetFieldOfView(90.f);
    cam->SetNearClipPlane(0.5f);
    struct Case {
        const char* name;
        glm::vec3 screen;
        glm::vec3 direction;  // camera at the origin looking along +Z
    };
    float aspect = 1600.f / 900.f;
    const Case cases[] = {
        {"centre", {800, 450, 0}, {0, 0, 1}},
        {"top edge", {800, 900, 0}, glm::normalize(glm::vec3(0, 1, 1))},
        {"right edge", {1600, 450, 0}, glm::normalize(glm::vec3(aspect, 0, 1))},
        {"bottom-left corner", {0, 0, 0}, glm::normalize(glm::vec3(-aspect, -1, 1))},
    };
    for (const auto& c : cases) {
        Ray r = cam->ScreenPointToRay(c.screen);
        ExpectNear(r.direction, c.direction, 1e-4f, c.name);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(r.origin, glm::vec3(0, 0, 1)), 0.5f, 1e-4f) << c.name;
    }
    ExpectNear(cam->CenterRay().direction, {0, 0, 1}, 1e-5f, "centre ray");
    ExpectNear(cam->ViewportPointToRay({1, 0.5f, 0}).direction, cases[2].direction, 1e-4f, "viewport right");

    // Turned to face +X and raised: rays turn and move with it.
    cam->transform()->SetPosition({0, 2, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});
    Ray r = cam->CenterRay();
    ExpectNear(r.direction, {1, 0, 0}, 1e-4f, "turned");
    // The yaw of 90 turns forward from +Z to +X, so the near plane's 0.5 is now added on X to the
    // position (0, 2, 0).
    ExpectNear(r.origin, {0.5f, 2, 0}, 1e-4f, "turned origin");
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({10, 30, 0});
    glm::vec3 world(4, 1, 12);
    glm::vec3 screen = cam->WorldToScreenPoint(world);
    // z carries the depth in front of the camera, which ScreenToWorldPoint needs to pick one point
    // along the ray.
    EXPECT_GT(screen.z, 0.f);
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f, "round trip");
    glm::vec3 centre = cam->WorldToViewportPoint(cam->transform()->position() + cam->transform()->forward() * 5.f);
    ExpectNear(centre, {0.5f, 0.5f, 5.f}, 1e-4f, "straight ahead");
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tool = MakeCamera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera();
    EXPECT_EQ(Camera::main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->SetEnabled(true);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main->gameObject()->SetActive(true);
    // Both cameras are active again here, so the untagged one is counted although main() does not
    // return it.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    DestroyImmediate(main->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    (void)tool;
}

TEST_F(CameraTest, TapRayFindsTheColliderUnderThePointer) {
    Camera* cam = MakeCamera();
    GameObject* box = world.CreateGameObject("Box");
    box->transform()->SetPosition({0, 0, 5});
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(cam->ScreenPointToRay({800, 450, 0}), hit, 100.f));
    EXPECT_EQ(hit.gameObject(), box);
    // The same height but 700 pixels right of the centre, so the ray passes beside the box.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({1500, 450, 0}), hit, 100.f));
    // Degenerate screen sizes are refused, so rays never divide by zero.
    Camera::SetScreenSize(0, 0);
    EXPECT_EQ(Camera::screenWidth(), 1600);
}

}  // namespace
