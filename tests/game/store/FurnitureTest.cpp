/*
 * Follows a piece of furniture from its box through dragging, spot checks, turning and placing, to
 * the save and back again. Most tests act through the player's hands and then step the scene,
 * because the unpacking hop, the spot checks and the turns take time. The furniture manager keeps
 * the dragged piece and its box until PLACE, which gives a new piece its id and writes it to the
 * save. The respawn and relaunch tests start a scene from save text, written by hand or taken from
 * an earlier scene, and count what returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/PlayerManager.h"
#include "game/player/ActionData.h"
#include "game/player/PlayerObject.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "game/store/CardboxFurniture.h"
#include "game/store/FurnitureData.h"
#include "game/store/StoreScene.h"

namespace {

// Brings an angle into one turn, with values just under 360 shown as just under 0. So -90 reads as
// 270, and 359.8 reads as -0.2, which still compares as near 0.
float Yaw(engine::Transform* t) {
    float y = std::fmod(t->eulerAngles().y, 360.f);
    if (y < 0.f) y += 360.f;
    if (y > 359.5f) y -= 360.f;
    return y;
}

// Keeps the order, so a comparison checks the sequence of the offered actions as well as their
// kinds.
std::vector<ActionType> Types(const std::vector<ActionData*>& actions) {
    std::vector<ActionType> out;
    for (ActionData* a : actions) out.push_back(a->actionType);
    return out;
}

class Furnishing : public ::testing::Test {
protected:
    // The members are built before the constructor body runs, so the scene is already there when
    // the player is moved.
    Furnishing() {
        // The player in the middle of the store's front half, facing the back wall.
        Stand({0.f, 0.f, -3.f}, 0.f);
    }
    engine::Transform* Body() { return PlayerManager::Instance->PlayerObject()->transform(); }
    // Steps only once, enough for the new pose to be seen. Tests that need the spot checked again
    // step several tenths of a second more.
    void Stand(glm::vec3 p, float yaw) {
        Body()->SetPositionAndRotation(p, engine::EulerToQuat({0.f, yaw, 0.f}));
        scene.Step();
    }
    // A furniture box in the hand, opened and unpacked; returns the piece once it is dragged.
    Cupboard* Unpack(int furnitureId) {
        FurnitureData* data = scene.furniture().GetFurnitureDataById(furnitureId);
        box = dynamic_cast<CardboxFurniture*>(scene.env().SpawnCardbox(data->CardboxPrefab(), data, 1));
        box->OnInteractionAction(&scene.hands());
        scene.hands().PerformAction(ActionType::OPEN);
        // Long enough for the piece to hop from the box into the hand. The cast gives null if the
        // hand holds no cupboard by then, which is why callers check the result before using it.
        scene.StepSeconds(0.6f);
        return dynamic_cast<Cupboard*>(scene.hands().GetGrabbedObject());
    }
    // In these tests the saved number is one past the highest id: the starter units 0 to 3 give 4,
    // and a new piece with id 4 makes it 5.
    int ShelvesNumber() {
        int n = 0;
        scene.saver().data.TryGet("Shelves", "Shelves", "ShelvesNumber", n);
        return n;
    }

    StoreScene scene;
    // Declared after the scene, so messages from loading the store are not counted.
    engine::LogCapture log;
    CardboxFurniture* box = nullptr;
};

TEST(FurnitureYaw, AnUnpackedPieceStandsSquareToTheWorld) {
    struct Case {
        float heading, yaw;
    } cases[] = {{44.f, 0.f}, {46.f, 90.f}, {45.f, 0.f}, {135.f, 180.f}, {225.f, 180.f}, {-44.f, 0.f}, {315.f, 360.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FurnitureManager::SquareYaw(c.heading), c.yaw) << c.heading;
}

TEST_F(Furnishing, OpeningAFurnitureBoxUnpacksThePieceWhichFollowsThePlayer) {
    Cupboard* piece = Unpack(0);
    ASSERT_NE(piece, nullptr) << "the piece is in the hand after the hop";
    EXPECT_TRUE(piece->grabbed);
    EXPECT_TRUE(piece->checkingStay);
    // An id of -1 means the piece has never been put down; it gets a real one when it is placed.
    EXPECT_EQ(piece->furnitureId, -1);
    EXPECT_EQ(piece->furnitureData, scene.furniture().GetFurnitureDataById(0));
    EXPECT_EQ(scene.furniture().SpawnedFurniture.Get(), piece);
    EXPECT_TRUE(scene.furniture().hasNewFurniture);
    EXPECT_EQ(box->GetAvailableActions(&scene.hands()).size(), 0u) << "an unpacking box offers nothing";

    // While it is dragged its box is still a loose box with the piece inside.
    auto boxes = scene.env().GetAllCardboxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), box), 1);
    EXPECT_TRUE(box->HasProducts());

    // Only the player's x changes, so the piece must arrive at x = 2. At yaw 0 the player looks
    // along +z, so a z above -3 is in front.
    Stand({2.f, 0.f, -3.f}, 0.f);
    scene.StepSeconds(0.2f);
    glm::vec3 p = piece->transform()->position();
    EXPECT_NEAR(p.x, 2.f, 0.01f) << "in front of the player";
    EXPECT_NEAR(p.y, 0.f, 0.01f);
    EXPECT_GT(p.z, -3.f);
}

TEST_F(Furnishing, ADragStartsInvalidAndTheSpotIsCheckedByContactsAndWallRays) {
    Cupboard* piece = Unpack(0);
    ASSERT_NE(piece, nullptr);
    // At the first step of the drag nothing has been checked yet.
    EXPECT_FALSE(piece->canPlace);
    Stand({-7.5f, 0.f, 0.f}, 0.f);  // a free spot by the left wall
    scene.StepSeconds(0.4f);
    EXPECT_TRUE(piece->canPlace);
    // PLACE is offered only while the spot is valid; turning is offered either way.
    EXPECT_EQ(Types(piece->GetAvailableActions(&scene.hands())),
              (std::vector<ActionType>{ActionType::ROTATE_LEFT, ActionType::ROTATE_RIGHT, ActionType::PLACE}));

    auto* floor = engine::GameObject::Find("/Store/Floor")->GetComponent<engine::BoxCollider>();
    // The contact handler is called by hand, so the result does not depend on where the physics
    // lets the colliders touch.
    piece->OnTriggerStay(floor);
    EXPECT_TRUE(piece->canPlace) << "the floor does not count";
    auto* other = scene.Unit(0)->GetComponentInChildren<engine::BoxCollider>(true);
    // One contact clears the flag inside the call, before any step, and PLACE disappears from the
    // offer with it.
    piece->OnTriggerStay(other);
    EXPECT_FALSE(piece->canPlace);
    EXPECT_EQ(Types(piece->GetAvailableActions(&scene.hands())),
              (std::vector<ActionType>{ActionType::ROTATE_LEFT, ActionType::ROTATE_RIGHT}));
    // The two waits bracket the delay: 0.1 s after the contact is too soon, 0.3 s is enough.
    scene.StepSeconds(0.1f);
    EXPECT_FALSE(piece->canPlace) << "valid again only 0.2 s after the last contact";
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(piece->canPlace);

    Stand({0.f, 0.f, 12.f}, 0.f);  // behind the back wall: the forward ray finds no wall
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(piece->IsInsideStore());
    EXPECT_FALSE(piece->canPlace);
    // The contact and the move behind the wall each turned the flag off, so at least two messages
    // are expected.
    EXPECT_GE(log.Count("set canPlace false"), 2);
}

// Both sides of the doorway are tried. Counting it as wall must make the spots in its line valid
// inside the store without making the street outside valid too.
TEST_F(Furnishing, EveryStarterUnitStandsWhereAPlayerCouldPutItIncludingInLineWithTheDoor) {
    // The wall rays look forward, left and back: the one looking back from the middle of the
    // store goes out through the door unless the doorway counts as wall.
    for (int id = 0; id < 4; ++id) EXPECT_TRUE(scene.Unit(id)->IsInsideStore()) << "unit " << id;
    Cupboard* piece = Unpack(0);
    ASSERT_NE(piece, nullptr);
    Stand({1.5f, 0.f, -1.f}, 0.f);  // a free spot in the door's line, facing the back wall
    scene.StepSeconds(0.4f);
    EXPECT_TRUE(piece->IsInsideStore());
    EXPECT_TRUE(piece->canPlace);
    Stand({0.f, 0.f, -10.f}, 180.f);  // out on the street
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(piece->canPlace);
}

TEST_F(Furnishing, RotationsAddUpFromTheTargetNotFromTheAngleReached) {
    Cupboard* piece = Unpack(0);
    ASSERT_NE(piece, nullptr);
    // A single step between the turns leaves each one unfinished when the next is asked for. The
    // target still has to reach 3 x 90 = 270; adding 90 to the angle reached so far would fall
    // short of that.
    for (int i = 0; i < 3; ++i) {
        piece->PerformAction(ActionType::ROTATE_RIGHT);
        scene.Step();
    }
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(Yaw(piece->transform()), 270.f, 0.5f);
    piece->PerformAction(ActionType::ROTATE_LEFT);
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(Yaw(piece->transform()), 180.f, 0.5f);
    piece->PerformAction(ActionType::THROW);  // not a rotation: nothing
    // newAngle holds the target of the turn, so it shows at once whether the action was taken for
    // a rotation.
    EXPECT_FLOAT_EQ(piece->newAngle, 180.f);
}

TEST_F(Furnishing, PuttingANewPieceDownSavesItUnderTheNextIdAndSpendsItsBox) {
    Cupboard* piece = Unpack(1);
    ASSERT_NE(piece, nullptr);
    Stand({-7.5f, 0.f, 0.f}, 0.f);
    scene.StepSeconds(0.4f);
    ASSERT_TRUE(piece->canPlace);
    Furniture* placed = nullptr;
    bool bought = false;
    // The second argument tells a newly bought piece from one that was only moved, which the next
    // test expects to be false.
    scene.furniture().OnNewFurniturePlaced.Subscribe([&](Furniture* f, bool n) {
        placed = f;
        bought = n;
    });
    // Taken before placing, because placing spends the box: the Ref can be asked afterwards
    // whether the box still exists.
    engine::Ref<CardboxFurniture> boxRef(box);
    scene.hands().PerformAction(ActionType::PLACE);
    EXPECT_EQ(placed, piece);
    EXPECT_TRUE(bought);
    // The starter units hold ids 0 to 3, so 4 is the next one.
    EXPECT_EQ(piece->furnitureId, 4);
    EXPECT_EQ(ShelvesNumber(), 5);
    EXPECT_FALSE(piece->grabbed);
    EXPECT_TRUE(piece->CanInteract) << "a placed unit reacts like a respawned one";
    EXPECT_EQ(scene.market().GetCupboards().size(), 5u);
    EXPECT_FALSE(scene.furniture().currentCardbox) << "the spent box is forgotten";
    int furnitureBoxes = 0;
    for (const CardboxRecord& r : scene.saver().LoadCardboxes()) furnitureBoxes += r.ProductType == ProductType::Furniture;
    EXPECT_EQ(furnitureBoxes, 1) << "only the starter furniture box: the spent one is not saved with the piece";
    // The box is forgotten and left out of the save at once, but the object itself is gone only
    // after a step.
    scene.Step();
    EXPECT_FALSE(boxRef);
}

TEST_F(Furnishing, AMovedUnitKeepsItsIdAndIsSavedWhereItStoodUntilPutDown) {
    Cupboard* unit = scene.Unit(0);
    const glm::vec3 home = unit->transform()->position();
    Stand({-7.5f, 0.f, 0.f}, 0.f);
    unit->StartMoving(false);
    EXPECT_EQ(scene.hands().GetGrabbedObject(), unit);
    EXPECT_FALSE(scene.furniture().hasNewFurniture);
    unit->StartMoving(false);  // already grabbed: nothing
    scene.StepSeconds(0.4f);
    ASSERT_NE(unit->transform()->position(), home);
    // The save runs in the middle of the drag, when the unit is no longer at home. Its record must
    // still carry the old position along with its products.
    scene.env().SaveData(false);
    ShelfRecord record;
    ASSERT_TRUE(scene.saver().data.TryGet("Shelves", "Shelves", "Shelf_0", record));
    EXPECT_EQ(record.FurniturePosition, home) << "a save during the drag keeps the last valid place";
    EXPECT_EQ(record.Products.size(), 2u);

    // Starts as true, so that false can only have come from the event.
    bool bought = true;
    scene.furniture().OnNewFurniturePlaced.Subscribe([&](Furniture*, bool n) { bought = n; });
    ASSERT_TRUE(unit->canPlace);
    scene.hands().PerformAction(ActionType::PLACE);
    EXPECT_FALSE(bought);
    EXPECT_EQ(unit->furnitureId, 0);
    // Moving uses up no id: the number stays at 4 and the record under Shelf_0 is written again
    // with the new position.
    EXPECT_EQ(ShelvesNumber(), 4);
    ASSERT_TRUE(scene.saver().data.TryGet("Shelves", "Shelves", "Shelf_0", record));
    EXPECT_EQ(record.FurniturePosition, unit->transform()->position());
    EXPECT_EQ(scene.ShelfOf(0, 1)->ProductsCount(), 12) << "the products travel with the unit";
}

TEST(FurnitureRespawn, RecordsOfUnknownFurnitureAndGapsAreSkipped) {
    // ShelvesNumber 3 makes the loader look for ids 0, 1 and 2. Only 0 can come back: there is no
    // record 1, and record 2 names a furniture type, 99, that the catalogue does not have. Unit 0
    // brings five pieces of product 6 on its shelf 1.
    std::string slot = R"({"PlayerData": {"Player": {"GameRuns": 1, "Dollars": 10.0, "Premium": 0, "Checkouts": 0, "StoreLevel": 0, "DayNumber": 1}},
        "Shelves": {"Shelves": {"ShelvesNumber": 3,
            "Shelf_0": {"$type": "ShelfRecord", "FurnitureIndex": 0, "FurnitureTypeId": 2, "FurniturePosition": [1, 0, 2],
                        "FurnitureRotation": [0, 90, 0], "Products": [{"productDataId": 6, "productCount": 5, "shelfIndex": 1}]},
            "Shelf_2": {"$type": "ShelfRecord", "FurnitureIndex": 2, "FurnitureTypeId": 99, "FurniturePosition": [0, 0, 0],
                        "FurnitureRotation": [0, 0, 0], "Products": []}}},
        "Cardboxes": {"Cardboxes": {"CardboxNumber": 0}}, "Orders": {"Orders": {"CurrentOrders": 0, "DoneOrders": 0}}})";
    StoreScene scene(slot);
    ASSERT_EQ(scene.market().GetCupboards().size(), 1u);
    Cupboard* freezer = scene.Unit(0);
    ASSERT_NE(freezer, nullptr);
    EXPECT_EQ(freezer->furnitureData, scene.furniture().GetFurnitureDataById(2));
    EXPECT_EQ(freezer->transform()->position(), glm::vec3(1, 0, 2));
    EXPECT_NEAR(Yaw(freezer->transform()), 90.f, 0.01f);
    EXPECT_EQ(scene.ShelfOf(0, 1)->ProductsCount(), 5);
    // Asked after loading, since reading a missing record must not leave an empty one in the save
    // for a later load to find.
    ShelfRecord phantom;
    EXPECT_FALSE(scene.saver().data.TryGet("Shelves", "Shelves", "Shelf_1", phantom)) << "no record is made up for the gap";
}

TEST(FurnitureRelaunch, APieceStillBeingDraggedWhenTheGameSavesIsBackInItsBox) {
    std::string saved;
    int boxesBefore = 0;
    {
        // Lives in a block of its own, so that it is gone before the second scene starts: both use
        // the same static Instance pointers. Only the save text and the number of boxes are
        // carried over.
        StoreScene first;
        FurnitureData* fridge = first.furniture().GetFurnitureDataById(1);
        auto* box = dynamic_cast<CardboxFurniture*>(first.env().SpawnCardbox(fridge->CardboxPrefab(), fridge, 1));
        ASSERT_NE(box, nullptr);
        // Counted while the fridge is still packed, so its box is part of the number that the
        // second scene has to match.
        boxesBefore = static_cast<int>(first.env().GetAllCardboxes().size());
        box->OnInteractionAction(&first.hands());
        first.hands().PerformAction(ActionType::OPEN);
        first.StepSeconds(0.6f);
        ASSERT_NE(dynamic_cast<Cupboard*>(first.hands().GetGrabbedObject()), nullptr) << "the fridge is being dragged";
        first.env().SaveData(true);
        saved = first.saver().data.ToText();
    }
    StoreScene second(saved);
    EXPECT_EQ(second.market().GetCupboards().size(), 4u) << "the dragged piece was never put down";
    int fridgeBoxes = 0;
    // Looks for boxes of this fridge and counts those that still have the piece inside, so an
    // empty box coming back would not satisfy the check.
    for (CardboxGeneral* b : second.env().GetAllCardboxes())
        if (auto* f = dynamic_cast<CardboxFurniture*>(b); f && f->GetProductData() == second.furniture().GetFurnitureDataById(1))
            fridgeBoxes += f->HasProducts() ? 1 : 0;
    EXPECT_EQ(fridgeBoxes, 1) << "the fridge is back in its box";
    // The total is compared as well, so a box that was lost or saved twice elsewhere would show.
    EXPECT_EQ(static_cast<int>(second.env().GetAllCardboxes().size()), boxesBefore);
}

TEST(FurnitureCatalogue, EveryPieceIsFoundByItsOwnIdAcrossStoreAndGymCatalogues) {
    // Boxes and orders of both kinds are saved as furniture with an id alone: an id shared by a
    // store piece and a gym machine would bring back the wrong piece.
    StoreScene scene;
    std::vector<FurnitureData*> all(scene.furniture().AllFurnitureData.begin(), scene.furniture().AllFurnitureData.end());
    ASSERT_NE(GymMachineManager::Instance, nullptr);
    for (GymMachineData* machine : GymMachineManager::Instance->GetAllGymMachines()) all.push_back(machine);
    // Without machines in the list the loop below would pass while testing the store's own pieces
    // alone.
    ASSERT_GT(all.size(), scene.furniture().AllFurnitureData.size()) << "the gym's machines are listed";
    // The pointers are compared, not the ids. If two pieces shared an id, the lookup would return
    // the same one for both and the other would fail here.
    for (FurnitureData* piece : all) EXPECT_EQ(scene.furniture().GetFurnitureDataById(piece->productId), piece) << piece->assetName;
}

}  // namespace
