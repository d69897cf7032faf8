/*
 * Plays customers who come to train, from being generated to paying at the till. A customer takes
 * a band at the table, reserves a machine of a wanted kind, walks to it, and either trains or
 * refuses it on arrival. Finished trainings add to a charge that is collected by scanning the
 * band. Most tests use Goer to skip the band table, place machines through GymFixture, and step
 * the scene until a state appears. Machines must be placed before the customer looks for one,
 * because availability is read at that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/player/InteractionSystem.h"
#include "game/station/GymBandObject.h"
#include "game/station/GymBandTable.h"
#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "game/station/GymMachineTypeData.h"
#include "engine/ui/Text.h"
#include "game/store/PaymentObject.h"
#include "game/ui/Info3dObject.h"
#include "tests/game/station/GymFixture.h"

namespace {

// Gym-goers made by the director's spawner among the machines standing in the store.
class GymGoers : public GymFixture {
protected:
    // A gym-goer that already wears its band, standing at `at`, wanting these kinds.
    StoreClient* Goer(glm::vec3 at, std::vector<GymMachineTypeData*> kinds) {
        // The customer gets one step before its state is overwritten, and is then entered in the
        // director's list like a generated one. It does not start walking here; the test has to
        // trigger that.
        StoreClient* c = scene.Shopper(at);
        scene.Step();
        c->SetWantedTrainings(kinds);
        c->hasGymBand = true;
        c->EquipGymBand();
        c->currentDestination = ClientDestionation::GymMachine;
        scene.director().shoppingClients.push_back(c);
        return c;
    }
    // The red bubbles over the customer's head, newest last.
    std::vector<std::string> Bubbles(StoreClient* c) {
        std::vector<std::string> out;
        // Children without an Info3dObject or without a label are skipped, so the list holds only
        // readable messages.
        for (engine::Transform* child : c->InfoPos->children())
            if (auto* info = child->gameObject()->GetComponent<Info3dObject>()) if (info->label) out.push_back(info->label->text());
        return out;
    }
    static bool Says(const std::vector<std::string>& bubbles, const std::string& text) {
        for (const auto& b : bubbles)
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(GymGoers, ADirtyFirstChoiceIsRefusedAndTheSecondKindTriedAtOnceThenASecondFailureGivesUp) {
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    GymMachine* mat = Place(kMat, {-3.f, 0.f, -2.f});
    // The order of the kinds is the order of choice: the bench is tried first and the mat is the
    // fallback.
    StoreClient* c = Goer({1.5f, 0.f, -4.f}, {Kind(kBench), Kind(kMat)});
    ASSERT_TRUE(c->StartMovingToNextGymMachine());
    EXPECT_EQ(c->nextGymMachine.Get(), bench);
    EXPECT_EQ(bench->IncomingStoreClient.Get(), c);
    EXPECT_FALSE(bench->IsAvailableForClients()) << "reserved for the customer walking to it";
    EXPECT_TRUE(scene.store().GetAvailableGymMachines() == std::vector<GymMachine*>{mat});
    // It gets dirty while the customer walks there.
    bench->SetIsDirty();
    // The dirt is noticed on the way or on arrival, not when it is set, so the scene has to run
    // until the customer has switched to the mat.
    ASSERT_TRUE(scene.StepUntil([&] { return c->nextGymMachine.Get() == mat; }, 10.f));
    EXPECT_TRUE(Says(Bubbles(c), "This spot is so dirty! I don't wanna use it!"));
    EXPECT_FALSE(bench->IncomingStoreClient) << "a refused machine is not left reserved";
    // The counter already reads 2 after a single refusal, so it stands for the try now under way.
    EXPECT_EQ(c->cantUseGymMachineTries, 2);
    // The mat is taken by someone else before it arrives: the second failure gives up.
    mat->IsFree = false;
    // An emptied list of wanted kinds is the sign of giving up; the customer turns to the exit a
    // little later.
    ASSERT_TRUE(scene.StepUntil([&] { return c->WantedGymMachines().empty(); }, 10.f));
    EXPECT_TRUE(Says(Bubbles(c), "I don't have that much time. I can't wait"));
    EXPECT_FALSE(mat->IncomingStoreClient);
    // It never trained: it leaves, and its band goes with it.
    ASSERT_TRUE(scene.StepUntil([&] { return c->CurrentDestination() == ClientDestionation::Exit; }, 3.f));
    EXPECT_FALSE(c->WearsGymBand());
}

TEST_F(GymGoers, NoMachineOfAnyWantedKindMeansAQuietWaitOneMoreTryAndGivingUp) {
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    // A broken machine does not count as available, so the only wanted kind cannot be found at
    // all.
    bench->SetIsBroken();
    StoreClient* c = Goer({1.5f, 0.f, -4.f}, {Kind(kBench)});
    // The try runs through the scheduled action, not by a direct call, so the waiting and retrying
    // are covered too.
    c->ScheduleNextAction(0.f);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(c->cantUseGymMachineTries, 2);
    // The first miss is silent; the message is shown only when the second try fails as well.
    EXPECT_TRUE(Bubbles(c).empty());
    scene.StepSeconds(3.f);
    EXPECT_TRUE(c->WantedGymMachines().empty());
    EXPECT_TRUE(Says(Bubbles(c), "I don't have that much time. I can't wait"));
}

TEST_F(GymGoers, LeavingReleasesTheMachineItWasWalkingTo) {
    GymMachine* treadmill = Place(kTreadmill, {0.f, 0.f, -2.f});
    StoreClient* c = Goer({1.5f, 0.f, -4.f}, {Kind(kTreadmill)});
    ASSERT_TRUE(c->StartMovingToNextGymMachine());
    // The reservation is confirmed first, otherwise the last check would also pass for a machine
    // that was never taken.
    ASSERT_FALSE(treadmill->IsAvailableForClients());
    scene.director().LeaveShop(c);
    EXPECT_TRUE(treadmill->IsAvailableForClients());
}

TEST_F(GymGoers, ABandTableWithNoReachablePointStartsNoWalk) {
    GymBandTable* table = scene.store().GymBandTable.Get();
    ASSERT_NE(table, nullptr);
    StoreClient* c = scene.Shopper({1.5f, 0.f, -4.f});
    scene.Step();
    ASSERT_TRUE(c->StartMovingToGetGymBand()) << "the authored table is reachable";
    // The walk begun by the successful call is cleared, so a path found later can only come from
    // the second call.
    c->WalkingClient()->agent->ResetPath();
    // Its points far off the walkable floor.
    std::vector<glm::vec3> authored;
    for (auto& p : table->NpcMovePoints) {
        authored.push_back(p->position());
        p->SetPosition({60.f, 0.f, 60.f});
    }
    // Set to a value the band walk would replace, so finding it unchanged shows that the failed
    // call left the destination alone.
    c->currentDestination = ClientDestionation::Shelf;
    EXPECT_FALSE(c->StartMovingToGetGymBand());
    EXPECT_FALSE(c->WalkingClient()->agent->hasPath()) << "a query for each point, no walk begun";
    EXPECT_EQ(c->CurrentDestination(), ClientDestionation::Shelf);
    for (size_t i = 0; i < authored.size(); ++i) table->NpcMovePoints[i]->SetPosition(authored[i]);
}

TEST_F(GymGoers, ANewShopperBecomesAGymGoerOnlyWhileAMachineIsAvailable) {
    scene.Stock(scene.AnyProduct(), 3);
    ClientManager& director = scene.director();
    // A chance of 1 removes the luck, leaving the availability of a machine as the only thing that
    // decides.
    director.gymGoerChance = 1.f;
    ASSERT_TRUE(director.GenerateNewClient());
    StoreClient* shopper = director.shoppingClients.back().Get();
    EXPECT_EQ(shopper->CurrentDestination(), ClientDestionation::Shelf) << "no machine: an ordinary shopper";

    Place(kBench, {0.f, 0.f, -2.f});
    Place(kMat, {-3.f, 0.f, -2.f});
    // The wanted kinds are drawn at random, so several customers are generated. The treadmill is
    // in the catalogue but not in the store, and wanting it would fail the check.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(director.GenerateNewClient());
        StoreClient* goer = director.shoppingClients.back().Get();
        EXPECT_EQ(goer->CurrentDestination(), ClientDestionation::GymBandTable);
        const auto& wanted = goer->WantedGymMachines();
        EXPECT_GE(wanted.size(), 1u);
        EXPECT_LE(wanted.size(), 2u) << "only kinds that stand in the store";
        for (GymMachineTypeData* k : wanted) EXPECT_TRUE(k == Kind(kBench) || k == Kind(kMat));
    }
    // The machines are still available here, so the chance of 0 alone makes this one an ordinary
    // shopper.
    director.gymGoerChance = 0.f;
    ASSERT_TRUE(director.GenerateNewClient());
    EXPECT_EQ(director.shoppingClients.back()->CurrentDestination(), ClientDestionation::Shelf);
}

// Trains on two machines priced 2 and 3 in the editor, takes its band, and pays 5 at the till even
// though one price changes after its training.
TEST_F(GymGoers, TheBandScanAddsTheUsePricesFixedWhenEachTrainingEnded) {
    GymMachine* bench = Place(kBench, {0.f, 0.f, -2.f});
    GymMachine* mat = Place(kMat, {-3.f, 0.f, -2.f});
    Data(kBench)->MyStorePrice(2.f);
    Data(kMat)->MyStorePrice(3.f);
    // Goer is not used here: this customer has to fetch its band from the table itself.
    StoreClient* c = scene.Shopper({1.5f, 0.f, -4.f});
    scene.Step();
    c->SetWantedTrainings({Kind(kBench), Kind(kMat)});
    scene.director().shoppingClients.push_back(c);
    ASSERT_TRUE(c->StartMovingToGetGymBand());
    // The result is kept so that the customer's position can be read before the assertion prints
    // it.
    bool banded = scene.StepUntil([&] { return c->WearsGymBand(); }, 20.f);
    glm::vec3 p = c->transform()->position();
    ASSERT_TRUE(banded) << static_cast<int>(c->CurrentDestination()) << " at " << p.x << "," << p.z << " has " << c->hasGymBand
                        << " bands " << Environment::Instance->GymBandPrefabs.size();
    EXPECT_FALSE(c->gymBandObject->CanInteract) << "not scanned before the till";
    ASSERT_TRUE(scene.StepUntil([&] { return c->UsedGymMachines().size() == 2u; }, 60.f));
    EXPECT_TRUE(bench->IsFree && mat->IsFree);
    // Read at this moment the prices would give 9 + 3 = 12. The charge must stay at 2 + 3 = 5, as
    // each price was fixed when its training ended.
    Data(kBench)->MyStorePrice(9.f);
    EXPECT_FLOAT_EQ(c->GymCharge(), 5.f);

    Checkout* till = scene.Till();
    ASSERT_TRUE(scene.StepUntil([&] { return till->currentClient.Get() == c; }, 60.f));
    till->InteractionCorrect(InteractionSystem::Instance.Get());
    // The band becomes scannable only during the checkout, so the test waits for that instead of
    // scanning on arrival.
    ASSERT_TRUE(scene.StepUntil([&] { return c->gymBandObject && c->gymBandObject->CanInteract; }, 30.f));
    // Anything it took from the shelves after training is scanned first; the payment waits for the band.
    scene.StepSeconds(1.f);
    while (!till->checkoutedProducts.empty()) till->OnProductScanned(till->checkoutedProducts.front().Get());
    // With all products scanned, the unpaid band alone still holds the payment back.
    EXPECT_FALSE(till->paymentPending);
    float before = till->currentPayment;
    // The band is used a second time if it still exists afterwards. The total must rise by 5 once,
    // not by 10.
    c->gymBandObject->OnInteractionAction(InteractionSystem::Instance.Get());
    c->gymBandObject ? c->gymBandObject->OnInteractionAction(InteractionSystem::Instance.Get()) : void();
    EXPECT_FLOAT_EQ(till->currentPayment - before, 5.f);
    EXPECT_FALSE(c->WearsGymBand());
}

}  // namespace
