/*
 * Drives one customer through a visit as a state machine: currentDestination says where it is
 * heading, OnDestinationReached acts on arrival, and NextStep picks the following move after a
 * delay. The usual path leads from the store door past one or more shelf parts into a checkout
 * queue, through payment and out. Steps are chained by walk callbacks, tween callbacks and
 * coroutines, so a branch that neither starts a walk nor schedules anything leaves the customer
 * standing until something outside calls it. Customers with a car may also owe for a service, and
 * they leave through that car instead of walking out.
 */
#include "game/store/StoreClient.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PlayerManager.h"
#include "game/core/Utils.h"
#include "game/core/save/DataSaver.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/store/Checkout.h"
#include "game/store/ClientManager.h"
#include "game/store/ClientModel.h"
#include "game/store/Environment.h"
#include "game/store/PaymentObject.h"
#include "game/store/ProductData.h"
#include "game/store/ShelvesList.h"
#include "game/store/ShopProduct.h"
#include "game/store/Supermarket.h"
#include "game/store/WalkingClient.h"
#include "game/station/ClientCar.h"
#include "game/ui/Info3dObject.h"
#include "game/ui/tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(StoreClient);
ENGINE_REGISTER_ENUM(ClientDestionation, {{"Shelf", ClientDestionation::Shelf},
                                          {"Queue", ClientDestionation::Queue},
                                          {"Checkout", ClientDestionation::Checkout},
                                          {"Exit", ClientDestionation::Exit},
                                          {"GymMachine", ClientDestionation::GymMachine},
                                          {"GymBandTable", ClientDestionation::GymBandTable},
                                          {"StoreDoor", ClientDestionation::StoreDoor}});

namespace {
std::string Localized(const std::string& key) { return LocalizationManager::GetLocalizedString(key); }

// Degrees between two forward directions, on the horizontal plane.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    // Height is dropped so that a slope does not count as a turn. A direction that is then almost
    // zero cannot be normalized and counts as no turn.
    a.y = 0.f;
    b.y = 0.f;
    if (glm::length(a) < 1e-5f || glm::length(b) < 1e-5f) return 0.f;
    // Rounding can push the dot product slightly past 1, where acos gives NaN; the clamp prevents
    // that. The result is unsigned, from 0 to 180 degrees.
    float c = glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

ClientManager* Director() { return ClientManager::Instance.Get(); }
}  // namespace

void StoreClient::Reflect(engine::TypeBuilder<StoreClient>& t) {
    t.Field("BoughtProductParent", &StoreClient::BoughtProductParent)
        .Field("HandProductPos", &StoreClient::HandProductPos)
        .Field("MoneyPos", &StoreClient::MoneyPos)
        .Field("InfoPos", &StoreClient::InfoPos)
        .Field("GymBandPos", &StoreClient::GymBandPos)
        .Field("Pivot", &StoreClient::Pivot)
        .Field("GymMachineAccessoryJoints", &StoreClient::GymMachineAccessoryJoints);
}

void StoreClient::Awake() {
    walkingClient = GetComponent<::WalkingClient>();
    clientModel = GetComponentInChildren<::ClientModel>(true);
}

::ClientModel* StoreClient::ClientModel() {
    if (!clientModel) clientModel = GetComponentInChildren<::ClientModel>(true);
    return clientModel.Get();
}

::WalkingClient* StoreClient::WalkingClient() {
    if (!walkingClient) walkingClient = GetComponent<::WalkingClient>();
    return walkingClient.Get();
}

::ClientCar* StoreClient::ClientCar() const { return clientCar.Get(); }
void StoreClient::SetClientCar(::ClientCar* car) { clientCar = car; }

// --- walking ------------------------------------------------------------------------------

bool StoreClient::GoToFirstCupboard(ShelvesList* part, int desiredProds) {
    // Sets the budget for the whole trip before the first walk. When the walk fails, the caller
    // may call again with another part and the same number, which simply writes the same values.
    productsToBuy = desiredProds;
    maxWents = desiredProds;
    if (::ClientModel* model = ClientModel()) model->Init(true);
    return GoToCupboard(part);
}

