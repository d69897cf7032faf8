/*
 * Runs one till: customers queue up, a sale is totalled, and cash or card settles it.
 * StartCheckout opens the sale, AddProductToCheckout lays out the goods, and scans add to
 * currentPayment until nothing is left to scan; the client is then told to pay. StartPayment arms
 * paymentPending, without which neither ConfirmChange nor TryPayWithCard settles anything.
 * HandlePaymentCorrect then frees the till, moves the queue up and reports the income. The
 * player's presence is tracked apart from the sale, so leaving only locks the products and coming
 * back unlocks them.
 */
#include "game/store/Checkout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/SoundEngine.h"
#include "game/core/Utils.h"
#include "game/core/save/DataSaver.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/store/ChangeLabels.h"
#include "game/store/ClientManager.h"
#include "game/store/ShopProduct.h"
#include "game/store/StoreClient.h"
#include "game/ui/MainUIManager.h"
#include "game/ui/tutorial/ErrorHint.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(Checkout);

namespace {
// The notes and coins a customer may pay with; 0 is the exact amount.
constexpr float kCashTable[] = {0.f, 0.5f, 1.f, 5.f, 10.f, 50.f, 100.f};

// Null while there is no GameManager, so callers check the result.
MainUIManager* Hub() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->mainUIManager.Get() : nullptr;
}
void ShowActions(const std::vector<ActionData*>* actions) {
    if (MainUIManager* ui = Hub()) ui->ShowAvailableActions(actions);
}
void PlayPlayer(PlayerEffect e) {
    if (SoundEngine* s = SoundEngine::Instance) s->PlayPlayerEffect(e);
}
void Hint(InitialIteractionHint hint, bool left) {
    if (TutorialManager* t = TutorialManager::Instance) t->ShowInitialInteractionHint(hint, left);
}
void SetShown(const engine::Ref<engine::GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

void Checkout::Reflect(engine::TypeBuilder<Checkout>& t) {
    t.Inherit<Interactable>();
    t.Field("PlayerPosition", &Checkout::PlayerPosition)
        .Field("PlayerLeftPosition", &Checkout::PlayerLeftPosition)
        .Field("queuePositions", &Checkout::queuePositions)
        .Field("productPositions", &Checkout::productPositions)
        .Field("CheckoutBag", &Checkout::CheckoutBag)
        .Field("CheckoutAction", &Checkout::CheckoutAction)
        .Field("LeaveAction", &Checkout::LeaveAction)
        .Field("toPayAmount", &Checkout::toPayAmount)
        .Field("changeSpawnPoint", &Checkout::changeSpawnPoint)
        .Field("changePoint", &Checkout::changePoint)
        .Field("CashPaymentView", &Checkout::CashPaymentView)
        .Field("PaymentCorrect", &Checkout::PaymentCorrect)
        .Field("CardPaymentView", &Checkout::CardPaymentView)
        .Field("TerminalValue", &Checkout::TerminalValue)
        .Field("CardPos", &Checkout::CardPos)
        .Field("Collider", &Checkout::Collider)
        .Field("fuelingWashingLabels", &Checkout::fuelingWashingLabels);
}

// --- the till -----------------------------------------------------------------------------

void Checkout::OnInteractionAction(InteractionSystem* interactionSystem) { InteractionCorrect(interactionSystem); }

ActionData* Checkout::GetDefaultAction(InteractionSystem*) { return CheckoutAction; }

std::vector<ActionData*> Checkout::GetAvailableActions(InteractionSystem*) {
    std::vector<ActionData*> actions;
    if (playerInCheckout && LeaveAction) actions.push_back(LeaveAction);
    return actions;
}

void Checkout::InteractionCorrect(InteractionSystem* interactionSystem) {
    CanInteract = false;
    // Set before GetAvailableActions below, which offers LeaveAction only while this is true.
    playerInCheckout = true;
    if (PlayerManager* pm = PlayerManager::Instance) pm->MovePlayerToFixedPosition(PlayerPosition.Get(), true);
    std::vector<ActionData*> actions = GetAvailableActions(interactionSystem);
    ShowActions(&actions);
    if (interactionSystem) interactionSystem->SetCurrentCheckout(this);
    if (Collider) Collider->SetEnabled(false);
    if (currentClient) {
        SetProductsScannable(true);
        if (!checkoutedProducts.empty()) Hint(InitialIteractionHint::TapToScan, false);
    }
}

// Undoes InteractionCorrect but leaves the sale alone: client, products and total stay, so the
// player can come back and go on scanning.
void Checkout::Leave() {
    if (Collider) Collider->SetEnabled(true);
    CanInteract = true;
    playerInCheckout = false;
    SetProductsScannable(false);
    if (PlayerManager* pm = PlayerManager::Instance) pm->MovePlayerToFixedPosition(PlayerLeftPosition.Get(), false);
}

// Covers only the products laid out so far; one that arrives later gets its state from
// MakeReadyForCheckout.
void Checkout::SetProductsScannable(bool flag) {
    for (auto& p : checkoutedProducts) {
        if (!p) continue;
        p->CanInteract = flag;
        p->ReadyForInteraction = flag;
        p->ShowOutline(flag);
    }
}

// --- the queue ----------------------------------------------------------------------------

bool Checkout::HasMaxQueue() const { return GetQueueLength() >= static_cast<int>(queuePositions.size()) - 1; }

// The queue length doubles as the index of the next free spot: with two clients waiting it is
// queuePositions[2]. Ask before AddToQueue, since adding the client moves the index on. Null means
// every spot is taken.
engine::Transform* Checkout::GetNextQueuePosition() const {
    size_t length = clientsQueue.size();
    if (length >= queuePositions.size()) return nullptr;
    return queuePositions[length].Get();
}

void Checkout::AddToQueue(StoreClient* client) { clientsQueue.push_back(client); }

bool Checkout::ClientExist(StoreClient* client) const {
    return std::any_of(clientsQueue.begin(), clientsQueue.end(), [client](const auto& c) { return c.Get() == client; });
}

// Only the client at the front may be served; a null client is refused even when the queue has
// entries.
bool Checkout::CheckCanCheckout(StoreClient* client) const {
    return client && !clientsQueue.empty() && clientsQueue.front().Get() == client;
}

// Clients that no longer exist are dropped along with the leaver, so they hold no spot. The rest
// are then sent to the position matching their new index: when the first of three leaves, the
// other two walk to spots 0 and 1. A client who isn't queued changes nothing.
void Checkout::RemoveFromQueue(StoreClient* client) {
    if (!ClientExist(client)) return;
    std::erase_if(clientsQueue, [client](const auto& c) { return c.Get() == client || c.IsDangling(); });
    for (size_t i = 0; i < clientsQueue.size() && i < queuePositions.size(); ++i)
        if (StoreClient* next = clientsQueue[i].Get()) next->MoveInQueue(queuePositions[i].Get());
}

engine::Transform* Checkout::GetCheckoutPosition() const {
    return queuePositions.empty() ? nullptr : queuePositions[0].Get();
}

// The first waiting spot behind the one at the till; a till with a single position uses that one
// for both.
engine::Transform* Checkout::GetQueuePosition() const {
    return queuePositions.size() < 2 ? GetCheckoutPosition() : queuePositions[1].Get();
}

// --- the sale -----------------------------------------------------------------------------

void Checkout::StartCheckout(StoreClient* client) {
    checkoutedProducts.clear();
    currentProductPos = 0;
    // A driver also pays here for the fuel it took itself at the pump.
    currentPayment = client ? client->ServiceBill() : 0.f;
    UpdateToPay(CheckoutType::Cash);
    changeModels.clear();
    currentChange = 0.f;
    SetShown(CheckoutBag, false);
    currentClient = client;
    // Keeps a ResetViewAfter still waiting from the previous sale from zeroing the total just set.
    resetingView = false;
    paymentPending = false;
    if (changePoint) currentChangePoint = changePoint->position();
}

// Spots fill in order and the last one is shared by whatever comes after: with three positions,
// five products land on 0, 1, 2, 2 and 2. Without positions the product stays where it is but
// still counts in the sale.
void Checkout::AddProductToCheckout(ShopProduct* product) {
    if (!product) return;
    product->gameObject()->SetActive(true);
    if (!productPositions.empty()) {
        size_t spot = std::min(static_cast<size_t>(currentProductPos), productPositions.size() - 1);
        product->PlaceOnSpot(productPositions[spot].Get(), kProductJump, false);
    }
    checkoutedProducts.push_back(product);
    if (currentProductPos < static_cast<int>(productPositions.size()) - 1) ++currentProductPos;
    StartCoroutine(MakeReadyForCheckout(product));
    if (SoundEngine* s = SoundEngine::Instance) s->PlayGameEffect(GameplayEffect::PUT_ON_CHECKOUT);
}

// The product is held as a Ref because it may be destroyed during the wait. playerInCheckout is
// read after the delay, so a player who arrived or left meanwhile is taken into account.
engine::Routine Checkout::MakeReadyForCheckout(engine::Ref<ShopProduct> product) {
    co_await engine::WaitForSeconds{kProductReadyDelay};
    if (!product) co_return;
    product->SetReadyForCheckout(this, playerInCheckout);
    if (playerInCheckout && checkoutedProducts.size() == 1) Hint(InitialIteractionHint::TapToScan, false);
}

void Checkout::OnProductScanned(ShopProduct* product) {
    auto it = std::find_if(checkoutedProducts.begin(), checkoutedProducts.end(),
                           [product](const auto& p) { return p.Get() == product; });
    // A product that isn't waiting at this till is ignored, so scanning the same one twice can't
    // charge for it twice.
    if (!product || it == checkoutedProducts.end()) return;
    checkoutedProducts.erase(it);
    currentPayment += product->currentPrice;
    UpdateToPay(CheckoutType::Cash);
    if (checkoutedProducts.empty()) {
        StoreClient* client = currentClient.Get();
        // A gym-goer's band still to scan starts the payment itself.
        if (client && !client->WearsGymBand()) {
            client->StartPayment();
            UpdateToPay(client->currentCheckoutType);
        }
        ShowActions(nullptr);
    }
    PlayPlayer(PlayerEffect::SCAN);
}

// Adds the training charge to the same total as the products. While products are still unscanned
// only the display changes; with none left, this scan starts the payment.
void Checkout::OnGymBandScanned() {
    StoreClient* client = currentClient.Get();
    if (!client) return;
    // The use prices the player set, as they stood when each training ended.
    currentPayment += client->GymCharge();
    if (!checkoutedProducts.empty()) {
        UpdateToPay(CheckoutType::Cash);
        return;
    }
    client->StartPayment();
    UpdateToPay(client->currentCheckoutType);
    ShowActions(nullptr);
}

// Shows the total with two decimals, so 12.5 reads $12.50; for a card the amount is wrapped in a
// yellow colour tag. Call it after each change to currentPayment, as nothing else refreshes the
// text.
void Checkout::UpdateToPay(CheckoutType type) {
    if (!toPayAmount) return;
    std::string amount = fmt::format("{:.2f}", currentPayment);
    toPayAmount->SetText(type == CheckoutType::Card ? "$<color=yellow>" + amount + "</color>" : "$" + amount);
}

// --- payment ------------------------------------------------------------------------------

void Checkout::StartPayment(CheckoutType type) {
    ShowActions(nullptr);
    // From here one confirmation may settle the sale; HandlePaymentCorrect clears the flag again.
    // currentPayment must be final by now, because the cash branch works out the change from it.
    paymentPending = true;
    if (ClientManager* clients = ClientManager::Instance) clients->SpeedUpSpawnNextClient();
    SetShown(fuelingWashingLabels, false);
    MainUIManager* ui = Hub();
    if (type == CheckoutType::Card) {
        SetShown(CardPaymentView, true);
        if (ui) ui->ShowTerminal();
        Hint(InitialIteractionHint::EnterPayment, true);
        PlayPlayer(PlayerEffect::TERMINAL_START);
        return;
    }
    if (CashPaymentView) CashPaymentView->gameObject()->SetActive(true);
    currentChange = 0.f;
    float received = GetCashRecieved(currentPayment);
    // A customer who hands over 10 for a bill of 7.30 is owed 2.70. ConfirmChange later adds the
    // two back together to recover the amount received.
    requiredChange = received - currentPayment;
    if (CashPaymentView) CashPaymentView->SetReceivedAndChange(received, requiredChange);
    if (ui) ui->ShowGiveChange();
    Hint(InitialIteractionHint::GiveTheChange, true);
    PlayPlayer(PlayerEffect::CASHIER_DRAWER);
}

float Checkout::GetCashRecieved(float total) {
    float v = kCashTable[Utils::RandomIndex(static_cast<int>(std::size(kCashTable)))];
    // An exact compare is enough here, as v is copied straight from the table. It also keeps zero
    // out of the division below.
    if (v == 0.f) return total;
    int m = v > 10.f ? 0 : 3;
    // One to three notes or coins more than the total needs (one of the big notes).
    int k = Utils::RandomIndex(m) + 1;
    // Rounding down and adding at least one puts the sum above the total even when v divides it
    // evenly. For 7.30 paid in fives, floor gives 1 and k is 1 to 3, so the customer hands over
    // 10, 15 or 20; a total of 10 gives at least 15.
    return v * (static_cast<float>(k) + std::floor(total / v));
}

// The value counts even when no piece can be spawned, so the sum doesn't depend on the visuals.
// Pieces fly from changeSpawnPoint to a random place within 0.1 of the stack's centre, with a
// random turn.
void Checkout::AddMoreChange(engine::GameObject* moneyTemplate, float value) {
    currentChange += value;
    if (moneyTemplate && changeSpawnPoint) {
        engine::GameObject* piece =
            engine::Instantiate(moneyTemplate, changeSpawnPoint->position(), glm::quat(1, 0, 0, 0), changePoint.Get());
        if (piece) {
            piece->SetActive(true);
            glm::vec2 offset = engine::Random::insideUnitCircle() * 0.1f;
            engine::tween::Move(piece->transform(), currentChangePoint + glm::vec3(offset.x, 0.f, offset.y), 0.3f);
            engine::tween::Rotate(piece->transform(), {0.f, engine::Random::Range(0.f, 360.f), 0.f}, 0.3f);
            changeModels.push_back(piece);
        }
    }
    // Each piece lands slightly higher than the one before, so overlapping notes and coins don't
    // share a plane.
    currentChangePoint.y += 0.001f;
    if (CashPaymentView) CashPaymentView->UpdateGiving(currentChange);
}

// Takes all the change back without ending the sale: requiredChange and paymentPending stay as
// they are. Pieces are destroyed after 0.4 s, once their 0.3 s flight back is over, and the stack
// height starts again from changePoint.
void Checkout::ResetChange() {
    for (auto& piece : changeModels) {
        if (!piece) continue;
        engine::tween::Scale(piece->transform(), 0.f, 0.3f);
        if (changeSpawnPoint) engine::tween::Move(piece->transform(), changeSpawnPoint->position(), 0.3f);
        engine::Destroy(piece.Get(), 0.4f);
    }
    changeModels.clear();
    currentChange = 0.f;
    if (changePoint) currentChangePoint = changePoint->position();
    if (CashPaymentView) CashPaymentView->UpdateGiving(0.f);
}

// Returns 0 when the sale is settled or none is pending, 1 when the change is too small, and 2
// when the player can't afford the excess given away. On 1 and 2 the sale stays open and the
// change stays out, so the player can correct it.
int Checkout::ConfirmChange() {
    engine::Log::Info(fmt::format("Cash payment required and paid: {} {}", requiredChange, currentChange));
    // Confirming again while the screen animates out would pay a second time.
    if (!paymentPending) return 0;
    // Only a shortfall is rejected; too much change is accepted and simply lowers the income.
    if (currentChange < requiredChange && requiredChange - currentChange >= kMoneyTolerance) {
        PlayPlayer(PlayerEffect::PAYMENT_WRONG);
        return 1;
    }
    // What was received less what was given back: for a bill of 7.30 paid with 10, change of 2.70
    // earns 7.30, and change of 3.00 earns 7.00.
    float income = requiredChange + currentPayment - currentChange;
    float dollars = DataSaver::Instance ? DataSaver::Instance->GetDollars() : 0.f;
    // Income is negative only when more was given back than the customer paid. With 10 received
    // and 60 given it is -50, and a balance of 20 would end at -30, which is then held against
    // kMinBalanceAfterChange.
    if (income < 0.f && income + dollars < kMinBalanceAfterChange) return 2;
    glm::vec3 above = currentClient ? currentClient->transform()->position() + glm::vec3(0, 1.5f, 0) : glm::vec3(0.f);
    for (auto& piece : changeModels) {
        if (!piece) continue;
        engine::tween::Scale(piece->transform(), 0.f, 0.3f);
        engine::tween::Move(piece->transform(), above, 0.3f);
        engine::Destroy(piece.Get(), 0.4f);
    }
    changeModels.clear();
    HandlePaymentCorrect(income);
    return 0;
}

// False means the typed value is wrong and leaves the sale open. The amount is compared before
// paymentPending, and currentPayment keeps its value until ResetViewAfter clears it, so a repeated
// confirm shortly after paying still matches and returns true.
bool Checkout::TryPayWithCard(float value) {
    engine::Log::Info(fmt::format("Card payment required and paid: {} {}", currentPayment, value));
    if (std::fabs(value - currentPayment) >= kMoneyTolerance) return false;
    // A confirm after the sale was settled closes the screen without paying again.
    if (!paymentPending) return true;
    SetShown(CardPaymentView, false);
    HandlePaymentCorrect(value);
    return true;
}

void Checkout::UpdateTerminalVal(const std::string& text) {
    if (TerminalValue) TerminalValue->SetText(text);
}

// The shared end of cash and card sales; income is what the player's balance gains, negative if
// too much change was given. Callers check paymentPending first, since this method doesn't.
void Checkout::HandlePaymentCorrect(float income) {
    paymentPending = false;
    StoreClient* client = currentClient.Get();
    // The sale is over: a later payment at this till must not send this customer out again.
    currentClient = nullptr;
    if (client) {
        if (ClientManager* clients = ClientManager::Instance) clients->LeaveShop(client);
        RemoveFromQueue(client);
    }
    currentChange = 0.f;
    requiredChange = 0.f;
    SetShown(CheckoutBag, false);
    if (CashPaymentView) CashPaymentView->gameObject()->SetActive(false);
    SetShown(fuelingWashingLabels, false);
    if (PaymentCorrect) {
        PaymentCorrect->gameObject()->SetActive(true);
        PaymentCorrect->SetLocalScale(glm::vec3(0.f));
        auto badge = engine::tween::Sequence();
        badge.Append(engine::tween::Scale(PaymentCorrect.Get(), 0.1f, 0.3f))
            .AppendInterval(0.7f)
            .Append(engine::tween::Scale(PaymentCorrect.Get(), 0.f, 0.3f));
    }
    ResetView(1.f);
    // Built afresh because scanning the last item cleared the shown actions; it holds LeaveAction
    // only if the player is still at the till.
    std::vector<ActionData*> actions = GetAvailableActions(InteractionSystem::Instance.Get());
    if (GameManager* gm = GameManager::Instance) gm->OnCheckoutCompleted(income, &actions);
    PlayPlayer(PlayerEffect::PAYMENT_OK);
}

void Checkout::ResetView(float delay) {
    resetingView = true;
    StartCoroutine(ResetViewAfter(delay));
}

engine::Routine Checkout::ResetViewAfter(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (PaymentCorrect) PaymentCorrect->gameObject()->SetActive(false);
    // StartCheckout clears the flag, so when the next customer's sale begins within the delay its
    // total is left alone. The badge above is hidden in either case.
    if (!resetingView) co_return;
    currentPayment = 0.f;
    UpdateToPay(CheckoutType::Cash);
}
