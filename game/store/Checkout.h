#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"
#include "game/store/CheckoutType.h"

namespace engine {
class Collider;
class TextLabel3D;
}  // namespace engine
class ActionData;
class ChangeLabels;
class ShopProduct;
class StoreClient;

// One till: a tappable counter with a queue of customers, counter spots where a customer's
// products land, the running total display and the cash and card pieces the payment uses.
// Taking the till locks the player behind the counter until the leave action.
class Checkout : public Interactable {
    ENGINE_COMPONENT(Checkout)
public:
    // Jump height of a product put onto the counter, and its wait before it can be scanned.
    static constexpr float kProductJump = 0.1f;
    static constexpr float kProductReadyDelay = 0.5f;
    // Change pieces: the tray holds at most this much before buttons refuse more.
    static constexpr float kMaxChange = 100.f;
    static constexpr float kMoneyTolerance = 0.001f;
    // A change so large that the sale loses money is refused when it would leave less than this.
    static constexpr float kMinBalanceAfterChange = 10.f;

    engine::Ref<engine::Transform> PlayerPosition;
    engine::Ref<engine::Transform> PlayerLeftPosition;
    std::vector<engine::Ref<engine::Transform>> queuePositions;
    std::vector<engine::Ref<engine::Transform>> productPositions;
    engine::Ref<engine::GameObject> CheckoutBag;
    ActionData* CheckoutAction = nullptr;
    ActionData* LeaveAction = nullptr;
    engine::Ref<engine::TextLabel3D> toPayAmount;
    engine::Ref<engine::Transform> changeSpawnPoint;
    engine::Ref<engine::Transform> changePoint;
    engine::Ref<ChangeLabels> CashPaymentView;
    glm::vec3 currentChangePoint{0.f};
    std::vector<engine::Ref<StoreClient>> clientsQueue;
    std::vector<engine::Ref<ShopProduct>> checkoutedProducts;
    int currentProductPos = 0;
    float currentPayment = 0.f;
    float currentChange = 0.f;
    std::vector<engine::Ref<engine::GameObject>> changeModels;
    engine::Ref<StoreClient> currentClient;
    float requiredChange = 0.f;
    bool resetingView = false;
    engine::Ref<engine::Transform> PaymentCorrect;
    engine::Ref<engine::GameObject> CardPaymentView;
    engine::Ref<engine::TextLabel3D> TerminalValue;
    engine::Ref<engine::Transform> CardPos;
    engine::Ref<engine::Collider> Collider;
    bool playerInCheckout = false;
    engine::Ref<engine::GameObject> fuelingWashingLabels;
    // A payment has started and not been settled yet: the confirm operations settle only then,
    // so a second confirm (or a second tap on the card) cannot book the sale twice.
    bool paymentPending = false;

    static void Reflect(engine::TypeBuilder<Checkout>& t);

    bool PlayerInCheckout() const override { return playerInCheckout; }
    // Where scanned products fly to.
    engine::Transform* BagPosition() const { return CheckoutBag ? CheckoutBag->transform() : nullptr; }

    void OnInteractionAction(InteractionSystem* interactionSystem) override;
    ActionData* GetDefaultAction(InteractionSystem* interactionSystem) override;
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* interactionSystem) override;
    void Leave() override;
    void InteractionCorrect(InteractionSystem* interactionSystem);

    // Queue.
    int GetQueueLength() const { return static_cast<int>(clientsQueue.size()); }
    bool HasMaxQueue() const;
    engine::Transform* GetNextQueuePosition() const;
    void AddToQueue(StoreClient* client);
    void RemoveFromQueue(StoreClient* client);
    bool CheckCanCheckout(StoreClient* client) const;
    bool ClientExist(StoreClient* client) const;
    engine::Transform* GetCheckoutPosition() const;
    engine::Transform* GetQueuePosition() const;

    // Sale.
    void StartCheckout(StoreClient* client);
    void AddProductToCheckout(ShopProduct* product);
    void OnProductScanned(ShopProduct* product);
    void OnGymBandScanned();
    void UpdateToPay(CheckoutType type);

    // Payment.
    void StartPayment(CheckoutType type);
    float GetCashRecieved(float total);
    bool CanGiveMoreChange() const { return currentChange < kMaxChange; }
    void AddMoreChange(engine::GameObject* moneyTemplate, float value);
    void ResetChange();
    int ConfirmChange();
    bool TryPayWithCard(float value);
    void UpdateTerminalVal(const std::string& text);
    void HandlePaymentCorrect(float income);
    void ResetView(float delay);

private:
    engine::Routine MakeReadyForCheckout(engine::Ref<ShopProduct> product);
    engine::Routine ResetViewAfter(float delay);
    void SetProductsScannable(bool flag);
};