// Changes the visit's state only once the walk has started. On false, currentDestination,
// nextCupboard and doneWents keep their values, so the caller can offer another part. A started
// walk counts towards maxWents even if nothing is bought at its end.
bool StoreClient::GoToCupboard(ShelvesList* part) {
    ::WalkingClient* walker = WalkingClient();
    if (!part || !walker || !part->ClientPosition) return false;
    if (!walker->TryMove(part->ClientPosition->position(), [this] { OnDestinationReached(); })) return false;
    currentDestination = ClientDestionation::Shelf;
    if (::ClientModel* model = ClientModel()) model->PlayWalk();
    nextCupboard = part;
    ++doneWents;
    return true;
}

void StoreClient::GoToStoreDoorThenTakeProductsOrGoCheckout() {
    // Set before the walk is tried, unlike in GoToCupboard: when it cannot start, the action
    // scheduled below reads this value in NextStep to decide how to go on.
    currentDestination = ClientDestionation::StoreDoor;
    Environment* env = Environment::Instance;
    Supermarket* store = env ? env->Supermarket.Get() : nullptr;
    ::WalkingClient* walker = WalkingClient();
    if (store && store->DoorPoint && walker &&
        walker->TryMove(store->DoorPoint->position(), [this] { OnDestinationReached(); })) {
        if (::ClientModel* model = ClientModel()) model->PlayWalk();
        return;
    }
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    ScheduleNextAction(1.f);
}

bool StoreClient::GoToCheckout(::Checkout* target) {
    if (!target) return false;
    // The free place is asked for before the customer joins the queue, and joining waits until the
    // walk has started. A failed walk therefore leaves no entry in the queue for a customer that
    // is not coming.
    engine::Transform* spot = target->GetNextQueuePosition();
    ::WalkingClient* walker = WalkingClient();
    if (!spot || !walker) return false;
    if (::ClientModel* model = ClientModel()) model->Init(false);
    if (!walker->TryMove(spot->position(), [this] { OnDestinationReached(); })) return false;
    target->AddToQueue(this);
    currentDestination = ClientDestionation::Checkout;
    if (::ClientModel* model = ClientModel()) model->PlayWalk();
    checkout = target;
    return true;
}

bool StoreClient::MoveInQueue(engine::Transform* spot) {
    ::WalkingClient* walker = WalkingClient();
    if (!spot || !walker) return false;
    currentDestination = ClientDestionation::Checkout;
    // Already standing there: a path to where one stands may not start, and a customer that
    // never arrives would hold up the whole queue (and the end of the day).
    glm::vec3 here = transform()->position();
    glm::vec3 there = spot->position();
    // Only the horizontal distance counts, so a height difference between customer and spot does
    // not matter. Arrival is handled directly here, without a walk callback.
    if (glm::length(glm::vec2(here.x - there.x, here.z - there.z)) < kShelfReachDistance) {
        OnDestinationReached();
        return true;
    }
    if (walker->TryMove(there, [this] { OnDestinationReached(); })) {
        if (::ClientModel* model = ClientModel()) model->PlayWalk();
        return true;
    }
    // Try again shortly rather than keep a place in the queue without ever arriving.
    StartCoroutine(RetryMoveInQueue(spot));
    return false;
}

engine::Routine StoreClient::RetryMoveInQueue(engine::Ref<engine::Transform> spot) {
    co_await engine::WaitForSeconds{1.f};
    // A second has passed, so the spot or the checkout may be gone, or the customer may have left
    // the queue; moving it then would put it in a place it no longer holds. If the walk fails
    // again, MoveInQueue starts another of these retries.
    if (spot && checkout && checkout->ClientExist(this)) MoveInQueue(spot.Get());
}

