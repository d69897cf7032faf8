// A saved store comes back as it was saved: the shelf units where they stood, turned as they
// were, with the same products on the same shelves, in the store's list in their order; the
// loose boxes where they lay; and the customers' paths through it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/store/ShopProduct.h"
#include "game/store/StoreScene.h"

namespace {

// What the tests expect of one saved unit. Save() writes these values into the slot and the tests
// compare the rebuilt store with the same values, so both sides change together.
struct Unit {
    glm::vec3 position, euler;
    std::vector<ShelfRecord::ShelfProduct> products;
};

// A unit's place in this list is its save id and its expected rank in the store. The third unit
// has no products, so an empty list is restored too, and the fourth has one product on two
// shelves. The walking test has goals fitted by hand to these positions, so moving a unit means
// moving its goal.
const std::vector<Unit> kUnits = {
    {{-6.f, 0.f, 2.f}, {0.f, 0.f, 0.f}, {{0, 12, 0}, {1, 5, 1}, {2, 12, 2}, {3, 1, 3}}},
    {{-1.f, 0.f, 2.f}, {0.f, 90.f, 0.f}, {{7, 3, 2}}},
    {{4.f, 0.f, 6.f}, {0.f, 180.f, 0.f}, {}},
    {{7.f, 0.f, 10.f}, {0.f, 270.f, 0.f}, {{8, 12, 0}, {8, 12, 3}}},
};

// Builds the slot text that StoreScene writes into the data folder before the scene loads. In
// these format strings a doubled brace comes out as one literal brace, and a single pair is a
// placeholder.
std::string Save() {
    std::string shelves = fmt::format(R"("ShelvesNumber": {})", kUnits.size());
    for (std::size_t u = 0; u < kUnits.size(); ++u) {
        std::string products;
        for (const auto& p : kUnits[u].products)
            products += fmt::format(R"({}{{"productDataId": {}, "productCount": {}, "shelfIndex": {}}})", products.empty() ? "" : ", ",
                                    p.productDataId, p.productCount, p.shelfIndex);
        const Unit& unit = kUnits[u];
        // Argument 0 is used twice, for the key and for FurnitureIndex, so the two cannot drift
        // apart: the second unit gives "Shelf_1" with index 1.
        shelves += fmt::format(R"(, "Shelf_{0}": {{"$type": "ShelfRecord", "FurnitureIndex": {0}, "FurnitureTypeId": 0,
            "FurniturePosition": [{1}, {2}, {3}], "FurnitureRotation": [{4}, {5}, {6}], "Products": [{7}]}})",
                               u, unit.position.x, unit.position.y, unit.position.z, unit.euler.x, unit.euler.y, unit.euler.z,
                               products);
    }
    std::string boxes = R"("CardboxNumber": 3)";
    // A box's position is its middle, half its 0.3 m above the floor when it lies there.
    const float heights[] = {0.152f, 1.2f, -1.f};  // lying on the floor, in the air, under the floor
    // Boxes stand 3 m apart at x -6, -3 and 0, so none lands on another, and they hold 4, 5 and 6
    // products, which tells them apart after loading.
    for (int b = 0; b < 3; ++b)
        boxes += fmt::format(R"(, "Cardbox_{}": {{"$type": "CardboxRecord", "ProductType": 0, "ProductTypeId": 2,
            "ProductsNumber": {}, "Position": [{}, {}, 16], "Rotation": [0, 0, 0]}})",
                             b, 4 + b, -6.f + 3.f * static_cast<float>(b), heights[b]);
    return fmt::format(R"({{"PlayerData": {{"Player": {{"Dollars": 500.0, "Premium": 0, "Checkouts": 90, "StoreLevel": 5,
        "DayNumber": 10, "GameRuns": 4, "StoreEnlargments": 4, "ShopOpened": false, "Licenses": [0, 1, 2]}}}},
        "Shelves": {{"Shelves": {{{}}}}}, "Cardboxes": {{"Cardboxes": {{{}}}}},
        "Orders": {{"Orders": {{"CurrentOrders": 0, "DoneOrders": 3}}}}}})",
                       shelves, boxes);
}

// Compares two rotations given in degrees: 1 when they are the same, less the more they differ.
// Euler angles cannot be compared directly, since 270 and -90 about one axis are the same turn;
// their quaternions have opposite signs and a dot product of -1, hence the absolute value. A
// result within 1e-5 of 1 allows about half a degree.
float Turn(glm::vec3 a, glm::vec3 b) {
    return std::abs(glm::dot(engine::EulerToQuat(a), engine::EulerToQuat(b)));
}

