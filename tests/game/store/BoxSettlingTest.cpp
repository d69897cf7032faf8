// Loose boxes restored from the save: the ones saved lying still come back exactly as saved,
// the ones hanging in the air still fall, whether the restore puts them straight down or lets
// the physics carry them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/store/CardboxSettler.h"
#include "game/store/StoreScene.h"

namespace {

constexpr float kBoxHeight = 0.3f;  // the product box of these tests stands 0.3 m tall
// A box's position is its middle: one lying on the floor stands half its height above it.
constexpr float kLying = kBoxHeight / 2;
// A record of a box lying on the floor, a hair above it.
constexpr float kOnFloor = kLying + 0.002f;

CardboxRecord Record(glm::vec3 position, glm::vec3 euler = glm::vec3(0.f), int productId = 2, int count = 3) {
    CardboxRecord r;
    r.ProductTypeId = productId;
    r.ProductsNumber = count;
    r.Position = position;
    r.Rotation = euler;
    return r;
}

class BoxSettling : public ::testing::Test {
protected:
    // Replaces the loose boxes by these records and restores them as a launch does.
    std::vector<CardboxGeneral*> Restore(const std::vector<CardboxRecord>& records) {
        for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
        scene.saver().SaveCardboxes(records, false);
        scene.env().LoadCardboxes();
        return scene.env().GetAllCardboxes();
    }
    static glm::vec3 At(CardboxGeneral* box) { return box->transform()->position(); }

    StoreScene scene;
};

TEST_F(BoxSettling, EachBoxEndsWhereThePhysicsWouldLeaveIt) {
    // Open floor of the store, clear of the furniture, the checkouts and the delivery spot.
    struct Case {
        const char* what;
        std::vector<CardboxRecord> saved;
        std::vector<glm::vec3> expected;  // where each box comes to rest
    } cases[] = {
        {"lying on the floor", {Record({-4.f, kOnFloor, -3.f})}, {{-4.f, kLying, -3.f}}},
        {"hanging over the floor", {Record({2.f, 1.2f, -3.f})}, {{2.f, kLying, -3.f}}},
        {"lying on another box", {Record({-4.f, kOnFloor, -3.f}), Record({-4.f, kOnFloor + kBoxHeight, -3.f})},
         {{-4.f, kLying, -3.f}, {-4.f, kLying + kBoxHeight, -3.f}}},
        {"hanging over a box lying on the floor", {Record({-4.f, kOnFloor, -3.f}), Record({-4.f, 1.f, -3.f})},
         {{-4.f, kLying, -3.f}, {-4.f, kLying + kBoxHeight, -3.f}}},
        {"hanging over a box that hangs too", {Record({-4.f, 1.3f, -3.f}), Record({-4.f, 0.6f, -3.f})},
         {{-4.f, kLying + kBoxHeight, -3.f}, {-4.f, kLying, -3.f}}},
        {"lying on a box that hangs", {Record({-4.f, 0.6f, -3.f}), Record({-4.f, 0.6f + kBoxHeight, -3.f})},
         {{-4.f, kLying, -3.f}, {-4.f, kLying + kBoxHeight, -3.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto boxes = Restore(c.saved);
        ASSERT_EQ(boxes.size(), c.expected.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            glm::vec3 p = At(boxes[i]);
            EXPECT_NEAR(p.x, c.expected[i].x, 0.03f) << i;
            EXPECT_NEAR(p.y, c.expected[i].y, 0.03f) << i;
            EXPECT_NEAR(p.z, c.expected[i].z, 0.03f) << i;
            EXPECT_NEAR(glm::length(boxes[i]->transform()->up() - glm::vec3(0, 1, 0)), 0.f, 0.02f) << i << " stays upright";
            EXPECT_EQ(boxes[i]->GetProductsNumber(), 3);
        }
        EXPECT_TRUE(engine::Physics::autoSimulation);
    }
}

TEST_F(BoxSettling, ATiltedBoxInTheAirFallsAndComesToRestOnTheFloor) {
    auto boxes = Restore({Record({2.f, 1.f, -3.f}, {35.f, 20.f, 10.f})});
    ASSERT_EQ(boxes.size(), 1u);
    scene.StepSeconds(3.f);
    glm::vec3 p = At(boxes[0]);
    EXPECT_LT(p.y, 0.45f) << "fell";
    EXPECT_GT(p.y, -0.05f) << "not through the floor";
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(2.f, -3.f)), 1.f);
}

TEST_F(BoxSettling, BoxesSavedLyingStillComeBackExactlyAndAsleep) {
    std::vector<CardboxRecord> saved = {Record({-4.f, kOnFloor, -3.f}, {0.f, 30.f, 0.f}),
                                        Record({-4.f, kOnFloor + kBoxHeight, -3.f}, {0.f, 30.f, 0.f}),
                                        Record({2.f, kOnFloor, -3.f}, {0.f, 0.f, 0.f}, 5, 12),
                                        Record({-1.f, 0.25f, -2.5f}, {0.f, 0.f, 90.f})};  // on its side
    auto boxes = Restore(saved);
    ASSERT_EQ(boxes.size(), saved.size());
    for (CardboxGeneral* box : boxes) {
        auto* body = box->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->IsSleeping()) << "nothing to settle";
    }
    // Saved again, the store holds what it held.
    scene.env().SaveCardboxes(false);
    auto again = scene.saver().LoadCardboxes();
    ASSERT_EQ(again.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(again[i].ProductTypeId, saved[i].ProductTypeId);
        EXPECT_EQ(again[i].ProductsNumber, saved[i].ProductsNumber);
        EXPECT_NEAR(glm::distance(again[i].Position, saved[i].Position), 0.f, 1e-4f) << i;
        glm::quat a = engine::EulerToQuat(again[i].Rotation), b = engine::EulerToQuat(saved[i].Rotation);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f) << i;
    }
    // They wake when something knocks into them.
    auto* first = boxes[2]->GetComponent<engine::Rigidbody>();
    first->AddForce(glm::vec3(0.f, 0.f, 6.f), engine::ForceMode::Impulse);
    scene.StepSeconds(0.2f);
    EXPECT_GT(At(boxes[2]).z, -3.f + 0.05f);
}