void StoreClient::OnDestinationReached() {
    switch (currentDestination) {
        case ClientDestionation::Shelf: {
            bool near = false;
            if (nextCupboard && nextCupboard->ClientPosition) {
                // The walk's end alone is not trusted: the customer must stand within reach of the
                // part, measured on the ground plane. Otherwise it buys nothing, and the scheduled
                // step still uses up one of its planned purchases.
                glm::vec3 d = transform()->position() - nextCupboard->ClientPosition->position();
                d.y = 0.f;
                near = glm::length(d) < kShelfReachDistance;
            }
            if (near) HandleShelfReached();
            else ScheduleNextAction(1.f);
            break;
        }
        case ClientDestionation::Queue:
        case ClientDestionation::Exit:
            ScheduleNextAction(1.f);
            break;
        case ClientDestionation::Checkout:
            HandleCheckoutQueueReached();
            break;
        case ClientDestionation::GymMachine:
            HandleGymMachineReached();
            break;
        case ClientDestionation::GymBandTable:
            // A customer that already has its band does not start fetching another on a repeated
            // arrival.
            if (!hasGymBand) BeginGetGymBand();
            break;
        case ClientDestionation::StoreDoor:
            GoTakeProductsOrGoCheckout();
            break;
    }
}

void StoreClient::TurnTo(engine::Transform* target, float seconds, std::function<void()> done) {
    // Without a target there is nothing to turn to, but the callback still runs. Buying and
    // checking out continue from it, so dropping it would strand the customer.
    if (!target) {
        if (done) done();
        return;
    }
    glm::vec3 euler = target->eulerAngles();
    auto tw = engine::tween::Rotate(transform(), euler, seconds).SetLink(this);
    if (done) tw.OnComplete(std::move(done));
}

void StoreClient::ResetPivot() {
    if (Pivot) engine::tween::LocalRotate(Pivot.Get(), glm::vec3(0.f), 0.5f);
}

// --- the shelf visit ----------------------------------------------------------------------

void StoreClient::HandleShelfReached() {
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    engine::Transform* point = nextCupboard ? nextCupboard->ClientPosition.Get() : nullptr;
    // The turn lasts as long as its angle needs at rotateSpeed degrees per second: at a speed of
    // 180, a quarter turn takes half a second. A missing point gives angle 0, and TurnTo then goes
    // straight to BuyProduct.
    float angle = point ? AngleBetween(transform()->forward(), point->forward()) : 0.f;
    TurnTo(point, angle / rotateSpeed, [this] { BuyProduct(); });
}

// Takes at most one product per visit. The product is recorded at once, before the hand animation,
// so later steps already count it. A customer with nothing taken and no bill leaves after three
// seconds, even if it planned to visit more shelves.
void StoreClient::BuyProduct() {
    ShelvesList* part = nextCupboard;
    ShopProduct* product = nullptr;
    if (part && part->HasProductsToBuy()) product = part->GetRandomProductToBuy();
    if (product) {
        if (::ClientModel* model = ClientModel()) model->PlayBuy();
        boughtProducts.push_back(product);
        pdatas.push_back(product->productData);
        // Fixes the price at the moment of taking.
        product->SetCurrentPrice();
        StartCoroutine(ScheduledGrabProduct(product));
    } else {
        // Must run before nextCupboard is cleared below, since it reads the part from there.
        CheckShowToExpensive();
        // A driver who owes for its fuel goes on to the till, even with nothing taken.
        if (!boughtProducts.empty() || ServiceBill() > 0.f) ScheduleNextAction(3.f);
        else StartCoroutine(ScheduledLeaveShop(3.f));
    }
    nextCupboard = nullptr;
}

void StoreClient::CheckShowToExpensive() {
    ShelvesList* part = nextCupboard;
    // Reached when no product could be taken. Remaining stock brings up the price complaint, while
    // an empty part stays silent. Only the first stocked shelf's kind is named, even if several
    // kinds stand there.
    if (!part || !part->HasProducts()) return;
    ProductData* first = part->GetFirstProductData();
    if (!first) return;
    // The class name is a string-table key, as on the shop and warehouse screens.
    ShowToExpensiveInfo(first->ProductProducerName() + " " + Localized(first->ProductClassName()));
}

// Runs for 2.2 seconds: one before the product goes to the hand, one while it is held, and 0.2 for
// the move into the bought products, where it is hidden. The last wait matches the length of that
// move. A product destroyed meanwhile is skipped, but NextStep still runs, so the visit goes on.
engine::Routine StoreClient::ScheduledGrabProduct(engine::Ref<ShopProduct> product) {
    co_await engine::WaitForSeconds{1.f};
    if (product && HandProductPos) {
        product->transform()->SetParent(HandProductPos.Get(), true);
        engine::tween::LocalMove(product->transform(), glm::vec3(0.f), 0.1f);
    }
    co_await engine::WaitForSeconds{1.f};
    if (product && BoughtProductParent) {
        product->transform()->SetParent(BoughtProductParent.Get(), true);
        product->MoveTo(BoughtProductParent.Get(), 0.2f, true);
    }
    co_await engine::WaitForSeconds{0.2f};
    NextStep();
}

