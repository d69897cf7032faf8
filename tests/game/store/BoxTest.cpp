/*
 * Checks how boxes of goods behave in a StoreScene that the fixture builds anew for each test:
 * spawning, carrying, opening, emptying, and disposal through the chute or the bin. The second
 * half follows boxes through storage: the saver writes plain records, the environment turns them
 * back into boxes and settles them, and the tests then read the environment's list of loose boxes.
 * Tests that index or count that list after a restore first destroy the boxes the scene already
 * holds, so that positions in the list match positions in the records. Expected warnings are
 * counted through the log capture.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/ActionData.h"
#include "game/store/CardboxFurniture.h"
#include "game/store/FurnitureData.h"
#include "game/store/ObjectSpawner.h"
#include "game/store/ShopProduct.h"
#include "game/store/TrashBin.h"
#include "game/store/Warehouse.h"
#include "game/store/StoreScene.h"

namespace {

// Keeps the order of the actions, because the tests compare whole lists and the first entry is the
// one the first button runs.
std::vector<ActionType> Types(const std::vector<ActionData*>& actions) {
    std::vector<ActionType> out;
    for (ActionData* a : actions) out.push_back(a->actionType);
    return out;
}

// A product without a line in the warehouse reads as 0, the same as one whose stock has run out.
int Stock(DataSaver& saver, int id) {
    for (const auto& line : saver.GetWarehouseProducts())
        if (line.ProductId == id) return line.ProductCount;
    return 0;
}

class Boxes : public ::testing::Test {
protected:
    // The paths here and in Bin() must match the scene's hierarchy, as the result of Find is used
    // without a null check.
    Warehouse* Chute() { return engine::GameObject::Find("/Store/Supermarket/Warehouse Chute")->GetComponent<Warehouse>(); }
    TrashBin* Bin() { return engine::GameObject::Find("/Store/Supermarket/Trash Bin")->GetComponent<TrashBin>(); }
    // Grabs through the box's own interaction instead of setting the hands' state, so the tests
    // with a held box rely on that route working.
    void Hold(CardboxGeneral* box) { box->OnInteractionAction(&scene.hands()); }

    StoreScene scene;
    engine::LogCapture log;
};

TEST_F(Boxes, ABoxHoldsAtMostItsSpotsAndStartsClosed) {
    struct Case {
        // The box for product 2 has twelve spots: asking for 30 fills 12 and drops the rest, and
        // asking for 0 still gives a usable, empty box.
        int asked, held;
    } cases[] = {{0, 0}, {5, 5}, {12, 12}, {30, 12}};
    for (const Case& c : cases) {
        Cardbox* box = scene.Box(2, c.asked);
        EXPECT_EQ(box->GetProductsNumber(), c.held) << c.asked;
        EXPECT_FALSE(box->IsOpened());
        EXPECT_EQ(box->transform()->parent(), scene.env().CardboxSpawner->transform()) << "a loose box at the delivery spot";
    }
}

TEST_F(Boxes, EveryBoxAppearsAndIsCarriedByItsBottom) {
    // A box's origin is its middle; it still appears with its bottom at the delivery point and
    // sits in the hand by its bottom, as it always did.
    FurnitureData* shelfUnit = scene.furniture().GetFurnitureDataById(0);
    ASSERT_NE(shelfUnit, nullptr);
    struct Case {
        const char* what;
        GeneralProduct* item;
        float halfHeight;
    } cases[] = {{"product box", scene.Product(2), 0.15f}, {"furniture box", shelfUnit, 0.4f}};
    ObjectSpawner* spawner = scene.env().CardboxSpawner.Get();
    spawner->SpawnCollider = nullptr;  // spawn exactly at the delivery point
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardboxGeneral* box = scene.env().SpawnCardbox(c.item->CardboxPrefab(), c.item, 1);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->BaseHeight(), c.halfHeight, 1e-5f);
        // The origin has to be lifted by half the height: 0.15 m for the product box, 0.4 m for
        // the furniture box. With the origin at the delivery point itself, the lower half would be
        // beneath it.
        EXPECT_LT(glm::distance(box->transform()->position(),
                                spawner->transform()->position() + glm::vec3(0.f, c.halfHeight, 0.f)), 1e-4f);
        Hold(box);
        scene.StepSeconds(0.35f);  // the grab tween has brought it to the hand
        ASSERT_EQ(scene.hands().GetGrabbedObject(), box);
        // The bottom is taken in the box's local space and then carried to world space, so the
        // check holds whatever rotation the hand gives the box.
        const glm::vec3 bottom = box->transform()->TransformPoint(glm::vec3(0.f, -c.halfHeight, 0.f));
        EXPECT_LT(glm::distance(bottom, scene.hands().GrabPosition->position()), 1e-3f);
        // The hand lets go before the box is destroyed, so the next case starts with free hands.
        scene.hands().LeaveGrabbed(box);
        engine::DestroyImmediate(box->gameObject());
    }
}

TEST_F(Boxes, AHeldBoxOffersItsFlapFirstAndPlaceOnlyOpenWithAShelfUnderAim) {
    Cardbox* box = scene.Box(1, 4);
    Hold(box);
    EXPECT_EQ(Types(box->GetAvailableActions(&scene.hands())), (std::vector<ActionType>{ActionType::OPEN, ActionType::THROW}));
    EXPECT_EQ(box->GetInfo(&scene.hands()), StoreScene::Text("HINT_OPEN_THE_BOX"));
    box->Open();
    box->Open();  // already open: nothing changes
    EXPECT_EQ(Types(box->GetAvailableActions(&scene.hands())), (std::vector<ActionType>{ActionType::CLOSE, ActionType::THROW}));
    EXPECT_EQ(box->GetInfo(&scene.hands()), StoreScene::Text("HINT_PLACE_ON_THE_SHELF"));
    // Aiming at a shelf puts PLACE in front and leaves the order of the others alone, so CLOSE
    // moves from the first button to the second.
    scene.hands().UpdateCurrentShelf(scene.ShelfOf(0, 0));
    EXPECT_EQ(Types(box->GetAvailableActions(&scene.hands())),
              (std::vector<ActionType>{ActionType::PLACE, ActionType::CLOSE, ActionType::THROW}));
    EXPECT_TRUE(scene.ShelfOf(0, 0)->CanBeInteracted(&scene.hands())) << "an open box with products makes shelves focusable";
    // Four placements use up the four products. The box is still open, so what stops the shelf
    // from being focusable now is its emptiness.
    for (int i = 0; i < 4; ++i) box->PlaceItem(scene.ShelfOf(0, 0));
    EXPECT_EQ(box->GetInfo(&scene.hands()), StoreScene::Text("HINT_THROW_THE_BOX_TO_TRASH"));
    EXPECT_FALSE(scene.ShelfOf(0, 0)->CanBeInteracted(&scene.hands()));
    box->Close();
    EXPECT_FALSE(box->IsOpened());
}

// Each box must be booked by identity and not by collider, since a box and the products inside it
// can all enter the trigger.
TEST_F(Boxes, TheChuteBooksABoxOnceAndIgnoresEverythingElse) {
    Cardbox* box = scene.Box(0, 5);
    Cardbox* empty = scene.Box(0, 0);
    Cardbox* held = scene.Box(3, 4);
    Hold(held);
    // The scene may start with stock of this product, so the checks compare against this figure
    // and not against zero.
    const int before = Stock(scene.saver(), 0);
    // The box's own collider, then one of its products' colliders: one booking.
    Chute()->OnTriggerEnter(box->GetComponent<engine::Collider>());
    Chute()->OnTriggerEnter(box->products.front()->Collider());
    // The empty box is for product 0 too, so anything booked for it would show in the count; it is
    // still swallowed, as the end of the test shows.
    Chute()->OnTriggerEnter(empty->GetComponent<engine::Collider>());
    Chute()->OnTriggerEnter(held->products.front()->Collider());
    EXPECT_EQ(Stock(scene.saver(), 0), before + 5);
    EXPECT_EQ(Stock(scene.saver(), 3), 0) << "a box in the hand is not swallowed";
    EXPECT_FALSE(held->IsRemoved());
    // No frame has run yet: the box must leave the list at the moment it is swallowed, before its
    // object is gone, or a save in between would store goods already booked.
    auto boxes = scene.env().GetAllCardboxes();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), box), 0) << "a swallowed box is no longer saved";
    // These references read as null once the boxes are destroyed, whereas the raw pointers would
    // dangle. They have to be taken before time moves on.
    engine::Ref<Cardbox> gone(box), goneEmpty(empty);
    scene.StepSeconds(0.3f);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(goneEmpty);
    EXPECT_EQ(Stock(scene.saver(), 0), before + 5);
}

TEST_F(Boxes, TheBinTakesOnlyEmptyBoxesThatNobodyHolds) {
    Cardbox* full = scene.Box(1, 2);
    Cardbox* empty = scene.Box(1, 0);
    Cardbox* heldEmpty = scene.Box(1, 0);
    Hold(heldEmpty);
    // With the held box on the interaction layer, a refusal cannot be put down to its layer; being
    // held is what must save it.
    heldEmpty->gameObject()->SetLayer(InteractionSystem::InteractionLayer);
    for (Cardbox* b : {full, empty, heldEmpty}) Bin()->HandleObject(b->gameObject());
    EXPECT_FALSE(full->IsRemoved());
    EXPECT_FALSE(heldEmpty->IsRemoved());
    EXPECT_TRUE(empty->IsRemoved());
    for (engine::Collider* c : empty->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->IsEnabled()) << "a trashed box stops colliding at once";
    engine::Ref<Cardbox> gone(empty);
    scene.StepSeconds(0.25f);
    EXPECT_FALSE(gone);
    // One message for each of the three boxes handed over, the two refused ones included.
    EXPECT_EQ(log.Count("Has interaction"), 3);
}

TEST_F(Boxes, LooseBoxesAreSavedAndComeBackInTheSafeAreaWhenTheirHeightWasOutsideTheBand) {
    // The safe area lies by the delivery spot, about 10 m from where these boxes were saved; a box
    // left where it was saved stays within a box's length of it.
    auto nearSafeArea = [&](glm::vec3 p) { return glm::distance(glm::vec2(p.x, p.z), glm::vec2(-4.f, -3.f)) > 5.f; };
    std::vector<CardboxRecord> records;
    // The band is open at both ends: 0 and 1.5 count as outside and are moved like -3, while 0.01
    // and 1.49 are kept where they were saved.
    const float heights[] = {0.f, 1.5f, 0.01f, 1.49f, -3.f};
    for (float y : heights) {
        CardboxRecord r;
        r.ProductTypeId = 2;
        r.ProductsNumber = 3;
        r.Position = {-4.f, y, -3.f};
        records.push_back(r);
    }
    // No product has this id, so the record yields a warning and no box. Seven records therefore
    // give six boxes.
    CardboxRecord unknown;
    unknown.ProductTypeId = 999;
    records.push_back(unknown);
    CardboxRecord furnitureBox;
    furnitureBox.ProductType = ProductType::Furniture;
    furnitureBox.ProductTypeId = 1;
    furnitureBox.ProductsNumber = 1;
    furnitureBox.Position = {-6.f, 0.4f, -2.f};
    records.push_back(furnitureBox);
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    scene.saver().SaveCardboxes(records, false);

    scene.env().LoadCardboxes();
    EXPECT_TRUE(engine::Physics::autoSimulation) << "the physics runs by itself again";
    EXPECT_EQ(log.Count("Not found product data for: product type: StoreProduct, id: 999"), 1);
    // The boxes come back in record order with the unknown one left out, so the first five line up
    // with the heights and index 5 is the furniture box.
    auto boxes = scene.env().GetAllCardboxes();
    ASSERT_EQ(boxes.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        glm::vec3 p = boxes[static_cast<std::size_t>(i)]->transform()->position();
        const bool moved = !(heights[i] > 0.f && heights[i] < 1.5f);
        EXPECT_EQ(nearSafeArea(p), moved) << heights[i] << " at " << p.x << "," << p.y << "," << p.z;
        EXPECT_GT(p.y, -0.5f) << "settled on the floor, not through it";
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)]->GetProductsNumber(), 3);
    }
    auto* restored = dynamic_cast<CardboxFurniture*>(boxes[5]);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetProductData(), scene.furniture().GetFurnitureDataById(1));
    EXPECT_TRUE(restored->HasProducts());

    scene.env().SaveCardboxes(false);
    // The record that could not be restored is not written back.
    EXPECT_EQ(scene.saver().LoadCardboxes().size(), 6u);
}

TEST_F(Boxes, WhileAMovedBoxSettlesTheOthersHoldStillThenAllSettle) {
    // One box saved below the floor goes back to the safe area; one saved in mid-air where it
    // was (a box saved in the hand) still falls to the floor afterwards, and both end up free.
    std::vector<CardboxRecord> records(2);
    for (CardboxRecord& r : records) {
        r.ProductTypeId = 2;
        r.ProductsNumber = 3;
    }
    // A height of 1.2 is inside the band, so this box keeps its place on the floor plan; the
    // other, at -2, is below it and is moved.
    records[0].Position = {2.f, 1.2f, -3.f};
    records[1].Position = {-4.f, -2.f, -3.f};
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    scene.saver().SaveCardboxes(records, false);

    scene.env().LoadCardboxes();
    auto boxes = scene.env().GetAllCardboxes();
    ASSERT_EQ(boxes.size(), 2u);
    // No frame is stepped between the restore and these checks, so the boxes must already be down
    // and free when LoadCardboxes returns.
    for (CardboxGeneral* box : boxes) {
        auto* body = box->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic()) << "every box is a free body after the restore";
        EXPECT_NEAR(box->transform()->position().y, 0.15f, 0.05f) << "on the floor (its middle, half its height up)";
    }
    glm::vec3 held = boxes[0]->transform()->position();
    EXPECT_NEAR(held.x, 2.f, 0.05f);
    EXPECT_NEAR(held.z, -3.f, 0.05f);
}

TEST_F(Boxes, ABoxWithoutATemplateIsSkippedAndThePhysicsStillResumes) {
    ProductData* soda = scene.Product(2);
    // The reset below changes the product data itself, so the template is kept here and put back
    // right after the restore.
    auto kept = soda->cardboxPrefab;
    soda->cardboxPrefab.Reset();
    CardboxRecord r;
    r.ProductTypeId = 2;
    r.ProductsNumber = 3;
    r.Position = {0, 0.5f, 0};
    scene.saver().SaveCardboxes({r}, false);
    scene.env().LoadCardboxes();
    soda->cardboxPrefab = kept;
    EXPECT_TRUE(engine::Physics::autoSimulation);
    EXPECT_EQ(log.Count("No box template for item 2"), 1);
}

TEST_F(Boxes, WithNoLooseBoxesTheTableHoldsOnlyItsCount) {
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    scene.env().SaveCardboxes(false);
    // Starting at -1 keeps a count that was never written from passing as a count of zero.
    int n = -1;
    scene.saver().data.TryGet("Cardboxes", "Cardboxes", "CardboxNumber", n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(scene.saver().LoadCardboxes().empty());
}

TEST_F(Boxes, ABoxInTheHandIsSavedWithTheOthers) {
    for (CardboxGeneral* box : scene.env().GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    Cardbox* lying = scene.Box(0, 2);
    Cardbox* held = scene.Box(3, 4);
    Hold(held);
    ASSERT_EQ(scene.hands().GetGrabbedCardbox(), held);
    scene.env().SaveCardboxes(false);
    auto records = scene.saver().LoadCardboxes();
    // Records follow the order of creation: the lying box first, the held one second.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ProductTypeId, lying->prod->productId);
    EXPECT_EQ(records[1].ProductTypeId, 3);
    EXPECT_EQ(records[1].ProductsNumber, 4);
    // Exact equality is possible because no frame runs between the save and this line, so the hand
    // has not moved the box.
    EXPECT_EQ(records[1].Position, held->transform()->position()) << "saved where the hand holds it";
}

TEST_F(Boxes, AQuickTapOfTheActionKeyOpensTheHeldBox) {
    // A key pressed and let go between two frames, as a quick tap on a slow machine.
    Cardbox* box = scene.Box(1, 4);
    Hold(box);
    // A frame with the box in hand and no key pressed shows that holding alone does not open it.
    scene.Step();
    ASSERT_FALSE(box->IsOpened());
    engine::Keyboard& keys = scene.world.GetSystem<engine::InputSystem>().keyboard();
    // Press and release both come before the next frame, when the key is already up again. The
    // input has to remember the press, as reading the key's current state would miss it.
    keys.SetKey(engine::Key::Digit4, true);
    keys.SetKey(engine::Key::Digit4, false);
    scene.Step();
    EXPECT_TRUE(box->IsOpened()) << "the first button is OPEN";
    // Once the box is open, the first button means CLOSE, so a tap that was handled again in a
    // later frame would shut it.
    scene.Step(3);
    EXPECT_TRUE(box->IsOpened()) << "one tap, one action";
}

}  // namespace
