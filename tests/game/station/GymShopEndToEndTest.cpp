/*
 * Plays a complete purchase through the shop computer using pointer taps, from the gym tab to the
 * delivered box. The licence comes first because it unlocks the machine cards; the treadmill then
 * goes through the cart and becomes an order, which turns into a cardbox in the environment. Money
 * is checked after each purchase against the balance noted at the start.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/views/AnimatedView.h"
#include "game/station/CardboxGymMachine.h"
#include "game/station/GymMachineLicenseData.h"
#include "game/store/Environment.h"
#include "game/store/OrdersManager.h"
#include "game/ui/CartControll.h"
#include "game/ui/GymMachineEntry.h"
#include "game/ui/LicenceStoreView.h"
#include "game/ui/LicenseStoreEntry.h"
#include "game/ui/ProductStoreView.h"
#include "game/ui/ShopScreen.h"
#include "tests/game/station/GymFixture.h"

namespace {

class GymShop : public GymFixture {
protected:
    // The name must match an existing child, as the result of Find is used directly.
    engine::GameObject* Child(engine::Component* c, const char* name) { return c->transform()->Find(name)->gameObject(); }
    void Tap(engine::GameObject* control) {
        scene.pointer.Tap(control);
        // The wait gives views time to open, close or refresh before the next tap or check depends
        // on them.
        scene.StepSeconds(0.4f);
    }
};

// At the computer the player opens the Gym tab, buys the equipment licence from its card, adds a
// treadmill to the cart from its card and buys the cart; the treadmill arrives in its box.
TEST_F(GymShop, TheGymTabSellsTheLicenceAndAMachineThatArrivesInItsBox) {
    // Added before the balance is noted, so the later checks measure only what was spent.
    scene.game().IncreaseDollars(2000.f);
    const float dollars = scene.saver().GetDollars();
    scene.game().OpenComputer();
    scene.StepSeconds(0.5f);
    ShopScreen& shop = *scene.ui().ShopScreen;
    ASSERT_TRUE(shop.IsVisible());

    // The gym's sub-tab sits on the screen beside the others, clear of them.
    engine::Canvas::ForceUpdateCanvases();
    // Corner 0 gives a tab's left edge and corner 2 its right edge. The canvases were updated just
    // before, so the corners reflect the finished layout.
    glm::vec2 gymTab[4], licences[4];
    shop.GymTab->GetComponent<engine::RectTransform>()->GetScreenCorners(gymTab);
    shop.transform()->Find("Content/StorePage/SubTabs/LicencesTab")->GetComponent<engine::RectTransform>()->GetScreenCorners(licences);
    EXPECT_GE(gymTab[0].x, licences[2].x) << "right of the licences tab";
    EXPECT_LE(gymTab[2].x, static_cast<float>(engine::Screen::width()));

    Tap(shop.GymTab.Get());
    ASSERT_TRUE(shop.GymMachinesStoreView->GetComponent<engine::AnimatedView>()->IsVisible()) << "the gym tab opens on its machines";
    Tap(shop.transform()->Find("Content/StorePage/GymPage/GymShop/GymTabs/LicensesTab")->gameObject());
    ASSERT_TRUE(shop.GymLicenseStoreView->GetComponent<engine::AnimatedView>()->IsVisible());
    // The cards are read after the sub-tab has opened.
    std::vector<BaseProductEntry*> licenceCards = shop.GymLicenseStoreView->Entries();
    ASSERT_EQ(licenceCards.size(), 1u);
    GymMachineLicenseData* licence = gym().LicensedGymMachines.front();
    Tap(Child(licenceCards[0], "Buy"));
    EXPECT_TRUE(licence->IsUnlocked());
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), dollars - licence->unitPrice);

    Tap(shop.transform()->Find("Content/StorePage/GymPage/GymShop/GymTabs/MachinesTab")->gameObject());
    // All three machines have a card, and the treadmill is the second.
    std::vector<BaseProductEntry*> cards = shop.GymMachinesStoreView->Entries();
    ASSERT_EQ(cards.size(), 3u);
    auto* treadmill = dynamic_cast<GymMachineEntry*>(cards[1]);
    ASSERT_NE(treadmill, nullptr);
    // The card must have unlocked by itself, without the shop being closed and opened again.
    EXPECT_FALSE(treadmill->LockedView->activeSelf()) << "the licence unlocked the card";
    Tap(Child(treadmill, "AddToCart"));
    CartControll& footer = *shop.ProductStoreView->Cart;
    EXPECT_EQ(footer.Amount->text(), "1");
    Tap(footer.transform()->Find("Buy")->gameObject());
    EXPECT_FALSE(shop.IsVisible());
    // The licence and the machine are both paid for now, each once.
    EXPECT_FLOAT_EQ(scene.saver().GetDollars(), dollars - licence->unitPrice - Data(kTreadmill)->unitPrice);

    CardboxGymMachine* box = nullptr;
    // Delivery takes some time, so the boxes are searched again at each step for up to 10 seconds.
    ASSERT_TRUE(scene.StepUntil([&] {
        for (CardboxGeneral* b : Environment::Instance->GetAllCardboxes())
            if (auto* g = dynamic_cast<CardboxGymMachine*>(b)) box = g;
        return box != nullptr;
    }, 10.f));
    // The box must refer to the same catalogue entry that was bought, not merely to some gym
    // machine.
    EXPECT_EQ(box->currentGymMachineData, Data(kTreadmill));
    // Once the box has arrived, the order has to be gone, or it would still count as outstanding.
    EXPECT_TRUE(OrdersManager::Instance->orders.empty());
}

}  // namespace