TEST(StoreRestore, TheShelfUnitsComeBackAsSavedAndInTheStoresOrder) {
    StoreScene scene(Save());
    std::vector<Cupboard*> units = scene.market().GetCupboards();
    // Stops the test on a wrong count, because the loop below indexes kUnits by the position in
    // this list.
    ASSERT_EQ(units.size(), kUnits.size());
    for (std::size_t u = 0; u < units.size(); ++u) {
        EXPECT_EQ(units[u]->furnitureId, static_cast<int>(u)) << "in the order of the save";
        EXPECT_EQ(units[u]->transform()->parent(), scene.market().CupboardsParent.Get());
        // The first unit has no predecessor to compare with. Sibling indices need only rise, so
        // other children may stand between the units.
        if (u > 0) {
            EXPECT_GT(units[u]->transform()->GetSiblingIndex(), units[u - 1]->transform()->GetSiblingIndex());
        }
        EXPECT_NEAR(glm::distance(units[u]->transform()->position(), kUnits[u].position), 0.f, 1e-4f) << u;
        EXPECT_NEAR(Turn(units[u]->transform()->eulerAngles(), kUnits[u].euler), 1.f, 1e-5f) << u;
        for (const auto& p : kUnits[u].products) {
            // ShelfOf looks the unit up by its save id, not by its place in the list; the id check
            // above ties the two together.
            Shelf* shelf = scene.ShelfOf(static_cast<int>(u), p.shelfIndex);
            EXPECT_EQ(shelf->products.size(), static_cast<std::size_t>(p.productCount)) << u << "/" << p.shelfIndex;
            for (const auto& product : shelf->products) {
                ASSERT_TRUE(product);
                EXPECT_EQ(product->ProductData(), scene.Product(p.productDataId));
                EXPECT_TRUE(product->transform()->parent()) << "on its spot";
                // A product hangs under its spot, so equal world positions mean it sits there with
                // no offset left over from spawning.
                EXPECT_NEAR(glm::distance(product->transform()->position(), product->transform()->parent()->position()), 0.f, 1e-4f);
            }
            EXPECT_TRUE(shelf->priceLabel) << "a shelf holding products shows its price";
        }
    }

    // Saved again, the records are the ones that were loaded.
    scene.market().SaveData(false);
    // Reads the records back through the saver, so this covers writing the live store as well as
    // loading it.
    std::vector<ShelfRecord> saved = scene.saver().LoadShelves();
    ASSERT_EQ(saved.size(), kUnits.size());
    for (std::size_t u = 0; u < saved.size(); ++u) {
        EXPECT_EQ(saved[u].FurnitureIndex, static_cast<int>(u));
        EXPECT_NEAR(glm::distance(saved[u].FurniturePosition, kUnits[u].position), 0.f, 1e-4f) << u;
        EXPECT_NEAR(Turn(saved[u].FurnitureRotation, kUnits[u].euler), 1.f, 1e-5f) << u;
        // Compares the whole list in order, so a lost, added or reordered entry fails here,
        // including products appearing on the unit saved empty.
        EXPECT_EQ(saved[u].Products, kUnits[u].products) << u;
    }
}

// The scene is not stepped here: the boxes must have reached their places by the time StoreScene's
// constructor returns.
TEST(StoreRestore, TheLooseBoxesComeBackWhereTheyLayAndTheOnesInTheAirFall) {
    StoreScene scene(Save());
    auto boxes = scene.env().GetAllCardboxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (CardboxGeneral* box : boxes) EXPECT_EQ(box->transform()->parent(), scene.env().CardboxSpawner->transform());
    const glm::vec3 lying = boxes[0]->transform()->position();
    // The box was saved 2 mm above its resting height of 0.15. The tight tolerance therefore fails
    // if it is dropped and settles again instead of being left alone.
    EXPECT_NEAR(glm::distance(lying, glm::vec3(-6.f, 0.152f, 16.f)), 0.f, 1e-4f) << "exactly where it lay";
    const glm::vec3 fell = boxes[1]->transform()->position();
    // A box that fell comes to rest by physics, so it gets 3 cm of tolerance.
    EXPECT_NEAR(glm::distance(fell, glm::vec3(-3.f, 0.15f, 16.f)), 0.f, 0.03f) << "on the floor under where it hung";
    const glm::vec3 back = boxes[2]->transform()->position();
    // Merely lifting the box straight up to the floor would leave it about 0.15 m from this point,
    // so 5 m shows it was moved elsewhere.
    EXPECT_GT(glm::distance(back, glm::vec3(0.f, 0.f, 16.f)), 5.f) << "back in the safe area";
    EXPECT_GT(back.y, -0.05f) << "on the floor, not under it";
    for (int b = 0; b < 3; ++b) EXPECT_EQ(boxes[static_cast<std::size_t>(b)]->GetProductsNumber(), 4 + b);
}

TEST(StoreRestore, CustomersCanStillWalkFromTheDoorToEveryAisle) {
    StoreScene scene(Save());
    const engine::NavMesh& mesh = scene.market().NavMesh->navMesh();
    ASSERT_FALSE(mesh.IsEmpty());
    const glm::vec3 door = scene.market().DoorPoint->position();
    // In front of each unit, and between the units, and at the back of the enlarged store.
    const glm::vec3 goals[] = {{-6.f, 0.f, 3.2f}, {-3.5f, 0.f, 2.f}, {4.f, 0.f, 4.6f}, {5.5f, 0.f, 10.f}, {0.f, 0.f, 20.f}};
    // Only a complete path passes; one that ends at the nearest reachable point does not. The
    // goals keep 1.2 to 1.5 m from the units they face, and (-3.5, 2) is midway between the first
    // two.
    for (const glm::vec3& goal : goals) {
        engine::NavMeshPath path;
        EXPECT_EQ(mesh.CalculatePath(door, goal, path), engine::NavMeshPathStatus::PathComplete)
            << goal.x << "," << goal.z;
    }
    // A unit takes its place away from the walkable floor.
    EXPECT_FALSE(mesh.SamplePosition(glm::vec3(-6.f, 0.f, 2.f), 0.1f).has_value()) << "inside the first unit";
}

}  // namespace
