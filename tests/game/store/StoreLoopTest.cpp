#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/OpenShop.h"
#include "game/store/PaymentObject.h"
#include "game/ui/GiveChangeScreen.h"
#include "tests/game/store/StoreWorld.h"

namespace {

// The store loop from end to end on the headless game: the store opens, a shopper takes two
// products and queues, and the player, with nothing but taps, takes the till, scans both, takes
// the cash and gives the right change. The money and the checkout count end up on disk.
TEST(StoreLoop, AShopperIsServedAtTheTillAndTheSaleIsSaved) {
    StoreWorld scene(21);
    ASSERT_TRUE(scene.loaded);
    ASSERT_TRUE(scene.Started());
    ProductData* product = scene.AnyProduct();
    ASSERT_NE(product, nullptr);
    scene.Stock(product, 4);
    Checkout* till = scene.Till();
    ASSERT_NE(till, nullptr);
    engine::Destroy(engine::GameObject::Find("Customers/Waiting Customer"));
    ClientManager& director = scene.director();
    director.maxClients = 1;
    scene.clock().CurrentDayState = DayStateType::Day;
    const float dollarsBefore = scene.saver().GetDollars();

    // The player opens the store at its sign.
    PlayerObject* player = PlayerManager::Instance->PlayerObject();
    ASSERT_NE(player, nullptr);
    engine::Camera* camera = InteractionSystem::Instance->PlayerCamera.Get();
    ASSERT_NE(camera, nullptr);
    engine::Transform* sign = scene.store().OpenBadge->transform();
    engine::GameObject* signSpot = scene.world.CreateGameObject("In front of the sign");
    signSpot->transform()->SetPosition({sign->position().x, 0.05f, sign->position().z + 2.5f});
    signSpot->transform()->LookAt({sign->position().x, 0.05f, sign->position().z});
    PlayerManager::Instance->MovePlayerToFixedPosition(signSpot->transform(), false);
    scene.StepSeconds(2.f);
    auto screenOf = [&](glm::vec3 world) {
        glm::vec3 s = camera->WorldToScreenPoint(world);
        return glm::vec2(s.x, s.y);
    };
    ASSERT_TRUE(scene.StepUntil([&] { return InteractionSystem::Instance->toInteract.Get() == scene.store().OpenBadge.Get(); }, 1.f))
        << "the aim does not rest on the sign";
    scene.pointer.Tap(screenOf(sign->position()));
    ASSERT_TRUE(scene.store().opened);
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Shoppers() == 1; }, 2.f));
    StoreClient* shopper = director.shoppingClients.front().Get();
    ASSERT_NE(shopper, nullptr);
    // This shopper wants two products.
    shopper->productsToBuy = shopper->maxWents = 2;
    ASSERT_TRUE(scene.StepUntil([&] { return till->currentClient.Get() == shopper && till->checkoutedProducts.size() == 2; }, 90.f));
    ASSERT_EQ(shopper->BoughtProducts().size(), 2u);
    const float total = shopper->BoughtProducts()[0]->currentPrice + shopper->BoughtProducts()[1]->currentPrice;
    scene.StepSeconds(0.6f);

    // The player walks up to the counter and looks at it.
    engine::GameObject* spot = scene.world.CreateGameObject("Looking at the till");
    spot->transform()->SetPosition(till->transform()->position() + glm::vec3(1.2f, 0.05f, -2.2f));
    spot->transform()->LookAt(till->transform()->position() + glm::vec3(0, 0.05f, 0));
    PlayerManager::Instance->MovePlayerToFixedPosition(spot->transform(), false);
    scene.StepSeconds(1.5f);
    // Look down at the counter with the mouse until the aim rests on the till.
    engine::Mouse& mouse = scene.world.GetSystem<engine::InputSystem>().mouse();
    auto aimed = [&] { return InteractionSystem::Instance->toInteract.Get() == till; };
    for (float dy : {-4.f, 4.f}) {
        for (int f = 0; f < 120 && !aimed(); ++f) {
            mouse.MoveCaptured({0.f, dy});
            scene.Step();
        }
        if (aimed()) break;
    }
    ASSERT_TRUE(aimed()) << "the aim does not rest on the till";
    scene.pointer.Tap(screenOf(till->transform()->position() + glm::vec3(0, 0.6f, 0)));
    ASSERT_EQ(InteractionSystem::Instance->CurrentCheckout(), till);
    ASSERT_TRUE(till->PlayerInCheckout());
    scene.StepSeconds(1.5f);

    // Scan both products on the counter.
    for (int i = 0; i < 2 && !till->checkoutedProducts.empty(); ++i) {
        ShopProduct* p = till->checkoutedProducts.front().Get();
        ASSERT_NE(p, nullptr);
        // Tap the middle of the product's collider.
        glm::vec3 centre = p->transform()->position();
        if (auto* box = p->GetComponent<engine::BoxCollider>()) centre = p->transform()->TransformPoint(box->center());
        scene.pointer.Tap(screenOf(centre));
        scene.StepSeconds(0.1f);
    }
    ASSERT_TRUE(till->checkoutedProducts.empty());
    EXPECT_NEAR(till->currentPayment, total, 1e-4f);

    // The first customer of a new game pays cash.
    PaymentObject* cash = shopper->MoneyPos->GetComponentInChildren<PaymentObject>();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->PaymentType, CheckoutType::Cash);
    scene.StepSeconds(0.2f);
    scene.pointer.Tap(screenOf(cash->transform()->position()));
    GiveChangeScreen& panel = *scene.ui().GiveChangeScreen;
    ASSERT_TRUE(scene.StepUntil([&] { return panel.IsVisible(); }, 1.f));

    // Give the change owed with the panel's buttons, largest first.
    int owedCents = static_cast<int>(std::lround(till->requiredChange * 100.f));
    const int notes[] = {50, 20, 10, 5, 1};
    for (int v : notes)
        while (owedCents >= v * 100) {
            scene.pointer.Tap(engine::GameObject::Find(("UI/GiveChangeScreen/Note" + std::to_string(v)).c_str()));
            owedCents -= v * 100;
        }
    for (int v : notes)
        while (owedCents >= v) {
            scene.pointer.Tap(engine::GameObject::Find(("UI/GiveChangeScreen/Coin" + std::to_string(v)).c_str()));
            owedCents -= v;
        }
    EXPECT_NEAR(till->currentChange, till->requiredChange, 1e-3f);
    scene.pointer.Tap(engine::GameObject::Find("UI/GiveChangeScreen/ConfirmButton"));
    scene.StepSeconds(1.f);
    EXPECT_FALSE(panel.IsVisible());

    // The sale is in the money and on disk.
    EXPECT_NEAR(scene.saver().GetDollars() - dollarsBefore, total, 1e-3f);
    EXPECT_EQ(scene.saver().GetCheckouts(), 1);
    bool found = false;
    for (int slot = 0; slot < 4 && !found; ++slot) {
        std::string text = scene.ReadSlot(slot);
        if (text.empty()) continue;
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) continue;
        auto& player = doc["PlayerData"]["Player"];
        if (!player.contains("Checkouts") || player["Checkouts"] != 1) continue;
        found = true;
        EXPECT_NEAR(player["Dollars"].get<double>(), dollarsBefore + total, 1e-3);
    }
    EXPECT_TRUE(found) << "no saved slot holds the sale";
    // The customer walks out.
    EXPECT_EQ(shopper->CurrentDestination(), ClientDestionation::Exit);
    for (auto& c : director.shoppingClients) EXPECT_NE(c.Get(), shopper);
}

}  // namespace