engine::Routine StoreClient::ScheduledLeaveShop(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (ClientManager* director = Director()) director->LeaveShop(this);
}

void StoreClient::ScheduleNextAction(float delay) { StartCoroutine(NextAction(delay)); }

// NextStep looks at currentDestination after the wait, not when the action was scheduled. If the
// destination changes in between, the step follows the new one.
engine::Routine StoreClient::NextAction(float delay) {
    co_await engine::WaitForSeconds{delay};
    NextStep();
}

void StoreClient::NextStep() {
    switch (currentDestination) {
        case ClientDestionation::Shelf: {
            // Each step taken at a shelf uses up one planned purchase, whether or not something
            // was bought. With 3 planned, the count is 2 and then 1 after the first two visits,
            // which both allow another shelf, and 0 after the third, which sends the customer on.
            --productsToBuy;
            ClientManager* director = Director();
            if (productsToBuy >= 1 && doneWents < maxWents && director && director->GoToNextShelf(this)) return;
            if (!boughtProducts.empty() || ServiceBill() > 0.f) TryGoToCheckout();
            else if (director) director->LeaveShop(this);
            break;
        }
        case ClientDestionation::Checkout:
            TryGoToCheckout();
            break;
        case ClientDestionation::Exit:
            // Repeats a departure whose walk did not start, using the point LeaveShop stored.
            LeaveShop(leavePoint.Get());
            break;
        case ClientDestionation::StoreDoor:
            // A driver whose walk to the door did not start tries again; one that found nothing
            // to buy tries the checkout again.
            if (boughtProducts.empty() && !checkout && doneWents > 0) TryGoToCheckout();
            else GoToStoreDoorThenTakeProductsOrGoCheckout();
            break;
        case ClientDestionation::GymMachine:
        case ClientDestionation::GymBandTable:
            GymNextStep();
            break;
        case ClientDestionation::Queue:
            break;
    }
}

// --- the checkout -------------------------------------------------------------------------

void StoreClient::TryGoToCheckout() {
    ClientManager* director = Director();
    if (director && director->GoToCheckout(this)) return;
    HandleCannotGoToCheckout();
}

void StoreClient::HandleCannotGoToCheckout() {
    // Counts failed tries over the whole visit; nothing here resets the count. With maxTries at 3,
    // the first three failures show messages 1, 2 and 1 and wait for another try, and the fourth
    // shows message 0 and ends the visit.
    if (currentTriess < maxTries) {
        ++currentTriess;
        if (::ClientModel* model = ClientModel()) model->PlayIdle();
        ShowFailureInfo(Localized(currentTriess % 2 == 1 ? "CLIENT_INFO_1" : "CLIENT_INFO_2"), 4.f);
        ScheduleNextAction(nextTryTimeout);
        return;
    }
    ShowFailureInfo(Localized("CLIENT_INFO_0"), 4.f);
    if (ClientManager* director = Director()) director->LeaveShop(this);
}

void StoreClient::HandleCheckoutQueueReached() {
    // Every arrival in the queue comes through here, not just the one at its head. A customer
    // whose turn has not come idles and faces along the queue; a later MoveInQueue brings it back
    // to this check.
    if (checkout && checkout->CheckCanCheckout(this)) {
        StartCheckout();
        return;
    }
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    if (checkout) TurnTo(checkout->GetQueuePosition(), 0.5f, nullptr);
    ResetPivot();
}

