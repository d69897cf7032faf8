#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/CardboxGeneral.h"
#include "game/store/Computer.h"
#include "game/store/Environment.h"
#include "game/store/OrdersManager.h"
#include "game/store/StoreWorld.h"
#include "game/ui/ComputerAim.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/CartControll.h"
#include "game/ui/ProductEntry.h"
#include "game/ui/ProductStoreView.h"
#include "game/ui/ShopScreen.h"
#include "support/LaterLaunchSave.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;


glm::vec2 ScreenOf(engine::Camera* camera, glm::vec3 world) {
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

int BoxesOf(GeneralProduct* item) {
    int n = 0;
    for (CardboxGeneral* box : Environment::Instance->GetAllCardboxes())
        if (box->GetProductData() == item) ++n;
    return n;
}

// The player walks up to the computer, taps it, fills the cart with two products by tapping the
// cards, buys it, and finds the boxes at the delivery spot after their wait; a quit in between
// keeps the pending order, which arrives in the next run.
TEST(ShopEndToEnd, BuyTwoProductsAtTheComputerAndTheBoxesArriveAcrossAQuit) {
    // The slots between the two runs, in a folder of this run's own (other checkouts may run this
    // test at the same time).
    TempDir slotsDir;
    const fs::path savedSlots = slotsDir.path();
    GeneralProduct* first = nullptr;
    GeneralProduct* second = nullptr;
    int firstId = 0, secondId = 0;
    {
        StoreWorld scene(5);
        ASSERT_TRUE(scene.loaded);
        // A later launch with $500 to spend.
        WriteLaterLaunch(scene.dir.path(), [](nlohmann::json& p) { p["Dollars"] = 500.0; });
        ASSERT_TRUE(scene.Started());
        scene.StepSeconds(1.f);
        ASSERT_EQ(scene.ui().CurrentScreen.Get(), static_cast<BaseUIScreen*>(scene.ui().ActionsScreen.Get()));

        // In front of the computer, then the aim is brought onto it with the mouse.
        Computer* computer = FindComputer(scene.world);
        ASSERT_NE(computer, nullptr);
        engine::Camera* camera = InteractionSystem::Instance->PlayerCamera.Get();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 at = computer->transform()->position();
        ASSERT_TRUE(AimAtComputerWithTheMouse(scene, *computer)) << "the aim does not rest on the computer";
        scene.pointer.Tap(ScreenOf(camera, at + glm::vec3(0.f, 1.f, 0.f)));
        scene.StepSeconds(0.5f);
        ShopScreen& shop = *scene.ui().ShopScreen;
        ASSERT_TRUE(shop.IsVisible()) << "tapping the computer opens the shop";

        // Two boxes of the first card, one of the second, then buy.
        std::vector<BaseProductEntry*> cards = shop.ProductStoreView->Entries();
        ASSERT_GE(cards.size(), 2u);
        auto button = [](BaseProductEntry* card, const char* name) {
            return card->gameObject()->transform()->Find(name)->gameObject();
        };
        first = cards[0]->currentProduct;
        second = cards[1]->currentProduct;
        firstId = first->productId;
        secondId = second->productId;
        scene.pointer.Tap(button(cards[0], "Plus"));
        scene.pointer.Tap(button(cards[0], "AddToCart"));
        scene.pointer.Tap(button(cards[1], "AddToCart"));
        CartControll& footer = *shop.ProductStoreView->Cart;
        EXPECT_EQ(footer.Amount->text(), "3");
        const float total = first->GetBoxPrice() * 2.f + second->GetBoxPrice();
        scene.pointer.Tap(footer.transform()->Find("Buy")->gameObject());
        scene.StepSeconds(0.5f);
        EXPECT_FALSE(shop.IsVisible());
        EXPECT_NEAR(scene.saver().GetDollars(), 500.f - total, 1e-3f);
        ASSERT_EQ(OrdersManager::Instance->orders.size(), 2u);

        // The first cart ever: its first line arrives after 5 s, the second 5 s later.
        const int before = BoxesOf(first);
        EXPECT_TRUE(scene.StepUntil([&] { return BoxesOf(first) == before + 2; }, 6.5f)) << "the first line's boxes";
        EXPECT_EQ(OrdersManager::Instance->orders.size(), 1u);

        // Quit before the second line is due.
        engine::Application::Shutdown(scene.world);
        scene.saver().WaitForWrites();
        for (auto& e : fs::directory_iterator(scene.dir.path()))
            if (e.path().filename().string().rfind("supermarket_save", 0) == 0) fs::copy(e.path(), savedSlots / e.path().filename());
    }

    // The next run: the pending line is still there and arrives.
    StoreWorld next(6);
    ASSERT_TRUE(next.loaded);
    for (auto& e : fs::directory_iterator(savedSlots)) fs::copy(e.path(), next.dir.path() / e.path().filename());
    ASSERT_TRUE(next.Started());
    ASSERT_EQ(OrdersManager::Instance->orders.size(), 1u);
    EXPECT_EQ(OrdersManager::Instance->orders.front().productId, secondId);
    GeneralProduct* again = OrdersManager::Instance->orders.front().Product();
    ASSERT_NE(again, nullptr);
    int firstBoxes = 0;
    for (CardboxGeneral* box : Environment::Instance->GetAllCardboxes())
        if (box->GetProductData() && box->GetProductData()->productId == firstId) ++firstBoxes;
    EXPECT_GE(firstBoxes, 2) << "the delivered boxes were saved with the quit";
    const int before = BoxesOf(again);
    EXPECT_TRUE(next.StepUntil([&] { return BoxesOf(again) == before + 1; }, 8.f)) << "the second line's box";
    EXPECT_TRUE(OrdersManager::Instance->orders.empty());
}

}  // namespace
