/*
 * Drives the gym machines through a simulated store: customers train on them, the player cleans,
 * repairs, prices and places them, and the save file brings them back. Training lowers two use
 * counts, and a count that reaches zero makes the machine dirty or broken, which in turn decides
 * the warning sign, the effects, the offered action and whether customers may use it. The later
 * tests follow a machine from licence and cart through its delivery box to the floor and the save,
 * then check the shop cards that sell it. Managers are reached through global instances, so a test
 * places its machines and customers first and steps the scene whenever a result needs time to
 * pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/station/CardboxGymMachine.h"
#include "game/station/GymBandObject.h"
#include "game/station/GymBandTable.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineAdditionalAccessory.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineEffect.h"
#include "game/station/GymMachineLicenseData.h"
#include "game/station/GymMachineManager.h"
#include "game/station/GymMachineTrainingTypeData.h"
#include "game/station/StoreClientGymMachineAccessoryJoint.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"
#include "game/store/Environment.h"
#include "game/store/ProductManager.h"
#include "game/store/FurnitureManager.h"
#include "engine/ui/views/ViewTab.h"
#include "game/core/LocalizationManager.h"
#include "game/ui/EditPriceScreen.h"
#include "game/ui/GymMachineEntry.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/StoreView.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/ProductStoreView.h"
#include "tests/game/station/GymFixture.h"

namespace {

class Gym : public GymFixture {
protected:
    // Trains `client` on the machine with its first exercise until the machine is free again.
    void TrainOnce(GymMachine* machine, StoreClient* client) {
        // The data is looked up by product id, and its first training type is used, so the list
        // must not be empty. The wait is capped at 15 simulated seconds. A failed ASSERT leaves
        // only this helper; the calling test carries on.
        machine->StartClientTraining(client, Data(machine->GymMachineData()->productId)->trainingTypesData.front());
        ASSERT_TRUE(scene.StepUntil([&] { return !machine->IsTraining(); }, 15.f));
    }
    // An empty list counts as off, because all_of alone would return true for it. One inactive or
    // missing effect also gives false, so a false result means "not all on" rather than "all off".
    static bool EffectOn(const std::vector<engine::Ref<GymMachineEffect>>& effects) {
        return !effects.empty() && std::all_of(effects.begin(), effects.end(), [](auto& e) { return e && e->IsEffectActive(); });
    }
    // A machine that offers no action is reported as PICK_UP, so a comparison with CLEAN, REPAIR
    // or MOVE fails with a readable value instead of dereferencing null. To test for "nothing
    // offered", call GetDefaultAction directly.
    ActionType Default(GymMachine* m) {
        ActionData* a = m->GetDefaultAction(InteractionSystem::Instance.Get());
        return a ? a->actionType : ActionType::PICK_UP;
    }
    // The press completes: the long-press time passed and the hands run the action again.
    void LongPress(GymMachine* m) {
        // The press has to begin before it can complete: this first call stands for the button
        // going down, and HandleLongClick for the moment the hold time has run out. No frame is
        // stepped between the two.
        m->OnInteractionAction(InteractionSystem::Instance.Get());
        m->HandleLongClick();
    }
};

// The two counts hold the uses left before one training, and the remaining fields are the state
// expected after it. The offered action is stored separately because a machine that is both dirty
// and broken can offer only one.
struct WearCase {
    int dirtyBefore, brokeBefore;
    bool dirty, broken;
    ActionType offered;
};

// Gym already brings in the test fixture base, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base and make the class ambiguous.
class GymWear : public Gym, public ::testing::WithParamInterface<WearCase> {};

// One training costs one use of both kinds. Starting from 1 and 5 the counts become 0 and 4, so
// the machine is dirty but not broken, the sign is lit, cleaning is offered and customers are
// turned away although the machine is free.
TEST_P(GymWear, EachTrainingWearsTheMachineAndItsStateShows) {
    const WearCase c = GetParam();
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    ASSERT_NE(bench, nullptr);
    // Both counts are overwritten after placing, so the random draw has no influence on the
    // result.
    bench->UsesCountToBeDirty = c.dirtyBefore;
    bench->UsesCountToBroke = c.brokeBefore;
    StoreClient* client = scene.Shopper({0.7f, 0.f, -1.8f});
    scene.Step();
    TrainOnce(bench, client);
    EXPECT_EQ(bench->UsesCountToBeDirty, c.dirtyBefore - 1);
    EXPECT_EQ(bench->UsesCountToBroke, c.brokeBefore - 1);
    EXPECT_EQ(bench->IsDirty(), c.dirty);
    EXPECT_EQ(bench->IsBroken(), c.broken);
    // Dirt and damage share one warning sign, so it is lit when either state holds, while the two
    // sets of effects are checked separately.
    EXPECT_EQ(bench->warning->activeSelf(), c.dirty || c.broken);
    EXPECT_EQ(EffectOn(bench->DirtyStateEffects()), c.dirty);
    EXPECT_EQ(EffectOn(bench->BrokenStateEffects()), c.broken);
    EXPECT_EQ(Default(bench), c.offered);
    // Free and available are different things: the training has ended in all four cases, but a
    // dirty or broken machine still refuses customers.
    EXPECT_TRUE(bench->IsFree);
    EXPECT_EQ(bench->IsAvailableForClients(), !c.dirty && !c.broken);
}

// The third case brings both counts to zero at once and shows that cleaning is offered before
// repair. The last one leaves 3 and 5 uses, so the machine works on and can be moved.
INSTANTIATE_TEST_SUITE_P(Uses, GymWear,
                         ::testing::Values(WearCase{1, 5, true, false, ActionType::CLEAN},
                                           WearCase{4, 1, false, true, ActionType::REPAIR},
                                           WearCase{1, 1, true, true, ActionType::CLEAN},
                                           WearCase{4, 6, false, false, ActionType::MOVE}));

// The warning sign turns to the player, so it reads whichever side of the machine the player is on.
TEST_F(Gym, TheWarningFacesThePlayer) {
    GymMachine* mat = Place(kMat, {2.f, 0.f, -1.f});
    // The quarter turn gives the machine a rotation that the sign has to make up for to face the
    // camera.
    mat->transform()->SetRotation(engine::EulerToQuat({0.f, 90.f, 0.f}));
    mat->SetIsDirty();
    mat->UpdateWarningActive();
    scene.Step(2);
    engine::Transform* sign = mat->warning->transform();
    engine::Transform* eyes = PlayerManager::Instance->PlayerObject()->CameraTransform();
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(sign->forward(), glm::normalize(eyes->position() - sign->position())), 0.99f);
}

TEST_F(Gym, ALongPressCleansFirstThenRepairsAndDrawsNewCounts) {
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    // The new counts are random draws, so a single round could land inside the limits by luck.
    // Twenty rounds on the same machine also show that it can be worn out and restored repeatedly.
    for (int i = 0; i < 20; ++i) {
        bench->SetIsDirty();
        bench->SetIsBroken();
        // The two setters are followed by an explicit refresh, so the sign matches the new state
        // before the first press.
        bench->UpdateWarningActive();
        ASSERT_EQ(Default(bench), ActionType::CLEAN);
        LongPress(bench);
        EXPECT_GE(bench->UsesCountToBeDirty, GymMachine::MinUsesBeforeDirty);
        EXPECT_LE(bench->UsesCountToBeDirty, GymMachine::MaxUsesBeforeDirty);
        EXPECT_TRUE(bench->IsBroken()) << "a clean press cleans only";
        EXPECT_TRUE(bench->warning->activeSelf());
        ASSERT_EQ(Default(bench), ActionType::REPAIR);
        LongPress(bench);
        EXPECT_GE(bench->UsesCountToBroke, GymMachine::MinUsesBeforeBroke);
        EXPECT_LE(bench->UsesCountToBroke, GymMachine::MaxUsesBeforeBroke);
        // The sign goes out only now: after the first press the machine was still broken and the
        // sign had to stay lit.
        EXPECT_FALSE(bench->warning->activeSelf());
        EXPECT_FALSE(EffectOn(bench->BrokenStateEffects()));
        EXPECT_EQ(Default(bench), ActionType::MOVE);
    }
}

TEST_F(Gym, PressesByLengthOpenThePriceDoNothingOrAct) {
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    EditPriceScreen* editor = scene.ui().PriceScreen.Get();
    ASSERT_NE(editor, nullptr);
    struct Case {
        float seconds;
        bool opensPrice;
    };
    // The times lie on both sides of the tap limit: up to 0.29 s the release opens the price
    // editor, and from 0.5 s on an early release does nothing. The limit itself is not pinned down
    // between those two values.
    for (Case c : {Case{0.1f, true}, Case{0.29f, true}, Case{0.5f, false}, Case{1.2f, false}}) {
        // Clears what the editor was showing. Without this, the machine left by the 0.29 s case
        // would still be there at 0.5 s and look like an opened price. The typed null passes the
        // argument as a ProductData pointer.
        editor->Init(static_cast<ProductData*>(nullptr));
        bench->OnInteractionAction(InteractionSystem::Instance.Get());
        bench->LongClickEndBeforeFire(c.seconds);
        EXPECT_FALSE(bench->whileLongClick);
        EXPECT_EQ(editor->editedGymMachine == bench->GymMachineData(), c.opensPrice) << c.seconds;
    }
    // Completed on a dirty machine in use: nothing; a short tap still opens the price.
    StoreClient* client = scene.Shopper({0.7f, 0.f, -1.8f});
    scene.Step();
    bench->StartClientTraining(client, bench->GymMachineData()->trainingTypesData.front());
    // Asked directly rather than through Default, which would turn the null into PICK_UP.
    EXPECT_EQ(bench->GetDefaultAction(InteractionSystem::Instance.Get()), nullptr) << "nothing is offered while in use";
    bench->SetIsDirty();
    LongPress(bench);
    EXPECT_TRUE(bench->IsDirty());
    editor->Init(static_cast<ProductData*>(nullptr));
    bench->OnInteractionAction(InteractionSystem::Instance.Get());
    bench->LongClickEndBeforeFire(0.1f);
    EXPECT_EQ(editor->editedGymMachine, bench->GymMachineData());
}

TEST_F(Gym, TheTrainingTakesItsPoseAndAccessoriesOnlyOnJointsTheCustomerHas) {
    GymMachine* mat = Place(kMat, {0.f, 0.f, -2.f});
    GymMachineData* data = mat->GymMachineData();
    ASSERT_EQ(data->trainingTypesData.size(), 2u);
    GymMachineTrainingTypeData* pushUps = nullptr;
    GymMachineTrainingTypeData* stretching = nullptr;
    // The conditional yields one of the two pointers as an assignable target, so a training that
    // is not push-ups lands in stretching. If both entries were of the same kind, one pointer
    // would stay null and the assertion below would stop the test.
    for (auto* t : data->trainingTypesData) (t->npcAnimationIndex == ClientModel::PushUps ? pushUps : stretching) = t;
    ASSERT_TRUE(pushUps && stretching);
    ASSERT_FALSE(mat->additionalAccessories.empty());
    GymMachineAdditionalAccessory* dumbbell = mat->additionalAccessories.front().Get();
    // The dumbbell's parent is remembered before training, because being held means being
    // reparented to the customer's hand and being put back means having this parent again.
    engine::Transform* rest = dumbbell->accessory->parent();

    StoreClient* client = scene.Shopper({0.7f, 0.f, -2.f});
    scene.Step();
    mat->StartClientTraining(client, pushUps);
    scene.Step();
    engine::Transform* model = client->ClientModel()->transform();
    EXPECT_EQ(mat->trainingPoint.Get(), mat->clientPositionsPerTrainingType.front().point.Get()) << "its own pose";
    // Only the customer's model is moved to the training point. The navigation agent is off
    // meanwhile and must be on again afterwards, or the customer could not walk away.
    EXPECT_LT(glm::distance(model->position(), mat->trainingPoint->position()), 1e-3f);
    EXPECT_FALSE(client->WalkingClient()->agent->IsEnabled());
    auto* joint = dumbbell->accessory->parent()->gameObject()->GetComponent<StoreClientGymMachineAccessoryJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->Id, "hand_r");
    ASSERT_TRUE(scene.StepUntil([&] { return !mat->IsTraining(); }, 10.f));
    EXPECT_EQ(dumbbell->accessory->parent(), rest) << "back on the machine";
    // The model's offset from the customer is back to zero, so the body is drawn where the
    // customer really stands.
    EXPECT_LT(glm::length(model->localPosition()), 1e-4f);
    EXPECT_TRUE(client->WalkingClient()->agent->IsEnabled());

    // A customer without a right hand joint: the dumbbell stays; a training without a pose of its
    // own uses the default one.
    client->GymMachineAccessoryJoints.clear();
    // No frame is stepped before the checks, so the pose and the accessories must be settled
    // inside StartClientTraining itself.
    mat->StartClientTraining(client, stretching);
    EXPECT_EQ(dumbbell->accessory->parent(), rest);
    EXPECT_EQ(mat->trainingPoint.Get(), mat->defaultClientPositionOnTraining.Get());
}

TEST_F(Gym, TheEquipmentLicenceIsKeptInTheSaveSoBuyingItUnlocksItsMachines) {
    GymMachineLicenseData* licence = gym().LicensedGymMachines.front();
    std::vector<GymMachineData*> machines = gym().LoadAllProducts();
    ASSERT_EQ(machines.size(), 3u);
    for (GymMachineData* m : machines) {
        EXPECT_EQ(m->License, licence);
        EXPECT_FALSE(m->IsUnlocked());
    }
    GymMachineLicenseData* bought = nullptr;
    // The callback writes to a local variable, and the event has to be raised inside Unlock, since
    // the result is read straight after it without a step.
    gym().OnNewLicenseBought.Subscribe(&scene.director(), [&](GymMachineLicenseData* l) { bought = l; });
    licence->Unlock();
    EXPECT_EQ(bought, licence);
    EXPECT_TRUE(licence->IsUnlocked());
    for (GymMachineData* m : machines) EXPECT_TRUE(m->IsUnlocked());
    // Only the key is searched for in the slot's text, which shows that buying wrote the licences
    // to disk without a separate save call.
    EXPECT_NE(scene.ReadSlot(DataSaver::GetLastSaveIndex()).find("\"GymMachineLicenses\""), std::string::npos);
    EXPECT_EQ(licence->GetName(), "UI_EQUIPMENT_LICENSE");
}

TEST_F(Gym, AMachineIsSavedWithItsCountsAndFoundAgainByItsId) {
    GymMachine* bench = Place(kTreadmill, {1.f, 0.f, -2.f});
    // Two different values reveal a mix-up of the counts in the record. The zero also lets the
    // restored machine prove that its dirty state is worked out from the count, since SetIsDirty
    // is not called here.
    bench->UsesCountToBroke = 9;
    bench->UsesCountToBeDirty = 0;
    bench->SaveData(true);
    std::vector<GymMachineRecord> saved = scene.saver().LoadGymMachines();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].FurnitureTypeId, kTreadmill);
    EXPECT_EQ(saved[0].UsesCountToBroke, 9);
    EXPECT_EQ(saved[0].UsesCountToDirty, 0);
    // Boxes and orders look furniture up by id: a machine's id finds the machine.
    EXPECT_EQ(FurnitureManager::Instance->GetFurnitureDataById(kTreadmill), Data(kTreadmill));

    // The placed machine must be gone before the saved one is spawned, or the store would list
    // two. The step gives the destruction a frame to take effect.
    engine::Destroy(bench->gameObject());
    scene.Step();
    FurnitureManager::Instance->SpawnInitialGymMachines();
    std::vector<GymMachine*> machines = scene.store().GetGymMachines();
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0]->UsesCountToBroke, 9);
    EXPECT_TRUE(machines[0]->IsDirty());
    EXPECT_TRUE(machines[0]->warning->activeSelf());
    EXPECT_LT(glm::distance(machines[0]->transform()->position(), glm::vec3(1.f, 0.f, -2.f)), 1e-3f);
}

TEST_F(Gym, TheUsePriceIsTheSavedOneOrTheCataloguesAndTheEditorStoresIt) {
    GymMachineData* mat = Data(kMat);
    // With no price set by the player yet, the store price falls back to the catalogue's use
    // price.
    EXPECT_FLOAT_EQ(mat->MyStorePrice(), mat->usePrice);
    EditPriceScreen* editor = scene.ui().PriceScreen.Get();
    editor->Init(mat);
    ASSERT_EQ(editor->editedGymMachine, mat);
    // The slider's upper end is scaled from the market price, not from the price currently asked,
    // so raising the price does not widen the range.
    EXPECT_FLOAT_EQ(editor->maxValue, GymMachineData::MaxPriceFactor * mat->marketUsePrice);
    editor->UpdateSlider(2.25f);
    editor->ConfirmPrice();
    EXPECT_FLOAT_EQ(mat->MyStorePrice(), 2.25f);
}

// A machine bought through the cart arrives in the gym machine box; opened, it unpacks the machine
// fresh in front of the player; while it is dragged the box is still saved with the machine
// inside, and putting the machine down spends the box.
TEST_F(Gym, ABoughtMachineArrivesInItsBoxIsUnpackedFreshPutDownRegisteredAndSaved) {
    engine::Transform* body = PlayerManager::Instance->PlayerObject()->transform();
    body->SetPositionAndRotation({0.f, 0.f, -3.f}, glm::quat(1, 0, 0, 0));
    scene.Step();
    GymMachineData* data = Data(kMat);
    // The licence and the money both come before the cart, as the purchase must succeed for a
    // delivery to start.
    gym().LicensedGymMachines.front()->Unlock();
    scene.game().IncreaseDollars(1000.f);
    ProductManager& products = *ProductManager::Instance;
    products.AddToCart(data, 1);
    ASSERT_TRUE(products.BuyCurrentCart());
    CardboxGymMachine* box = nullptr;
    // The delivery takes simulated time, so the boxes are searched again after each step. The cast
    // picks out the gym machine box among boxes of other kinds.
    ASSERT_TRUE(scene.StepUntil([&] {
        for (CardboxGeneral* b : Environment::Instance->GetAllCardboxes())
            if (auto* g = dynamic_cast<CardboxGymMachine*>(b)) box = g;
        return box != nullptr;
    }, 200.f)) << "the order is delivered in a gym machine box";
    EXPECT_EQ(box->GetProductData(), data);
    EXPECT_EQ(box->GetProductsNumber(), 1);
    EXPECT_FALSE(box->CanBeTrashed()) << "the machine is still inside";
    EXPECT_EQ(box->GetInfo(nullptr), "Open the box to place a new piece of furniture");

    InteractionSystem& hands = *InteractionSystem::Instance;
    box->OnInteractionAction(&hands);
    hands.PerformAction(ActionType::OPEN);
    // Checked before time moves on, while the machine is still coming out. After the 0.6 s below
    // it is in the player's hands.
    EXPECT_TRUE(box->GetAvailableActions(&hands).empty()) << "an unpacking box offers nothing";
    scene.StepSeconds(0.6f);
    auto* machine = dynamic_cast<GymMachine*>(hands.GetGrabbedObject());
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GymMachineData(), data);
    EXPECT_GE(machine->UsesCountToBeDirty, GymMachine::MinUsesBeforeDirty);
    EXPECT_GE(machine->UsesCountToBroke, GymMachine::MinUsesBeforeBroke);
    EXPECT_FALSE(machine->IsAvailableForClients()) << "not while it is carried";

    // Reads the saved records anew on each call and counts those that hold exactly one mat; each
    // comparison adds 0 or 1. It sees the save and not the live boxes, so a save must have
    // happened first.
    auto machineBoxes = [&] {
        int n = 0;
        for (const CardboxRecord& r : scene.saver().LoadCardboxes())
            n += r.ProductType == ProductType::Furniture && r.ProductTypeId == kMat && r.ProductsNumber == 1;
        return n;
    };
    Environment::Instance->SaveCardboxes(false);
    EXPECT_EQ(machineBoxes(), 1) << "a save during the drag keeps the machine in its box";

    // The raw pointer cannot tell whether the box still exists; the reference turns false once the
    // box is destroyed, which the last line relies on.
    engine::Ref<CardboxGymMachine> boxRef(box);
    // The carried machine follows the player, so moving the player brings it to a spot where it
    // may stand. The 0.4 s lets the placement check catch up before canPlace is read.
    body->SetPositionAndRotation({-7.5f, 0.f, 0.f}, glm::quat(1, 0, 0, 0));
    scene.StepSeconds(0.4f);
    ASSERT_TRUE(machine->canPlace);
    hands.PerformAction(ActionType::PLACE);
    EXPECT_TRUE(machine->IsAvailableForClients());
    EXPECT_TRUE(scene.store().GetGymMachines() == std::vector<GymMachine*>{machine});
    std::vector<GymMachineRecord> saved = scene.saver().LoadGymMachines();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].FurnitureTypeId, kMat);
    EXPECT_EQ(saved[0].UsesCountToDirty, machine->UsesCountToBeDirty);
    // Read before the next step, while the box object may still be around: the save must already
    // leave it out, or a reload at this moment would yield the machine twice.
    EXPECT_EQ(machineBoxes(), 0) << "the spent box is not saved with the placed machine";
    scene.Step();
    EXPECT_FALSE(boxRef);
}

// Loose gym machine boxes come back after a restart as gym machine boxes, full or empty; an empty
// one is trashed like any box.
TEST_F(Gym, ASavedMachineBoxIsRestoredWithItsMachine) {
    std::vector<CardboxRecord> records(2);
    records[0].ProductType = records[1].ProductType = ProductType::Furniture;
    records[0].ProductTypeId = records[1].ProductTypeId = kTreadmill;
    // The records agree in type and machine id, so the product count alone decides which box is
    // full and which is empty.
    records[0].ProductsNumber = 1;
    records[1].ProductsNumber = 0;
    records[0].Position = {-6.f, 0.4f, -2.f};
    records[1].Position = {-5.f, 0.4f, -2.f};
    // Boxes already in the scene would add to the two expected ones. They are destroyed
    // immediately because no frame runs before the loading.
    for (CardboxGeneral* box : Environment::Instance->GetAllCardboxes()) engine::DestroyImmediate(box->gameObject());
    scene.saver().SaveCardboxes(records, false);
    Environment::Instance->LoadCardboxes();
    std::vector<CardboxGeneral*> boxes = Environment::Instance->GetAllCardboxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The boxes are expected in the order of the records, so index 0 is the full one.
    auto* full = dynamic_cast<CardboxGymMachine*>(boxes[0]);
    auto* empty = dynamic_cast<CardboxGymMachine*>(boxes[1]);
    ASSERT_TRUE(full && empty);
    EXPECT_EQ(full->currentGymMachineData, Data(kTreadmill));
    EXPECT_TRUE(full->hasGymMachine);
    EXPECT_FALSE(empty->hasGymMachine);
    EXPECT_EQ(empty->GetInfo(nullptr), "Throw the box in the trash");
    EXPECT_TRUE(empty->CanBeTrashed());
    EXPECT_FALSE(full->CanBeTrashed());
}

// The gym has a sub-tab of its own in the computer: its machines as gym machine cards (locked
// until the equipment licence is bought) and its licence; the store's grids keep their own items.
TEST_F(Gym, TheGymTabListsTheMachinesAndTheirLicenceAndTheCardsFollowThePurchase) {
    ShopScreen& shop = *scene.ui().ShopScreen;
    ASSERT_TRUE(shop.GymTab && shop.GymMachinesStoreView && shop.GymLicenseStoreView);
    EXPECT_TRUE(shop.GymTab->activeSelf()) << "shown once the gym has filled its lists";
    // Equal sizes show that nothing was added to or lost from the store's grid; the loop below
    // then rules out a gym machine standing in for a furniture item.
    EXPECT_EQ(shop.FurnitureStoreView->Products().size(), FurnitureManager::Instance->AllFurnitureData.size());
    for (GeneralProduct* item : shop.FurnitureStoreView->Products()) EXPECT_EQ(dynamic_cast<GymMachineData*>(item), nullptr);
    for (GeneralProduct* item : shop.LicenseStoreView->Products()) EXPECT_EQ(dynamic_cast<GymMachineLicenseData*>(item), nullptr);
    GymMachineLicenseData* licence = gym().LicensedGymMachines.front();
    EXPECT_TRUE(shop.GymLicenseStoreView->Products() == std::vector<GeneralProduct*>{licence});
    const auto& machines = shop.GymMachinesStoreView->Products();
    ASSERT_EQ(machines.size(), 3u);
    // The three machine ids follow one another from kBench on, and the cards keep that order,
    // which is why index 1 is the treadmill further down.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(machines[i], Data(kBench + static_cast<int>(i)));

    shop.Show();
    shop.GymTab->GetComponent<engine::ViewTab>()->SetIsOn(true, false, true);
    scene.Step(2);
    shop.GymMachinesStoreView->MakeCardsInView();
    std::vector<BaseProductEntry*> cards = shop.GymMachinesStoreView->Entries();
    ASSERT_EQ(cards.size(), 3u);
    auto* treadmill = dynamic_cast<GymMachineEntry*>(cards[1]);
    ASSERT_NE(treadmill, nullptr) << "machines are shown on gym machine cards";
    EXPECT_TRUE(treadmill->LockedView->activeSelf());
    EXPECT_EQ(treadmill->LockedInfo->text(), LocalizationManager::GetLocalizedString("UI_REQUIRED_LICENSE") + " 1");

    ASSERT_NE(scene.saver().GetDollars(), 0.f);
    licence->Unlock();
    // No step lies between the unlock and this check, so the cards already on screen must be
    // refreshed by the purchase itself.
    EXPECT_FALSE(treadmill->LockedView->activeSelf()) << "the purchase refreshes the gym's cards";
    EXPECT_EQ(treadmill->ProductProducer->text(), "Ironworks");
    EXPECT_EQ(treadmill->ProductName->text(), LocalizationManager::GetLocalizedString("GYM_MACHINE_TREADMILL"));
    EXPECT_EQ(treadmill->UnitPrice->text(), "$700");
    // The card starts with one machine, so one press makes it two: 2 x $700 = $1400.
    treadmill->OnPlus();
    EXPECT_EQ(treadmill->TotalPrice->text(), "$1400");
}

}  // namespace