void StoreClient::StartCheckout() {
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    if (!checkout) return;
    // The checkout learns of the customer before the half-second turn, while products are laid
    // down only after it. The three cases in the callback are a worn band, nothing to scan, and
    // products alone.
    checkout->StartCheckout(this);
    ResetPivot();
    TurnTo(checkout->GetCheckoutPosition(), 0.5f, [this] {
        // A gym-goer's band is scanned at the till; the payment starts once it and any products
        // are scanned.
        if (WearsGymBand()) {
            PlaceProducts();
            StartCoroutine(WaitForPlayerThenScanGymBand());
        } else if (boughtProducts.empty()) StartCoroutine(WaitWithStartPaymentForPlayerOnCheckout());
        else PlaceProducts();
    });
}

void StoreClient::PlaceProducts() {
    if (!checkout) return;
    // Does nothing when there are no products, so the gym band case can call it without checking
    // first.
    for (auto& product : boughtProducts)
        if (product) checkout->AddProductToCheckout(product.Get());
}

engine::Routine StoreClient::WaitWithStartPaymentForPlayerOnCheckout() {
    // The payment screens act on the till the player stands at: waiting for any till would
    // start this sale on another till's total.
    co_await engine::WaitUntil{[this] { return !checkout || checkout->PlayerInCheckout(); }};
    if (checkout) StartPayment();
}

void StoreClient::GoTakeProductsOrGoCheckout() {
    int level = DataSaver::Instance ? DataSaver::Instance->GetStoreLevel() : 0;
    // The limit on planned purchases grows with the store level: 2 below level 2, 3 below 5, 4
    // below 10, 5 below 20 and 9 from there on.
    int cap = level < 2 ? 2 : level < 5 ? 3 : level < 10 ? 4 : level < 20 ? 5 : 9;
    Environment* env = Environment::Instance;
    Supermarket* store = env ? env->Supermarket.Get() : nullptr;
    std::vector<ShelvesList*> parts;
    int available = 0;
    if (store) {
        parts = store->GetFullCupboardParts();
        available = static_cast<int>(store->GetAvailableProducts().size());
    }
    // The upper bound is exclusive, hence the outer + 1. At level 3 with 6 products available,
    // min(7, 3) is 3 and the range gives 1 to 3. With none available, min(1, 3) is 1, so the
    // result is 1 and the range is never empty.
    int wanted = engine::Random::Range(1, std::min(available + 1, cap) + 1);
    if (!parts.empty()) {
        // Starts at a random part and wraps round, so each part is tried once at most: with 4
        // parts and start 2 the order is 2, 3, 0, 1. If no walk can start, or there are no parts,
        // the customer heads for the checkout.
        int start = Utils::RandomIndex(static_cast<int>(parts.size()));
        for (size_t i = 0; i < parts.size(); ++i)
            if (GoToFirstCupboard(parts[(static_cast<size_t>(start) + i) % parts.size()], wanted)) return;
    }
    TryGoToCheckout();
}

::CheckoutType StoreClient::GetCheckoutType() {
    // The first recorded checkout is paid in cash and the second by card, so a new player meets
    // both; after that it is an even chance.
    int checkouts = DataSaver::Instance ? DataSaver::Instance->GetCheckouts() : 0;
    if (checkouts == 0) return ::CheckoutType::Cash;
    if (checkouts == 1) return ::CheckoutType::Card;
    return engine::Random::value() < 0.5f ? ::CheckoutType::Cash : ::CheckoutType::Card;
}

