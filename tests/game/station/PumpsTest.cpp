/*
 * Starts the station from hand-written save data and checks what the forecourt then shows: which
 * pumps stand, their fuel labels, price tags and low-fuel signs, the road price board and the help
 * lamps. A test writes the slot first and launches after that, because the launch is what reads
 * it. It then changes a cistern, a price, a licence or an upgrade and expects the displays to
 * follow without being refreshed by hand. The remaining tests cover the bookkeeping behind this,
 * such as when an upgrade can be bought, which cars need help and how many cars hold a pump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/store/PriceLabel.h"
#include "game/station/ClientsHelpNeedIndicator.h"
#include "game/station/FuelPriceBannerElement.h"
#include "game/station/FuelTypeLabel.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/station/StationScene.h"

namespace {

// The upgrades and licences are JSON arrays kept as text, since they are pasted straight into the
// save. The three flags say which pumps should stand after the launch.
struct PresenceCase {
    const char* what;
    const char* upgrades;
    const char* licences;
    bool p0, p1, p2;
};

class PumpPresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(PumpPresence, APumpStandsFromItsLevelOfItsMainFuel) {
    const PresenceCase& c = GetParam();
    StationScene s;
    // The pieces join into object members without outer braces, for example "GasPumpsUpgrades":
    // [0, 2], "FuelSupplyLicenses": [0].
    s.WriteSlot(0, StationScene::Save(std::string(R"("GasPumpsUpgrades": )") + c.upgrades + R"(, "FuelSupplyLicenses": )" + c.licences));
    s.Launch();
    EXPECT_EQ(s.Pump("Pump P0")->IsActive(), c.p0) << c.what;
    EXPECT_EQ(s.Pump("Pump P1")->IsActive(), c.p1) << c.what;
    EXPECT_EQ(s.Pump("Pump P2")->IsActive(), c.p2) << c.what;
    // The flags add up as 0 or 1, so the diesel case expects 1 + 0 + 1 = 2 active pumps. This also
    // catches an active pump beyond the three that are named.
    EXPECT_EQ(s.pumps().GetActiveGasPumps().size(), static_cast<std::size_t>(c.p0 + c.p1 + c.p2));
}

// Ids 0 and 2 are petrol levels 0 and 1, and id 1 is diesel level 0. The fourth case owns only the
// higher petrol level, and the pump of the level below it must stand as well.
INSTANTIATE_TEST_SUITE_P(Cases, PumpPresence,
                         ::testing::Values(PresenceCase{"nothing unlocked", "[]", "[0]", false, false, false},
                                           PresenceCase{"starter level 0", "[0]", "[0]", true, false, false},
                                           PresenceCase{"petrol levels 0 and 1", "[0, 2]", "[0]", true, true, false},
                                           PresenceCase{"level 1 alone still shows level 0", "[2]", "[0]", true, true, false},
                                           PresenceCase{"diesel level 0", "[0, 1]", "[0, 1]", true, false, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Pumps, LabelsShowTheFuelsWhoseCisternIsOpenWithPriceAndLevel) {
    StationScene s;
    // Diesel gets no licence here, so its cistern stays closed until the end of the test.
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "Cisterns": {"0": "250"}, "FuelTypesPrices": {"0": "1.95"})"));
    s.Launch();
    GasPump* p0 = s.Pump("Pump P0");
    ASSERT_EQ(p0->fuelTypeLabels.size(), 2u);
    FuelTypeLabel* petrol = p0->fuelTypeLabels[0].Get();
    FuelTypeLabel* diesel = p0->fuelTypeLabels[1].Get();
    EXPECT_TRUE(petrol->gameObject()->activeSelf());
    EXPECT_FALSE(diesel->gameObject()->activeSelf()) << "the diesel cistern is closed";
    EXPECT_EQ(petrol->textLabel->text(), s.Petrol()->LocalizedName());
    // The cistern holds 250 of 500 units, which fills the bar by half. Lowering it to 100 further
    // down gives 100 / 500 = 0.2.
    EXPECT_FLOAT_EQ(petrol->progressor->ImageFill->fillAmount(), 0.5f);
    EXPECT_EQ(p0->ActiveFuelTypes(), std::vector<FuelType*>{s.Petrol()});

    // The price tags stand in the world beside their labels, read from the same side, and go
    // with them: a closed fuel shows no price.
    PriceLabel* petrolTag = petrol->priceLabel.Get();
    PriceLabel* dieselTag = diesel->priceLabel.Get();
    ASSERT_TRUE(petrolTag && dieselTag);
    EXPECT_TRUE(petrolTag->gameObject()->activeInHierarchy());
    EXPECT_EQ(petrolTag->Price->text(), "$1.95");
    EXPECT_FALSE(dieselTag->gameObject()->activeInHierarchy());
    EXPECT_GT(glm::dot(petrolTag->transform()->forward(), petrol->transform()->forward()), 0.99f)
        << "the tag faces where its label faces";

    // Every price tag of the forecourt (pumps and wash bays) offers to set the price, as a shelf
    // tag does; none offers to be picked up.
    std::vector<PriceLabel*> tags = s.world->Find("Station")->GetComponentsInChildren<PriceLabel>(true);
    // Hidden tags are included in the search. The minimum keeps the loop below from passing on an
    // empty or nearly empty list.
    ASSERT_GE(tags.size(), 6u);
    for (PriceLabel* tag : tags)
        EXPECT_EQ(tag->DefaultAction(), ActionType::SET_PRICE) << tag->gameObject()->name();

    s.CisternOf(s.Petrol())->SetFillAmount(100.f, false);
    EXPECT_FLOAT_EQ(petrol->progressor->ImageFill->fillAmount(), 0.2f) << "the level follows the cistern";

    // Index 1 is the diesel supply. Unlocking it opens the cistern, and both the label and its
    // separate price tag must appear without a frame being stepped.
    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_TRUE(diesel->gameObject()->activeSelf());
    EXPECT_TRUE(dieselTag->gameObject()->activeInHierarchy()) << "the diesel price shows once its cistern opens";
}

// The sign is checked twice per case: once as loaded from the save and once after the cistern
// changes in the running game, since both paths have to apply the same limit.
struct SignCase {
    const char* what;
    float start;
    bool signAtStart;
    float after;
    bool signAfter;
};

class LowFuelSign : public ::testing::TestWithParam<SignCase> {};

// One threshold, 1 unit or less, at start-up and after a change alike.
TEST_P(LowFuelSign, ShowsOnTheFirstLevelPumpWhileItsFuelIsOneUnitOrLess) {
    const SignCase& c = GetParam();
    StationScene s;
    // The amount is cut to a whole number for the save, so start values must be whole. A fraction
    // such as 0.9 can only be tested as the later amount.
    s.WriteSlot(0, StationScene::Save(std::string(R"("GasPumpsUpgrades": [0, 2], "Cisterns": {"0": ")") +
                                      std::to_string(static_cast<int>(c.start)) + R"("})"));
    s.Launch();
    GasPump* p0 = s.Pump("Pump P0");
    GasPump* p1 = s.Pump("Pump P1");
    EXPECT_EQ(p0->lowFuelInfo->activeSelf(), c.signAtStart) << c.what;
    // The second pump stands too, as upgrade 2 is in the save, and it sells the same petrol. Its
    // sign staying off therefore depends on its level and not on the fuel.
    EXPECT_FALSE(p1->lowFuelInfo->activeSelf()) << "only the first level's pump shows it";
    s.CisternOf(s.Petrol())->SetFillAmount(c.after, false);
    EXPECT_EQ(p0->lowFuelInfo->activeSelf(), c.signAfter) << c.what;
    EXPECT_FALSE(p1->lowFuelInfo->activeSelf());
}

// The first case sits exactly on the limit and shows that 1 still counts as low while 2 does not.
// The second stays low through a small refill from 0 to 0.5, so a rising level alone must not hide
// the sign.
INSTANTIATE_TEST_SUITE_P(Cases, LowFuelSign,
                         ::testing::Values(SignCase{"one unit at start", 1.f, true, 2.f, false},
                                           SignCase{"empty at start", 0.f, true, 0.5f, true},
                                           SignCase{"plenty, then a last drop", 300.f, false, 0.9f, true}),
                         [](const auto& info) { return std::to_string(info.index); });

struct BoardCase {
    float price;
    const char* text;
};

class PriceBoardText : public ::testing::TestWithParam<BoardCase> {};

// The decimal point counts as one of the eight places: "2.99" has four characters and gets four
// dim zeros, while "3" gets seven. A price that already has eight characters, such as 1234.567,
// keeps an empty colour tag and loses nothing.
TEST_P(PriceBoardText, PadsThePriceToEightDimDigits) {
    EXPECT_EQ(FuelPriceBannerElement::FormatPrice(GetParam().price), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PriceBoardText,
                         ::testing::Values(BoardCase{2.99f, "<color=#88888811>0000</color>2.99"},
                                           BoardCase{3.f, "<color=#88888811>0000000</color>3"},
                                           BoardCase{12.5f, "<color=#88888811>0000</color>12.5"},
                                           BoardCase{1234.567f, "<color=#88888811></color>1234.567"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Pumps, TheRoadBoardShowsOpenFuelsAndFollowsAPriceChange) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "FuelTypesPrices": {"0": "1.95"})"));
    s.Launch();
    auto lines = s.world->Find("Station/Road Price Board")->GetComponentsInChildren<FuelPriceBannerElement>(true);
    ASSERT_EQ(lines.size(), 2u);
    // The order of the lines on the board is not relied on; the first one is matched by its fuel
    // and the other taken as diesel.
    FuelPriceBannerElement* petrol = lines[0]->fuelType == s.Petrol() ? lines[0] : lines[1];
    FuelPriceBannerElement* diesel = petrol == lines[0] ? lines[1] : lines[0];
    EXPECT_EQ(petrol->fuelPriceLabel->text(), "<color=#88888811>0000</color>1.95");
    EXPECT_TRUE(petrol->fuelNameLabel->gameObject()->activeSelf());
    // A closed line has a fixed text with the point in place, all of it dim. It is not the padded
    // form of a zero price.
    EXPECT_EQ(diesel->fuelPriceLabel->text(), "<color=#88888811>00000.00</color>") << "a closed fuel shows dim zeros";
    EXPECT_FALSE(diesel->fuelNameLabel->gameObject()->activeSelf());

    s.Petrol()->SetMyStorePrice(2.5f);
    // "2.5" has three characters, so five zeros fill it up to eight.
    EXPECT_EQ(petrol->fuelPriceLabel->text(), "<color=#88888811>00000</color>2.5");
    s.supply().LicensedFuelSupplies[1]->Unlock();
    EXPECT_TRUE(diesel->fuelNameLabel->gameObject()->activeSelf()) << "a new cistern lights its line";
    // The save holds no diesel price, so the newly lit line falls back to the fuel's unit price.
    EXPECT_EQ(diesel->fuelPriceLabel->text(), FuelPriceBannerElement::FormatPrice(s.Diesel()->unitPrice));
}

TEST(Pumps, UpgradesNeedTheirStoreLevelLicencesAndEarlierUpgrades) {
    StationScene s;
    // The second argument is the store level, counted from 0, so 1 is what the messages below call
    // store level 2.
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0])", 1));
    s.Launch();
    const auto& upgrades = s.pumps().GasPumpUpgrades();
    ASSERT_EQ(upgrades.size(), 4u);
    EXPECT_TRUE(upgrades[0]->IsUnlocked());
    EXPECT_FALSE(upgrades[1]->IsAvailableToBuy()) << "diesel needs store level 3 and its licence";
    EXPECT_TRUE(upgrades[2]->IsAvailableToBuy()) << "petrol level 1: store level 2, after level 0";
    EXPECT_FALSE(upgrades[3]->IsAvailableToBuy()) << "petrol level 2 needs level 1 first";
    EXPECT_NE(upgrades[2]->GetName().find(": "), std::string::npos);
    // Only the last character is compared: the upgrade's level is 1 inside the code and is shown
    // to the player as 2.
    EXPECT_EQ(upgrades[2]->GetName().substr(upgrades[2]->GetName().size() - 1), "2") << "levels are shown from 1";

    int raised = 0;
    // The event is static and the callback counts into a local variable. Unlocking must raise it
    // exactly once, and before UnlockUpgrade returns.
    GasPumpsManager::GasPumpUpgrade.Subscribe(&s.saver(), [&] { ++raised; });
    s.pumps().UnlockUpgrade(upgrades[2], true);
    EXPECT_TRUE(s.Pump("Pump P1")->IsActive());
    EXPECT_EQ(raised, 1);
    // The level before it is owned by now, so what still blocks this upgrade is the store level.
    // Together with the earlier check this separates the two conditions.
    EXPECT_FALSE(upgrades[3]->IsAvailableToBuy()) << "level 2 also needs a higher store level";
}

TEST(Pumps, TheHelpRegistryCountsACarOnceAndNamesTheKindThatChanged) {
    StationScene s;
    s.Launch();
    std::vector<HelpTypes> changes;
    GasPumpsManager::HelpNeededClientsChanged.Subscribe(&s.saver(), [&](HelpTypes t) { changes.push_back(t); });
    // Invented addresses serve as identities for the cars. The registry may compare and store
    // them, but reading through one would crash, so these calls must not look into the car.
    auto* a = reinterpret_cast<ClientCar*>(0x10);
    auto* b = reinterpret_cast<ClientCar*>(0x20);
    s.pumps().AddClientToHelpNeeded(a, HelpTypes::WithFueling);
    s.pumps().AddClientToHelpNeeded(a, HelpTypes::WithFueling);
    s.pumps().AddClientToHelpNeeded(b, HelpTypes::WithWashing);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCount(HelpTypes::WithFueling), 1);
    EXPECT_EQ(s.pumps().GetClientsHelpNeededCountTotal(), 2);
    s.pumps().RemoveClientFromHelpNeeded(b);
    s.pumps().RemoveClientFromHelpNeeded(b);
    // Three entries from five calls: adding the same car twice and removing one that is already
    // gone raise nothing. Removal is not told the kind, so the registry has to remember that the
    // second car was waiting for washing.
    EXPECT_EQ(changes, (std::vector<HelpTypes>{HelpTypes::WithFueling, HelpTypes::WithWashing, HelpTypes::WithWashing}));
}

TEST(Pumps, ThePumpStaysTakenWhileAnyBoundCarIsLeft) {
    StationScene s;
    s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0])"));
    s.Launch();
    GasPump* p0 = s.Pump("Pump P0");
    // The pump keeps a count of bound cars, not a flag. It runs 2, 1, 0, stays at 0 on the stray
    // release and goes to 1 with the last car. Had it dropped to -1, that car would only bring it
    // back to 0 and the pump would seem free.
    p0->SetIncomingClientCar();
    p0->SetIncomingClientCar();  // a second car queues behind the first
    p0->Release();               // the first drives away
    EXPECT_TRUE(p0->isOccupied) << "the queued car still holds the pump";
    EXPECT_TRUE(s.pumps().GetFreeGasPumps().empty());
    p0->Release();
    EXPECT_FALSE(p0->isOccupied);
    p0->Release();  // a stray release does not make the count negative
    p0->SetIncomingClientCar();
    EXPECT_TRUE(p0->isOccupied);
}

class HelpLamp : public ::testing::Test {
protected:
    // Must run before the lamp is used, since the lamp is found only after the launch. The
    // argument is the JSON object of cistern amounts. If no fuelling lamp exists the assertion
    // ends this helper but not the test that called it.
    void Start(const std::string& cisterns) {
        s.WriteSlot(0, StationScene::Save(R"("GasPumpsUpgrades": [0], "Cisterns": )" + cisterns));
        s.Launch();
        for (auto* l : s.world->Find("Station/Help Lamps")->GetComponentsInChildren<ClientsHelpNeedIndicator>(true))
            if (l->helpType == HelpTypes::WithFueling) lamp = l;
        ASSERT_NE(lamp, nullptr);
    }
    StationScene s;
    ClientsHelpNeedIndicator* lamp = nullptr;
    // An invented address that stands for a waiting car; it is handed to the registry and must not
    // be dereferenced.
    ClientCar* car = reinterpret_cast<ClientCar*>(0x30);
};

// A waiting client outranks an empty cistern: the lamp begins on the supply signal, switches to
// the client's and drops back to the supply's once the client is removed. Only when both reasons
// are gone does it go dark.
TEST_F(HelpLamp, BlinksForAWaitingClientThenForTheEmptyCisternThenGoesOut) {
    Start(R"({"0": "0"})");
    EXPECT_TRUE(lamp->IsBlinking());
    EXPECT_EQ(lamp->blinkingType, ClientsHelpNeedIndicator::BlinkingTypes::ForSupply);

    s.pumps().AddClientToHelpNeeded(car, HelpTypes::WithFueling);
    EXPECT_EQ(lamp->blinkingType, ClientsHelpNeedIndicator::BlinkingTypes::ForClientHelp);
    EXPECT_EQ(lamp->CurrentColor(), lamp->enabledColor);
    // The blink has a one-second period with the lit half first. At 0.75 s the lamp is in the dark
    // half; another 0.5 s makes 1.25 s, which is a quarter into the next period and lit again.
    s.StepSeconds(0.75f);
    EXPECT_EQ(lamp->CurrentColor(), lamp->disabledColor) << "off half of each second";
    s.StepSeconds(0.5f);
    EXPECT_EQ(lamp->CurrentColor(), lamp->enabledColor);

    s.pumps().RemoveClientFromHelpNeeded(car);
    EXPECT_TRUE(lamp->IsBlinking());
    EXPECT_EQ(lamp->blinkingType, ClientsHelpNeedIndicator::BlinkingTypes::ForSupply);
    // The lamp's colour tells the player which of the two reasons it blinks for, so the check
    // covers the colour as well as the type.
    EXPECT_EQ(lamp->CurrentColor(), lamp->suppliesLeftColor);

    s.CisternOf(s.Petrol())->SetFillAmount(300.f, false);
    EXPECT_FALSE(lamp->IsBlinking()) << "the supply is back: the lamp goes out";
    EXPECT_EQ(lamp->CurrentColor(), lamp->disabledColor);
}

TEST_F(HelpLamp, StaysOutWithNobodyWaitingAndFuelInStock) {
    Start(R"({"0": "300"})");
    EXPECT_FALSE(lamp->IsBlinking());
    lamp->StopBlinking();  // stopping an idle lamp ends at once
    EXPECT_FALSE(lamp->IsBlinking());
    EXPECT_EQ(lamp->CurrentColor(), lamp->disabledColor);
    // Two whole blink periods pass, to show that stopping an idle lamp has not started it.
    s.StepSeconds(2.f);
    EXPECT_EQ(lamp->CurrentColor(), lamp->disabledColor);
}

}  // namespace
