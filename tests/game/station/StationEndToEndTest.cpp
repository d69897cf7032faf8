/*
 * Plays the station as a player would in the complete store: walk up to an object, aim with the
 * mouse, tap it, then tap through the shop screen. Two of the tests buy something, a fuel delivery
 * and a pump upgrade, and then start a second store on the copied save slots to show that the
 * purchase lasts. The others check that a cistern opens the shop on the supplies and that the
 * station's tabs switch pages. The order within a run matters: the save is written before the
 * start, and the slots are copied only after shutdown and pending writes are done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/views/AnimatedView.h"
#include "engine/ui/views/ViewToggleGroup.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/player/Interactable.h"
#include "game/station/BuyFuelOrderEntry.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelEntry.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelOrderTimeElement.h"
#include "game/station/FuelOrdersManager.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/GasPump.h"
#include "game/station/GasPumpUpgrade.h"
#include "game/station/GasPumpUpgradeEntry.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/TankersManager.h"
#include "game/store/Computer.h"
#include "game/store/StoreWorld.h"
#include "game/ui/BuyableListView.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/ShopScreen.h"
#include "support/LaterLaunchSave.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// Copies the save slots of one run's folder to another's, as a quit and a new start would find them.
void CopySlots(const fs::path& from, const fs::path& to) {
    // rfind with position 0 works as a "starts with" test, so other files in the folder are left
    // behind. Slots of the same name in the target are overwritten, because the copied run has to
    // win.
    for (auto& e : fs::directory_iterator(from))
        if (e.path().filename().string().rfind("supermarket_save", 0) == 0)
            fs::copy(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// Searches root by root and returns the first match, inactive objects included, or null if there
// is none. With several objects of the type, the order of the roots decides which one is returned.
template <class T>
T* FindInWorld(engine::World& world) {
    for (engine::GameObject* root : world.RootObjects())
        if (auto* c = root->GetComponentInChildren<T>(true)) return c;
    return nullptr;
}

// The path starts below the component's own object. A missing child gives null instead of failing
// here, so the caller has to check the result where it matters.
engine::GameObject* Child(engine::Component* c, const char* path) {
    engine::Transform* t = c->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The player walks to a spot beside the target, facing it, and the mouse brings the aim onto it;
// then a tap on the screen over it uses it.
bool WalkUpAndTap(StoreWorld& scene, Interactable* target, glm::vec3 offset, float lookHeight) {
    engine::Camera* camera = InteractionSystem::Instance->PlayerCamera.Get();
    if (!camera) return false;
    const glm::vec3 at = target->transform()->position();
    // A helper object marks the spot, because the player is moved by transform. It stays in the
    // world after the call.
    engine::GameObject* spot = scene.world.CreateGameObject("In front of it");
    spot->transform()->SetPosition(at + offset);
    // The point looked at has the same height as the spot itself, so the player faces the target
    // level and the mouse does the tilting later.
    spot->transform()->LookAt(at + glm::vec3(0.f, offset.y, 0.f));
    PlayerManager::Instance->MovePlayerToFixedPosition(spot->transform(), false);
    engine::Transform* body = PlayerManager::Instance->PlayerObject()->transform();
    const glm::vec3 goal = spot->transform()->position();
    // Only the distance along the ground counts, since the body's height differs from the spot's.
    // The outcome of the wait is not used: a player who got stuck shows up below as a target that
    // cannot be aimed at.
    scene.StepUntil([&] { return glm::length(glm::vec2(body->position().x - goal.x, body->position().z - goal.z)) < 0.05f; }, 30.f);
    scene.StepSeconds(0.5f);
    engine::Mouse& mouse = scene.world.GetSystem<engine::InputSystem>().mouse();
    // Success is judged by what the interaction system would act on, not by the camera angle, so
    // an object in the way counts as a miss.
    auto aimed = [&] { return InteractionSystem::Instance->toInteract.Get() == target; };
    // Down first (the targets stand below the eyes), then up.
    for (float dy : {-4.f, 4.f}) {
        // At most 240 frames of 4 units are spent per direction, and the sweep stops on the first
        // frame that finds the target. The upward sweep starts from wherever the downward one
        // ended.
        for (int f = 0; f < 240 && !aimed(); ++f) {
            mouse.MoveCaptured({0.f, dy});
            scene.Step();
        }
        if (aimed()) break;
    }
    if (!aimed()) return false;
    // The tap lands where the target appears on screen, raised by lookHeight from its base, since
    // its position alone may lie at its foot.
    const glm::vec3 s = camera->WorldToScreenPoint(at + glm::vec3(0.f, lookHeight, 0.f));
    scene.pointer.Tap(glm::vec2(s.x, s.y));
    scene.StepSeconds(0.5f);
    return true;
}

bool OpenComputer(StoreWorld& scene) {
    Computer* computer = FindInWorld<Computer>(scene.world);
    // The checks run from left to right and stop at the first failure, so the shop's visibility is
    // read only after the tap has been made.
    return computer && WalkUpAndTap(scene, computer, {0.f, 0.05f, 1.8f}, 1.f) && scene.ui().ShopScreen->IsVisible();
}

// The player walks to the computer, opens the Supplies tab, buys the small petrol tanker with a
// tap, closes the computer, and watches the truck come and fill the cistern; the new level is
// what the next run finds.
TEST(StationEndToEnd, AFuelDeliveryBoughtAtTheComputerArrivesByTruckAndTheLevelIsKept) {
    const TempDir slotsDir;  // a folder of this run's own: parallel runs elsewhere keep theirs
    const fs::path& slots = slotsDir.path();
    {
        // The first store lives in a block of its own and is gone before the second one is built,
        // as the managers of both are reached through the same global instances.
        StoreWorld scene(5);
        ASSERT_TRUE(scene.loaded);
        // Written before the start, which is when the save is read. The petrol cistern begins at
        // 100, so both the delivery and the saved level can be told from an empty or a full one.
        WriteLaterLaunch(scene.dir.path(), [](nlohmann::json& p) {
            p["Dollars"] = 500.0;
            p["Cisterns"] = {{"0", "100"}};
        });
        ASSERT_TRUE(scene.Started());
        scene.StepSeconds(1.f);
        ASSERT_TRUE(OpenComputer(scene)) << "tapping the computer opens the shop";
        ShopScreen& shop = *scene.ui().ShopScreen;
        EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::None) << "the pointer is free over the shop";

        scene.pointer.Tap(shop.SuppliesTab.Get());
        scene.StepSeconds(0.4f);
        EXPECT_EQ(shop.managementTogs->onIndex(), 0);
        FuelCistern* cistern = CisternsManager::Instance->FindCisternWithFuelType(FuelSupplyManager::Instance->FuelTypes.at(0));
        ASSERT_NE(cistern, nullptr);
        ASSERT_FLOAT_EQ(cistern->FillAmount(), 100.f);
        // Only the start of the label is compared, so whatever follows "100/500" is left open.
        EXPECT_EQ(shop.FuelEntries.at(0)->statusLabel->text().rfind("100/500", 0), 0u);

        auto* row = dynamic_cast<BuyFuelOrderEntry*>(shop.SuppliesStoreView->updatables.at(0));
        ASSERT_NE(row, nullptr);
        FuelOrderData* order = row->fuelOrderData;
        ASSERT_EQ(order->FuelType(), cistern->FuelType);
        // The price is kept before the purchase, and the balance after both taps is compared with
        // 500 minus this one price.
        const float price = order->unitPrice;
        scene.pointer.Tap(Child(row, "Owned/Buy"));
        EXPECT_NEAR(scene.saver().GetDollars(), 500.f - price, 1e-3f);
        FuelOrdersManager& fuel = *FuelOrdersManager::Instance;
        ASSERT_TRUE(fuel.HasActiveOrder()) << "the order counts down";
        auto* timeLine = FindInWorld<FuelOrderTimeElement>(scene.world);
        ASSERT_NE(timeLine, nullptr);
        scene.StepSeconds(0.6f);
        EXPECT_EQ(timeLine->label->text().rfind(LocalizationManager::GetLocalizedString("UI_NEXT_DELIVERY"), 0), 0u)
            << timeLine->label->text();
        // The same button is tapped again while the order is still running. The money must not
        // change a second time.
        scene.pointer.Tap(Child(row, "Owned/Buy"));
        EXPECT_NEAR(scene.saver().GetDollars(), 500.f - price, 1e-3f) << "one delivery at a time";

        scene.pointer.Tap(Child(&shop, "Content/CloseButton"));
        scene.StepSeconds(0.5f);
        EXPECT_FALSE(shop.IsVisible());

        // The first delivery ever comes after 5 or 6 s; the truck drives in and unloads.
        TankersManager& trucks = *TankersManager::Instance;
        // The tanker is seen, then the filling begins, then it ends, and only in this order do the
        // waits mean anything: waiting for "not filling" first would succeed at once, before the
        // truck had arrived.
        EXPECT_TRUE(scene.StepUntil([&] { return !trucks.tankers.empty(); }, 7.f)) << "the truck is sent";
        EXPECT_TRUE(scene.StepUntil([&] { return cistern->isFilling; }, 90.f)) << "the truck reaches the cistern";
        // The limit comes from the cistern's own filling time plus 2 s of slack, so it follows if
        // that duration is changed.
        EXPECT_TRUE(scene.StepUntil([&] { return !cistern->isFilling; }, cistern->fillDuration + 2.f));
        EXPECT_FLOAT_EQ(cistern->FillAmount(), 100.f + static_cast<float>(order->Capacity()));
        // The order is closed as soon as the fuel is in, while the truck itself is still driving
        // off.
        EXPECT_FALSE(fuel.TankerOnRoad);
        EXPECT_EQ(fuel.FuelOrderData, nullptr);
        EXPECT_EQ(shop.FuelEntries.at(0)->statusLabel->text().rfind(std::to_string(100 + order->Capacity()) + "/500", 0), 0u);
        EXPECT_TRUE(scene.StepUntil([&] { return trucks.tankers.empty(); }, 90.f)) << "the truck drives away and is gone";

        // Shutdown comes first, then the wait for pending writes, then the copying. Copying
        // earlier could pick up a slot that is incomplete or out of date.
        engine::Application::Shutdown(scene.world);
        scene.saver().WaitForWrites();
        CopySlots(scene.dir.path(), slots);
    }
    StoreWorld next(6);
    ASSERT_TRUE(next.loaded);
    // The slots go in after the new store has made its folder and before it starts, since the
    // start is what loads them.
    CopySlots(slots, next.dir.path());
    ASSERT_TRUE(next.Started());
    FuelCistern* cistern = CisternsManager::Instance->FindCisternWithFuelType(FuelSupplyManager::Instance->FuelTypes.at(0));
    // The level is 100 from the save plus the 100 that were delivered.
    EXPECT_FLOAT_EQ(cistern->FillAmount(), 200.f) << "the delivered fuel was saved";
    EXPECT_FALSE(FuelOrdersManager::Instance->HasActiveOrder());
    EXPECT_TRUE(TankersManager::Instance->tankers.empty()) << "the finished delivery is not sent again";
}

// A pump upgrade bought on the Pumps tab puts the next pump on the forecourt at once and for good.
TEST(StationEndToEnd, APumpUpgradeBoughtAtTheComputerStandsTheNextPump) {
    const TempDir slotsDir;  // a folder of this run's own: parallel runs elsewhere keep theirs
    const fs::path& slots = slotsDir.path();
    {
        StoreWorld scene(7);
        ASSERT_TRUE(scene.loaded);
        // The level is counted from 0, so 1 is the second store level, the one the next petrol
        // pump asks for.
        WriteLaterLaunch(scene.dir.path(), [](nlohmann::json& p) {
            p["Dollars"] = 600.0;
            p["StoreLevel"] = 1;
        });
        ASSERT_TRUE(scene.Started());
        scene.StepSeconds(1.f);
        GasPumpsManager& pumps = *GasPumpsManager::Instance;
        GasPump* second = nullptr;
        // The pump is found by its level and not by its place in the list; empty entries are
        // skipped.
        for (const auto& p : pumps.gasPumps)
            if (p && p->Level == 1) second = p.Get();
        ASSERT_NE(second, nullptr);
        // The pump must be absent beforehand, or seeing it after the purchase would prove nothing.
        EXPECT_FALSE(second->IsActive());

        ASSERT_TRUE(OpenComputer(scene));
        ShopScreen& shop = *scene.ui().ShopScreen;
        scene.pointer.Tap(shop.SuppliesTab.Get());
        scene.StepSeconds(0.4f);
        engine::GameObject* pumpsTab = Child(&shop, "Content/StorePage/SuppliesPage/StationSupplies/StationTabs/PumpsTab");
        ASSERT_NE(pumpsTab, nullptr);
        scene.pointer.Tap(pumpsTab);
        scene.StepSeconds(0.4f);
        EXPECT_TRUE(shop.GasPumpUpgradesStoreView->GetComponent<engine::AnimatedView>()->IsVisible());

        GasPumpUpgradeEntry* row = nullptr;
        // The list holds its rows as IUpdatable, so the cast filters for upgrade rows, and the
        // level is read only if the cast worked.
        for (IUpdatable* u : shop.GasPumpUpgradesStoreView->updatables)
            if (auto* e = dynamic_cast<GasPumpUpgradeEntry*>(u); e && e->gasPumpUpgrade->Level == 1) row = e;
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->buyButton->activeInHierarchy()) << "store level 2 and the first level owned: buyable";
        scene.pointer.Tap(row->buyButton.Get());
        EXPECT_NEAR(scene.saver().GetDollars(), 600.f - row->gasPumpUpgrade->unitPrice, 1e-3f);
        EXPECT_TRUE(second->IsActive()) << "the second pump stands";
        // The two labels change places: once the upgrade is owned the row can no longer be bought,
        // so a second purchase is ruled out.
        EXPECT_TRUE(row->ownedLabel->activeInHierarchy());
        EXPECT_FALSE(row->buyButton->activeInHierarchy());

        engine::Application::Shutdown(scene.world);
        scene.saver().WaitForWrites();
        CopySlots(scene.dir.path(), slots);
    }
    StoreWorld next(8);
    ASSERT_TRUE(next.loaded);
    CopySlots(slots, next.dir.path());
    ASSERT_TRUE(next.Started());
    // The pumps belong to the new store, so they are looked up and counted afresh; the pointer
    // from the first run is no longer usable.
    int standing = 0;
    for (const auto& p : GasPumpsManager::Instance->gasPumps)
        if (p && p->Level == 1 && p->IsActive()) ++standing;
    EXPECT_GE(standing, 1) << "the upgrade was saved";
}

// A tap on a cistern opens the computer on the station's supplies, over the game, with the
// pointer free to use it.
TEST(StationEndToEnd, TappingACisternOpensTheSuppliesOverTheGame) {
    StoreWorld scene(9);
    ASSERT_TRUE(scene.loaded);
    // Without a callback the save keeps its default contents, as neither money nor a certain fuel
    // level matters here.
    WriteLaterLaunch(scene.dir.path());
    ASSERT_TRUE(scene.Started());
    scene.StepSeconds(1.f);
    FuelCistern* cistern = CisternsManager::Instance->FindCisternWithFuelType(FuelSupplyManager::Instance->FuelTypes.at(0));
    ASSERT_TRUE(WalkUpAndTap(scene, cistern, {0.f, 0.05f, 2.2f}, 0.3f)) << "the aim rests on the cistern";
    ShopScreen& shop = *scene.ui().ShopScreen;
    ASSERT_TRUE(shop.IsVisible());
    // Set when the shop was opened from the game itself, here by a tap on the cistern.
    EXPECT_TRUE(shop.hideOnlyMe) << "opened over the game";
    EXPECT_EQ(shop.managementTogs->onIndex(), 0) << "on the supplies";
    EXPECT_TRUE(shop.SuppliesStoreView->GetComponent<engine::AnimatedView>()->IsVisible());
    EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::None) << "the pointer is free over the shop";

    scene.pointer.Tap(Child(&shop, "Content/CloseButton"));
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(shop.IsVisible());
    // Closing must give the pointer back to the camera; if it stayed free, the player could no
    // longer look around with the mouse.
    EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::Locked) << "back to looking around";
}

// Each of the station's tabs answers a tap with its own page, wherever the game's panels stand.
TEST(StationEndToEnd, EachStationTabShowsItsPage) {
    StoreWorld scene(10);
    ASSERT_TRUE(scene.loaded);
    WriteLaterLaunch(scene.dir.path());
    ASSERT_TRUE(scene.Started());
    scene.StepSeconds(1.f);
    ASSERT_TRUE(OpenComputer(scene));
    ShopScreen& shop = *scene.ui().ShopScreen;
    scene.pointer.Tap(shop.SuppliesTab.Get());
    scene.StepSeconds(0.4f);
    // The page's own object must carry an AnimatedView, as the result is used without a null
    // check.
    auto visible = [](engine::Component* view) { return view->GetComponent<engine::AnimatedView>()->IsVisible(); };
    // FuelTab stands last because its page is the one the supplies open on. By then another page
    // is showing, so the tap has to cause a real change.
    const struct {
        const char* tab;
        engine::Component* page;
    } tabs[] = {{"CarWashTab", shop.CleaningFluidsOrdersView.Get()},
                {"PumpsTab", shop.GasPumpUpgradesStoreView.Get()},
                {"SuppliersTab", shop.FuelSuppliesLicenseStoreView.Get()},
                {"FuelTab", shop.SuppliesStoreView.Get()}};
    for (const auto& t : tabs) {
        engine::GameObject* tab = Child(&shop, (std::string("Content/StorePage/SuppliesPage/StationSupplies/StationTabs/") + t.tab).c_str());
        ASSERT_NE(tab, nullptr) << t.tab;
        scene.pointer.Tap(tab);
        scene.StepSeconds(0.4f);
        EXPECT_TRUE(visible(t.page)) << t.tab;
        // Showing the right page is not enough, since two pages could lie on top of each other.
        // The other three must be hidden after each tap, and the message names both tabs involved.
        for (const auto& other : tabs)
            if (other.page != t.page) {
                EXPECT_FALSE(visible(other.page)) << t.tab << " hides " << other.tab;
            }
    }
}

}  // namespace
