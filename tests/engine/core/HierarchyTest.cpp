#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"

namespace {

constexpr float kEps = 1e-4f;

void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(EulerConventions, YawPitchRollDirections) {
    // Positive yaw turns +Z toward +X; positive pitch tilts forward downward.
    ExpectVec(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVec(engine::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(EulerConventions, RoundTripGivesAnglesIn0To360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 1}, {0, 0, 0}, {45, 180, 270}};
    for (auto e : cases) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        glm::quat a = engine::EulerToQuat(e), b = engine::EulerToQuat(back);
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformHierarchy, WorldAndLocalFollowTheParent) {
    engine::World world;
    auto* parent = world.CreateGameObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = world.CreateGameObject("child", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    ExpectVec(child->transform()->position(), {12, 0, 0});
    ExpectVec(child->transform()->forward(), {1, 0, 0});
    ExpectVec(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Re-parenting keeps the world pose by default.
    child->transform()->SetParent(nullptr);
    ExpectVec(child->transform()->position(), {12, 0, 0});
    ExpectVec(child->transform()->lossyScale(), {2, 2, 2});
    child->transform()->SetParent(parent->transform(), false);
    ExpectVec(child->transform()->localPosition(), {12, 0, 0});
}

TEST(TransformHierarchy, FindByPathAndSiblingOrder) {
    engine::World world;
    auto* root = world.CreateGameObject("Root");
    auto* a = world.CreateGameObject("A", root->transform());
    auto* b = world.CreateGameObject("B", root->transform());
    auto* leaf = world.CreateGameObject("Leaf", b->transform());
    EXPECT_EQ(root->transform()->Find("B/Leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("B/None"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("/Root/B/Leaf"), leaf);
    EXPECT_EQ(engine::GameObject::Find("Leaf"), leaf);
    b->SetActive(false);
    EXPECT_EQ(engine::GameObject::Find("/Root/B/Leaf"), nullptr) << "find skips inactive objects";
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An object can never become its own ancestor.
    root->transform()->SetParent(leaf->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

struct Tagged : engine::Behaviour {
    ENGINE_COMPONENT(Tagged)
public:
    int value = 0;
};

TEST(ComponentLookup, HierarchyOrderAndInactiveFilter) {
    engine::World world;
    auto* root = world.CreateGameObject("Root");
    auto* a = world.CreateGameObject("A", root->transform());
    auto* a1 = world.CreateGameObject("A1", a->transform());
    auto* b = world.CreateGameObject("B", root->transform());
    a->AddComponent<Tagged>()->value = 1;
    a1->AddComponent<Tagged>()->value = 2;
    b->AddComponent<Tagged>()->value = 3;
    auto all = root->GetComponentsInChildren<Tagged>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->value, 1);
    EXPECT_EQ(all[1]->value, 2);
    EXPECT_EQ(all[2]->value, 3);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentInChildren<Tagged>()->value, 3);
    EXPECT_EQ(a1->GetComponentInParent<Tagged>(true)->value, 2);
    EXPECT_EQ(b->transform()->GetComponentInParent<Tagged>()->value, 3);
}

struct Linker : engine::Behaviour {
    ENGINE_COMPONENT(Linker)
public:
    engine::Ref<engine::GameObject> inside;
    engine::Ref<engine::GameObject> outside;
    std::vector<engine::Ref<Tagged>> tags;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    static void Reflect(engine::TypeBuilder<Linker>& t) {
        t.Field("inside", &Linker::inside).Field("outside", &Linker::outside).Field("tags", &Linker::tags);
    }
};

TEST(Instantiate, DeepCopiesAndPointsInnerReferencesAtTheCopy) {
    engine::TypeRegistry::Register([] {
        engine::TypeInfo info;
        info.name = "Linker";
        info.componentToSelf = [](engine::Component* c) -> void* { return static_cast<Linker*>(c); };
        engine::detail::ReflectInto<Linker>(info);
        return info;
    }());
    engine::World world;
    auto* other = world.CreateGameObject("Other");
    auto* tmpl = world.CreateGameObject("Template");
    tmpl->SetActive(false);  // a template waits inactive in the scene
    auto* child = world.CreateGameObject("Child", tmpl->transform());
    child->AddComponent<Tagged>()->value = 7;
    auto* link = tmpl->AddComponent<Linker>();
    link->inside = child;
    link->outside = other;
    link->tags = {child->GetComponent<Tagged>()};

    auto* copy = engine::Instantiate(tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf()) << "the copy keeps the original's active flag";
    copy->SetActive(true);
    auto* cl = copy->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->awakeCount, 1);
    EXPECT_NE(cl->inside.Get(), child);
    EXPECT_EQ(cl->inside.Get(), copy->transform()->Find("Child")->gameObject());
    EXPECT_EQ(cl->outside.Get(), other);
    ASSERT_EQ(cl->tags.size(), 1u);
    EXPECT_EQ(cl->tags[0]->gameObject(), cl->inside.Get());
    EXPECT_EQ(cl->tags[0]->value, 7);
    EXPECT_NEAR(copy->transform()->position().z, 3.f, 1e-5f);
    // The copy is independent of the original.
    engine::Destroy(tmpl);
    world.Step(0.01f);
    EXPECT_TRUE(cl->inside);
}

}  // namespace
