/*
 * Checks how transforms, game objects and components behave as a tree: angle conventions, world
 * and local poses, child and root order, tags, component lookup and deep copies. Each test that
 * needs objects makes its own World and takes raw pointers from it, which stay usable only until
 * the object is destroyed. The longer tests compare the engine with a second answer worked out
 * separately, either from matrices or from plain vectors edited in step with the tree. Deferred
 * destruction shows only after a call to Step, so the order of Destroy, Step and the checks
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/TypeRegistry.h"

namespace {

constexpr float kEps = 1e-4f;

// The tolerance is absolute and applies to each component alone, which suits the small coordinates
// used here; much larger ones would lose that precision in a float.
void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(EulerConventions, YawPitchRollDirections) {
    // Positive yaw turns +Z toward +X; positive pitch tilts forward downward.
    ExpectVec(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Positive roll turns +X toward +Y.
    ExpectVec(engine::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

// The angles themselves may come back different, since {-10, -20, -30} cannot be returned within 0
// to 360 as written. So the test checks the range of each angle and then compares the rotations,
// not the triples.
TEST(EulerConventions, RoundTripGivesAnglesIn0To360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 1}, {0, 0, 0}, {45, 180, 270}};
    for (auto e : cases) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        glm::quat a = engine::EulerToQuat(e), b = engine::EulerToQuat(back);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // its absolute value accepts both.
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
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
    // then moved by the parent's (10, 0, 0) to give (12, 0, 0). The inverse below undoes these
    // steps in reverse order.
    ExpectVec(child->transform()->position(), {12, 0, 0});
    ExpectVec(child->transform()->forward(), {1, 0, 0});
    ExpectVec(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Re-parenting keeps the world pose by default.
    child->transform()->SetParent(nullptr);
    ExpectVec(child->transform()->position(), {12, 0, 0});
    ExpectVec(child->transform()->lossyScale(), {2, 2, 2});
    // With false the local values are kept and the world pose is allowed to jump. As a root the
    // child had local position (12, 0, 0), so that is what it still has under the parent.
    child->transform()->SetParent(parent->transform(), false);
    ExpectVec(child->transform()->localPosition(), {12, 0, 0});
}

// The world pose is kept between reads: every change above or at a transform must show in its
// next read, whichever of position, rotation and scale was read before. The expected pose is
// worked out from the matrices, which keep nothing.
TEST(TransformHierarchy, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    engine::World world;
    auto* top = world.CreateGameObject("top")->transform();
    auto* middle = world.CreateGameObject("middle", top)->transform();
    auto* leaf = world.CreateGameObject("leaf", middle)->transform();
    auto* other = world.CreateGameObject("other")->transform();
    auto* sibling = world.CreateGameObject("sibling", middle)->transform();
    // The leaf and the sibling stand away from the middle's origin, so turning or scaling
    // something above them moves them too. The other root is both moved and turned, so keeping a
    // world pose under it needs a really different local pose.
    leaf->SetLocalPosition({0, 0, 1});
    sibling->SetLocalPosition({1, 0, 0});
    other->SetPosition({0, 5, 0});
    other->SetEulerAngles({0, 0, 90});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes run in this order on the same objects and build on each other: a case starts
    // from the tree the previous one left. Moving or removing one changes what the later ones
    // test, above all those that change parents.
    const Case cases[] = {
        {"top moved", [&] { top->SetPosition({3, 0, 0}); }},
        {"top turned", [&] { top->SetEulerAngles({0, 90, 0}); }},
        {"top scaled", [&] { top->SetLocalScale({2, 2, 2}); }},
        {"middle moved in its parent", [&] { middle->SetLocalPosition({0, 1, 0}); }},
        {"middle turned in the world", [&] { middle->SetRotation(engine::EulerToQuat({30, 0, 0})); }},
        {"middle scaled (its own position and rotation stay)", [&] { middle->SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"middle moved to where it stood (nothing goes stale)", [&] { middle->SetPosition(middle->position()); }},
        {"leaf moved in the world", [&] { leaf->SetPosition({1, 2, 3}); }},
        {"leaf turned", [&] { leaf->SetLocalRotation(engine::EulerToQuat({0, 45, 0})); }},
        {"middle put under another parent, keeping its pose", [&] { middle->SetParent(other); }},
        {"middle put back, keeping its local pose", [&] { middle->SetParent(top, false); }},
        {"middle made a root", [&] { middle->SetParent(nullptr, false); }},
        {"middle under the leaf's old grandparent again", [&] { middle->SetParent(top, true); }},
        {"leaf moved to the sibling", [&] { leaf->SetParent(sibling, false); }},
        {"the old parent moved", [&] { middle->Translate({0, 0, 4}); }},
        {"the new parent turned", [&] { sibling->Rotate({0, 0, 30}); }},
        {"the other root turned (not above the leaf)", [&] { other->Rotate({10, 0, 0}); }},
    };
    // The fourth column of the matrix is the world position. Directions are multiplied with w = 0
    // to leave out the translation and normalized to leave out the scale, which is the length of
    // each of the first three columns. The scales in the table are uniform; an uneven one above a
    // rotated child could shear the matrix, and these comparisons would no longer have to hold.
    auto expect = [&](engine::Transform* t, const char* when) {
        SCOPED_TRACE(std::string(t->name()) + " " + when);
        const glm::mat4 m = t->localToWorldMatrix();
        ExpectVec(t->position(), glm::vec3(m[3]));
        ExpectVec(t->forward(), glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0))));
        ExpectVec(t->up(), glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0))));
        ExpectVec(t->lossyScale(), {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                    glm::length(glm::vec3(m[2]))});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read everything first, so a kept value is there to go stale.
        for (auto* t : {top, middle, leaf, sibling}) expect(t, "before");
        c.change();
        // All four are read again, not just the one changed, so a stale value further down or
        // beside it is caught as well.
        for (auto* t : {top, middle, leaf, sibling}) expect(t, c.what);
    }
}

TEST(TransformHierarchy, FindByPathAndSiblingOrder) {
    engine::World world;
    auto* root = world.CreateGameObject("Root");
    auto* a = world.CreateGameObject("A", root->transform());
    auto* b = world.CreateGameObject("B", root->transform());
    auto* leaf = world.CreateGameObject("Leaf", b->transform());
    // A path on a transform starts below it, so its own name is left out. GameObject::Find takes a
    // path from the root when it begins with a slash, and finds a bare name at any depth.
    EXPECT_EQ(root->transform()->Find("B/Leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("B/None"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("/Root/B/Leaf"), leaf);
    EXPECT_EQ(engine::GameObject::Find("Leaf"), leaf);
    b->SetActive(false);
    EXPECT_EQ(engine::GameObject::Find("/Root/B/Leaf"), nullptr) << "find skips inactive objects";
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    // B moved in front and pushed A from place 0 to 1; being inactive does not take B out of the
    // sibling order.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // An object can never become its own ancestor.
    root->transform()->SetParent(leaf->transform());
    // The request is refused without any change, so the root stays a root.
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

// Every child notes its place in its parent's list; the places must follow every change to
// either list, however the changes come (checked against a plain model after each step).
TEST(TransformHierarchy, SiblingPlacesFollowEveryChangeToTheLists) {
    engine::World world;
    engine::Transform* parents[2] = {world.CreateGameObject("P0")->transform(),
                                     world.CreateGameObject("P1")->transform()};
    std::vector<engine::Transform*> model[2];
    // The fixed seed gives the same sequence of operations on each run, so a failing round can be
    // repeated.
    std::mt19937 random(11);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    int made = 0;
    // Compares both parents, not only the one just changed, because a move between them touches
    // two lists. A failed ASSERT leaves only this lambda, so the rounds after it still run.
    auto check = [&](const char* step) {
        for (int p = 0; p < 2; ++p) {
            ASSERT_EQ(std::vector<engine::Transform*>(parents[p]->children()), model[p]) << step;
            for (size_t i = 0; i < model[p].size(); ++i)
                ASSERT_EQ(model[p][i]->GetSiblingIndex(), static_cast<int>(i)) << step << " child " << i;
        }
    };
    for (int round = 0; round < 400; ++round) {
        const int p = static_cast<int>(pick(2));
        auto& list = model[p];
        // An empty list has nothing to move or destroy, so the round makes a child instead.
        // Otherwise the numbers 0 to 7 are drawn, and 7 falls to the default case.
        const size_t op = list.empty() ? 0 : pick(8);
        const char* step = "";
        if (op == 0) {
            step = "made";
            list.push_back(world.CreateGameObject("c" + std::to_string(made++), parents[p])->transform());
        } else {
            const size_t i = pick(list.size());
            engine::Transform* t = list[i];
            switch (op) {
            case 1:
                step = "moved to the other parent";
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                t->SetParent(parents[1 - p]);
                // A new parent puts the child at the end of its list, whatever place it had
                // before.
                model[1 - p].push_back(t);
                break;
            case 2:
                step = "made a root and back";
                t->SetParent(nullptr);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // Checked halfway too, so that the gap left behind is seen to close before the
                // child returns. It comes back last, not to its old place.
                check(step);
                t->SetParent(parents[p]);
                list.push_back(t);
                break;
            case 3:
                step = "destroyed at once";
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                world.DestroyImmediate(t->gameObject());
                break;
            case 4: {
                step = "destroyed at the end of the frame, with the first";
                // The first may be the chosen child itself, when i is 0. Then the same object is
                // passed to Destroy twice, and the second std::erase finds nothing to remove.
                engine::Transform* first = list.front();
                world.Destroy(t->gameObject());
                world.Destroy(first->gameObject());
                check("listed");  // still in place until the frame ends
                world.Step(1.f / 60.f);
                // Both pointers are dead after the step; they are only compared by value here,
                // never followed.
                std::erase(list, t);
                std::erase(list, first);
                break;
            }
            case 5: {
                step = "moved among its siblings";
                // Gives -1 up to the list's size. With 3 children that is -1 to 3; once the child
                // is taken out 2 remain, so the clamp allows 0 to 2, and -1 becomes 0 while 3
                // becomes 2. The index therefore means the final place, counted without the child
                // itself.
                const int to = static_cast<int>(pick(list.size() + 2)) - 1;  // some out of range
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                const size_t at = static_cast<size_t>(std::clamp(to, 0, static_cast<int>(list.size())));
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), t);
                t->SetSiblingIndex(to);
                break;
            }
            case 6:
                step = "made first";
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                list.insert(list.begin(), t);
                t->SetAsFirstSibling();
                break;
            default:
                step = "made last";
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                list.push_back(t);
                t->SetAsLastSibling();
                break;
            }
        }
        check(step);
    }
    // Emptied from the front, then from the back.
    while (!model[0].empty()) {
        // Removing the front child shifts the place of each one left, while removing the back one
        // below shifts none. The object is destroyed before its model entry goes, since that entry
        // is how it is reached.
        world.DestroyImmediate(model[0].front()->gameObject());
        model[0].erase(model[0].begin());
        check("emptied from the front");
    }
    while (!model[1].empty()) {
        world.DestroyImmediate(model[1].back()->gameObject());
        model[1].pop_back();
        check("emptied from the back");
    }
}

TEST(TransformHierarchy, ARootsPlaceFollowsTheRootsBeforeIt) {
    engine::World world;
    std::vector<engine::GameObject*> roots;
    for (int i = 0; i < 6; ++i) roots.push_back(world.CreateGameObject("r" + std::to_string(i)));
    world.DestroyImmediate(roots[1]);
    world.Destroy(roots[3]);
    world.Step(1.f / 60.f);
    // Parenting takes r4 out of the roots, as destruction took r1 and r3, so r5 moves up to place
    // 2. Unparented again, r4 goes behind it, to place 3, rather than back to its old spot.
    roots[4]->transform()->SetParent(roots[0]->transform());
    const std::vector<engine::GameObject*> left = {roots[0], roots[2], roots[5]};
    EXPECT_EQ(world.RootObjects(), left);
    for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    roots[4]->transform()->SetParent(nullptr);
    EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 3);
}

// Tags are held once each and objects keep only their number: names spelled out anew must
// still meet, and names that differ must not.
TEST(GameObjectTags, SameNameSameTagHoweverItIsSpelled) {
    engine::World world;
    auto* a = world.CreateGameObject("a");
    auto* b = world.CreateGameObject("b");
    EXPECT_EQ(a->tag(), "Untagged");
    EXPECT_TRUE(a->CompareTag("Untagged"));
    struct Case {
        std::string first, second;
        bool same;
    };
    // Prefixes are tried both ways round, and case counts. An empty tag is a tag of its own, not
    // another way to write Untagged.
    const std::vector<Case> cases = {
        {"MainCamera", std::string("Main") + "Camera", true},
        {"MainCamera", "Main", false},
        {"Main", "MainCamera", false},
        {"Player", "player", false},
        {"", "", true},
        {"", "Untagged", false},
        {"Untagged", "Untagged", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        a->SetTag(c.first);
        // Builds a separate string, so the match has to come from the characters and not from a
        // shared buffer.
        b->SetTag(std::string(c.second.data(), c.second.size()));
        EXPECT_EQ(a->tag(), c.first);
        EXPECT_EQ(b->tag(), c.second);
        EXPECT_EQ(a->CompareTag(b->tag()), c.same);
        EXPECT_EQ(b->CompareTag(c.first), c.same);
        EXPECT_EQ(a->tag() == b->tag(), c.same);
    }
    // A tag read before many more names were added still reads the same.
    a->SetTag("Shelf");
    // A reference, not a copy: it must stay valid while 2000 new names are added, which fails if
    // the storage for names moves the ones it already holds.
    const std::string& kept = a->tag();
    for (int i = 0; i < 2000; ++i) b->SetTag("Generated" + std::to_string(i));
    EXPECT_EQ(kept, "Shelf");
    EXPECT_EQ(b->tag(), "Generated1999");
    EXPECT_TRUE(a->CompareTag("Shelf"));
    EXPECT_FALSE(a->CompareTag("Generated1999"));
}

struct Tagged : engine::Behaviour {
    ENGINE_COMPONENT(Tagged)
public:
    int value = 0;
};

// The values number the components in the expected order: an object comes before its children, and
// a whole branch before the next sibling, so A, A1, B gives 1, 2, 3.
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
    // Switching A off also hides A1 beneath it, which leaves only B. Passing true brings the
    // inactive ones back.
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentInChildren<Tagged>()->value, 3);
    // The search upward begins at the object itself, so A1 finds its own 2 and not A's 1. It needs
    // true because A1 is inactive through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Tagged>(true)->value, 2);
    EXPECT_EQ(b->transform()->GetComponentInParent<Tagged>()->value, 3);
}

// Holds a reference into its own tree, one out of it and a list of them, so that a copy has each
// kind to sort out. Reflect makes these three fields known by name; awakeCount is left out.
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
    // The type is registered before anything is copied. The lambda is called on the spot to build
    // the TypeInfo. Its componentToSelf casts to Linker before dropping to void*, so the address
    // is that of the Linker itself; the cast is unchecked and must be given a Linker only.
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
    // Linker was added while the template was already inactive, so the original never woke. The
    // single Awake comes from switching the copy on.
    EXPECT_EQ(cl->awakeCount, 1);
    EXPECT_NE(cl->inside.Get(), child);
    // Inner references are moved to the matching object in the copy, including those held in the
    // vector, while the outer one still points at the shared object.
    EXPECT_EQ(cl->inside.Get(), copy->transform()->Find("Child")->gameObject());
    EXPECT_EQ(cl->outside.Get(), other);
    ASSERT_EQ(cl->tags.size(), 1u);
    EXPECT_EQ(cl->tags[0]->gameObject(), cl->inside.Get());
    EXPECT_EQ(cl->tags[0]->value, 7);
    EXPECT_NEAR(copy->transform()->position().z, 3.f, 1e-5f);
    // The copy is independent of the original.
    engine::Destroy(tmpl);
    // Destroy takes effect during this step. A reference still aimed at the template's child would
    // be empty afterwards, so the last check shows again that it points into the copy.
    world.Step(0.01f);
    EXPECT_TRUE(cl->inside);
}

}  // namespace