void StoreClient::HoldOutPayment(::CheckoutType type, bool mobilePayment) {
    Environment* env = Environment::Instance;
    engine::GameObject* money = nullptr;
    if (env) money = type == ::CheckoutType::Card ? env->CreateCard() : env->CreateCash();
    if (money) {
        money->SetActive(true);
        if (MoneyPos) {
            money->transform()->SetParent(MoneyPos.Get(), false);
            // The money is parented without keeping its world pose and then zeroed, so it sits
            // exactly in the hand whatever pose it was created with.
            money->transform()->SetLocalPosition(glm::vec3(0.f));
            money->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        if (PaymentObject* payment = money->GetComponent<PaymentObject>()) {
            // Links the money back to its payer and marks which kind of sale it belongs to. If no
            // money object could be created, the customer still makes the giving gesture.
            payment->storeClient = this;
            if (payment->needOutline) payment->ShowOutline(true);
            payment->isMobilePayment = mobilePayment;
        }
    }
    if (::ClientModel* model = ClientModel()) model->PlayGiveMoney();
}

void StoreClient::StartPayment() {
    currentCheckoutType = GetCheckoutType();
    HoldOutPayment(currentCheckoutType, false);
    ShowPaymentHint();
}

// Leaves currentCheckoutType alone: the money looks like cash, but only its mobile flag tells this
// sale from one at a till.
void StoreClient::StartMobilePayment() { HoldOutPayment(::CheckoutType::Cash, true); }

void StoreClient::ShowPaymentHint() {
    if (TutorialManager* tutorial = TutorialManager::Instance)
        tutorial->ShowInitialInteractionHint(
            currentCheckoutType == ::CheckoutType::Card ? InitialIteractionHint::TapCard : InitialIteractionHint::TapMoney,
            false);
}

float StoreClient::MobilePaymentIncome() const {
    // The service's price comes from the driver's car; a customer without one owes nothing.
    ::ClientCar* car = ClientCar();
    if (!car) return 0.f;
    // A pump is checked first, so a car with both targets set pays for fuel alone.
    if (car->TargetGasPump()) return car->FueledFuelPrice();
    if (car->TargetWashingStation()) return ::ClientCar::CarWashPrice();
    return 0.f;
}

float StoreClient::ServiceBill() const {
    ::ClientCar* car = ClientCar();
    return car ? car->SelfServiceBill() : 0.f;
}

void StoreClient::PayByCash(bool isMobilePayment) {
    if (::ClientModel* model = ClientModel()) {
        model->Resume();
        model->PlayIdle();
    }
    if (isMobilePayment) {
        // Rounded to whole cents: 12.3456 becomes 1234.56, then 1235, then 12.35. This sale goes
        // straight to the game manager and returns, without touching a checkout.
        float income = std::nearbyint(MobilePaymentIncome() * 100.f) / 100.f;
        if (GameManager* gm = GameManager::Instance) gm->OnCheckoutCompleted(income, nullptr);
        if (::ClientCar* car = ClientCar()) car->OnMobilePaymentDone();
        return;
    }
    if (checkout) checkout->StartPayment(::CheckoutType::Cash);
}

void StoreClient::PayByCard(engine::Transform* card) {
    if (::ClientModel* model = ClientModel()) {
        model->Resume();
        model->PlayIdle();
    }
    if (card) {
        // Kept so that LeaveShop can take the card back from the terminal. The payment below
        // starts even when no card was passed.
        cardObj = card->gameObject();
        if (checkout && checkout->CardPos) {
            engine::Transform* pos = checkout->CardPos.Get();
            // Keeps the world pose, so the card glides from the hand to the terminal instead of
            // jumping there.
            card->SetParent(pos, true);
            engine::tween::LocalMove(card, glm::vec3(0.f), 0.5f);
            engine::tween::LocalRotate(card, glm::vec3(0.f), 0.5f);
            engine::tween::Scale(card, pos->localScale(), 0.5f);
        }
    }
    if (checkout) checkout->StartPayment(::CheckoutType::Card);
}

// --- leaving ------------------------------------------------------------------------------

void StoreClient::LeaveShop(engine::Transform* point) {
    if (cardObj) {
        engine::Transform* card = cardObj->transform();
        card->SetParent(transform(), true);
        engine::tween::Move(card, transform()->position() + glm::vec3(0, 1, 0), 0.5f);
        // The delay equals the length of the card's flight back, so it vanishes on arrival.
        // Clearing cardObj keeps a repeated call from starting the flight again.
        engine::Destroy(cardObj.Get(), 0.5f);
        cardObj = nullptr;
    }
    // Stored before anything can fail, since the retry has no other source for the point.
    leavePoint = point;
    UnequipGymBand();
    ReleaseGymMachineReservation();
    currentDestination = ClientDestionation::Exit;
    // A driver leaves through its car.
    if (ClientCar()) {
        AskCarToDriveOut();
        return;
    }
    ::WalkingClient* walker = WalkingClient();
    if (point && walker && walker->TryMove(point->position(), [this] { OnShopLeft(); })) {
        if (::ClientModel* model = ClientModel()) model->PlayWalk();
        return;
    }
    if (::ClientModel* model = ClientModel()) model->PlayIdle();
    ScheduleNextAction(1.f);
}

void StoreClient::AskCarToDriveOut() {
    ::ClientCar* car = ClientCar();
    // Asks again every second until the car agrees. The delayed call holds a Ref, not a bare
    // pointer, because the customer may be destroyed before the second is over.
    if (!car || car->GoGetInCarAndDriveOutCity()) return;
    engine::Ref<StoreClient> self = this;
    car->DelayedAction(1.f, [self] {
        if (StoreClient* me = self.Get()) me->AskCarToDriveOut();
    });
}

void StoreClient::OnShopLeft() { engine::Destroy(gameObject()); }

// --- bubbles ------------------------------------------------------------------------------

void StoreClient::ShowBubble(const std::string& text, float hideDelay) {
    Environment* env = Environment::Instance;
    if (!env || !InfoPos) return;
    Info3dObject* info = env->CreateInfo(InfoPos->position());
    if (!info) return;
    // Keeps the world position while attaching the bubble, so it then moves along with the
    // customer.
    info->transform()->SetParent(InfoPos.Get(), true);
    if (PlayerManager* pm = PlayerManager::Instance)
        if (PlayerObject* player = pm->PlayerObject()) info->SetTracking(player->CameraTransform());
    info->SetLabel(text);
    // A delay of kUntilHidden or more means no timer: the bubble stays until HideAllInfosInstant
    // shrinks it. Timed bubbles are scaled to nothing and not destroyed here.
    if (hideDelay < kUntilHidden) engine::tween::Scale(info->transform(), 0.f, 0.3f).SetDelay(hideDelay);
}

void StoreClient::ShowInfo(const std::string& text, float hideDelay) {
    ShowBubble("<color=blue>" + text + "</color>", hideDelay);
}

void StoreClient::ShowFailureInfo(const std::string& text, float hideDelay) {
    ShowBubble("<color=red>" + text + "</color>", hideDelay);
}

void StoreClient::ShowToExpensiveInfo(const std::string& productName) {
    ShowBubble("<color=red>" + productName + " is too expensive </color> here", 4.f);
}

void StoreClient::ShowThanksForFueling() { ShowInfo(Localized("CLIENT_INFO_THANKS_FOR_FUELING"), kUntilHidden); }
void StoreClient::ShowThanksForFuelingButLowAmount() {
    ShowInfo(Localized("CLIENT_INFO_THANKS_FOR_FUELING_BUT_TOO_LOW_AMOUNT"), kUntilHidden);
}
void StoreClient::ShowThanksForFuelingButTooMuchAmount() {
    ShowInfo(Localized("CLIENT_INFO_THANKS_FOR_FUELING_BUT_TOO_MUCH_AMOUNT"), kUntilHidden);
}
void StoreClient::ShowFuelFailure() {
    // Begins to shrink one second before the timeout is up: with a timeout of 10 it starts at 9
    // seconds and is gone at 9.3, ahead of a bubble raised again at 10.
    ShowFailureInfo(Localized("CLIENT_INFO_EMPTY_GAS_PUMP"), nextTryGetGymMachineTimeout - 1.f);
}
void StoreClient::ShowWashingFailure() {
    ShowFailureInfo(Localized("CLIENT_INFO_EMPTY_WASHING_STATION"), nextTryGetGymMachineTimeout - 1.f);
}
void StoreClient::ShowFuelHelpFailure() { ShowFailureInfo(Localized("CLIENT_INFO_WAIT_FOR_FUELING_HELP_TOO_MUCH_TIME"), 4.f); }
void StoreClient::ShowNeedFuelingHelp() { ShowFailureInfo(Localized("CLIENT_INFO_NEED_FUELING_HELP"), kUntilHidden); }

void StoreClient::HideAllInfosInstant() {
    if (!InfoPos) return;
    for (engine::Transform* child : InfoPos->children()) {
        // Stops a bubble's pending timed shrink first, so that two scale tweens do not work on the
        // same bubble. Despite the method's name, hiding takes 0.3 seconds.
        engine::tween::KillAll(child);
        engine::tween::Scale(child, 0.f, 0.3f);
    }
}