TEST_F(BoxSettling, OnlyTheBoxesThatCanMoveAreLeftToThePhysics) {
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    std::vector<CardboxGeneral*> boxes;
    const glm::vec3 poses[] = {{-4.f, kOnFloor, -3.f}, {2.f, 1.2f, -3.f}, {-4.f, 1.f, -3.f}, {0.f, 0.8f, 2.f}};
    for (const glm::vec3& p : poses) {
        Cardbox* box = scene.Box(2, 3);
        box->transform()->SetPosition(p);
        boxes.push_back(box);
    }
    boxes[3]->transform()->SetRotation(engine::EulerToQuat({0.f, 0.f, 20.f}));
    CardboxSettler settler(boxes);
    settler.Settle();
    EXPECT_EQ(settler.OutcomeOf(0), CardboxSettler::Outcome::Stays);
    EXPECT_EQ(settler.OutcomeOf(1), CardboxSettler::Outcome::Drops);
    EXPECT_EQ(settler.OutcomeOf(2), CardboxSettler::Outcome::Simulated) << "over a box that may move";
    EXPECT_EQ(settler.OutcomeOf(3), CardboxSettler::Outcome::Simulated) << "tilted";
    EXPECT_TRUE(settler.NeedsSteps());
    EXPECT_NEAR(At(boxes[1]).y, kLying, 0.01f) << "put down at once";
}

TEST_F(BoxSettling, BoxesThePhysicsLaidOnTheFloorComeBackWhereTheyLay) {
    // Dropped and left to the physics, which rests a box a fraction of a millimetre into the floor;
    // after a save and a new launch, every box is where it lay, none in the safe area.
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    const glm::vec3 drops[] = {{-4.f, 0.6f, -3.f}, {2.f, 1.f, -3.f}, {-1.f, 0.4f, -2.5f}};
    for (const glm::vec3& p : drops) {
        Cardbox* box = scene.Box(2, 3);
        box->transform()->SetPosition(p);
        box->transform()->SetRotation(engine::EulerToQuat({0.f, 25.f, 0.f}));
    }
    scene.StepSeconds(3.f);
    std::vector<glm::vec3> lay;
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) {
        lay.push_back(At(box));
        EXPECT_NEAR(At(box).y, kLying, 0.01f) << "on the floor";
    }
    ASSERT_EQ(lay.size(), 3u);
    scene.env().SaveCardboxes(false);
    auto saved = scene.saver().LoadCardboxes();
    ASSERT_EQ(saved.size(), lay.size());
    auto boxes = Restore(saved);
    ASSERT_EQ(boxes.size(), lay.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_LT(glm::distance(At(boxes[i]), lay[i]), 0.01f) << i << " came back where it lay";
        EXPECT_NEAR(glm::length(boxes[i]->transform()->up() - glm::vec3(0, 1, 0)), 0.f, 0.02f) << i;
    }
}

}  // namespace
