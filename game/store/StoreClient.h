#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/store/CheckoutType.h"
#include "game/store/ClientDestionation.h"
#include "game/station/ClientCantUseGymMachineTypes.h"

class Checkout;
class ClientCar;
class ClientModel;
class GymBandObject;
class GymMachine;
class GymMachineData;
class GymMachineTypeData;
class ProductData;
class ShelvesList;
class ShopProduct;
class WalkingClient;

// One customer on foot: walks from shelf part to shelf part taking one product per visit at an
// acceptable price, queues at a checkout, puts its products on the counter, holds out cash or a
// card once they are scanned, and leaves. Also shows the speech bubbles over its head.
class StoreClient : public engine::Behaviour {
    ENGINE_COMPONENT(StoreClient)
public:
    static constexpr float kShelfReachDistance = 0.2f;
    static constexpr float kUntilHidden = std::numeric_limits<float>::max();

    engine::Ref<engine::Transform> BoughtProductParent;
    engine::Ref<engine::Transform> HandProductPos;
    engine::Ref<engine::Transform> MoneyPos;
    engine::Ref<engine::Transform> InfoPos;
    engine::Ref<engine::Transform> GymBandPos;
    engine::Ref<engine::Transform> Pivot;
    std::vector<engine::Ref<engine::Transform>> GymMachineAccessoryJoints;
    // The car this customer drives, or none.
    engine::Ref<::ClientCar> clientCar;
    engine::Ref<::WalkingClient> walkingClient;
    engine::Ref<::ClientModel> clientModel;
    ShelvesList* nextCupboard = nullptr;
    engine::Ref<::Checkout> checkout;
    int productsToBuy = 1;
    ClientDestionation currentDestination = ClientDestionation::Shelf;
    float rotateSpeed = 360.f;
    std::vector<engine::Ref<ShopProduct>> boughtProducts;
    std::vector<ProductData*> pdatas;
    ::CheckoutType currentCheckoutType = ::CheckoutType::Cash;
    int doneWents = 0;
    int maxWents = 10;
    float nextTryTimeout = 2.f;
    int maxTries = 10;
    int currentTriess = 0;
    float nextTryGetGymMachineTimeout = 3.f;
    int useGymMachineMaxTries = 3;
    engine::Ref<engine::GameObject> cardObj;
    std::vector<GymMachineTypeData*> wantedGymMachines;
    std::vector<GymMachineData*> doneGymMachinesData;
    // The use price of each machine in doneGymMachinesData, fixed when its training completed.
    std::vector<float> doneGymMachinesPrices;
    bool hasGymBand = false;
    engine::Ref<engine::Transform> gymBandTableTargetPoint;
    int cantUseGymMachineTries = 0;
    engine::Ref<GymBandObject> gymBandObject;
    engine::Ref<engine::Transform> leavePoint;
    engine::Ref<GymMachine> targetGymMachine;
    engine::Ref<GymMachine> nextGymMachine;

    static void Reflect(engine::TypeBuilder<StoreClient>& t);
    void Awake() override;

    ::ClientModel* ClientModel();
    ::WalkingClient* WalkingClient();
    ::ClientCar* ClientCar() const;
    void SetClientCar(::ClientCar* car);
    // What a driver owes at the till for the service it took itself at its car.
    float ServiceBill() const;
    ::CheckoutType CheckoutType() const { return currentCheckoutType; }
    ClientDestionation CurrentDestination() const { return currentDestination; }
    const std::vector<engine::Ref<ShopProduct>>& BoughtProducts() const { return boughtProducts; }
    const std::vector<ProductData*>& ProductsData() const { return pdatas; }

    // Entry points.
    bool GoToFirstCupboard(ShelvesList* part, int desiredProds);
    void GoToStoreDoorThenTakeProductsOrGoCheckout();
    bool GoToCupboard(ShelvesList* part);
    bool GoToCheckout(::Checkout* target);
    bool MoveInQueue(engine::Transform* spot);
    void StartPayment();
    void StartMobilePayment();
    void PayByCash(bool isMobilePayment);
    void PayByCard(engine::Transform* card);
    void LeaveShop(engine::Transform* point);

    // The gym-goer's steps (StoreClientGym.cpp).
    enum class CantGoToGymMachineReason { None = 0, NoReachableMovePoint = 1 };
    void SetWantedTrainings(const std::vector<GymMachineTypeData*>& kinds);
    bool StartMovingToGetGymBand();
    bool StartMoveToGymBandTable();
    void BeginGetGymBand();
    void GetGymBandAndGoTraining();
    void EquipGymBand();
    void UnequipGymBand();
    bool StartMovingToNextGymMachine();
    bool TryStartGoToGymMachine(GymMachine* machine, CantGoToGymMachineReason& reason);
    void HandleGymMachineReached();
    void StartTrainingOnMachine(GymMachine* machine);
    void RegisterCompletedTrainingAndChooseNextAction(GymMachine* machine);
    void AddUsedGymMachine(GymMachine* machine);
    void HandleCannotGoToWantedGymMachine(ClientCantUseGymMachineTypes type);
    void ShowCantUseGymMachineInfo(ClientCantUseGymMachineTypes type);
    void StartGymBandScan();
    void OnGymBandScanned();
    void ShowScanGymBandHint();
    const std::vector<GymMachineData*>& UsedGymMachines() const { return doneGymMachinesData; }
    const std::vector<GymMachineTypeData*>& WantedGymMachines() const { return wantedGymMachines; }
    // Wears a band the till has not scanned yet.
    bool WearsGymBand() const;
    // What the gym's machines cost this customer: the use prices fixed at each training's end.
    float GymCharge() const;
    // Gives up a machine this customer was walking to, so others may use it.
    void ReleaseGymMachineReservation();

    // Speech bubbles.
    void ShowInfo(const std::string& text, float hideDelay);
    void ShowFailureInfo(const std::string& text, float hideDelay);
    void ShowToExpensiveInfo(const std::string& productName);
    void ShowThanksForFueling();
    void ShowThanksForFuelingButLowAmount();
    void ShowThanksForFuelingButTooMuchAmount();
    void ShowFuelFailure();
    void ShowWashingFailure();
    void ShowFuelHelpFailure();
    void ShowNeedFuelingHelp();
    void HideAllInfosInstant();

    // Internal steps (public for the checkout and the tests).
    void OnDestinationReached();
    void HandleShelfReached();
    void BuyProduct();
    void CheckShowToExpensive();
    void ScheduleNextAction(float delay);
    void TryGoToCheckout();
    void HandleCannotGoToCheckout();
    void HandleCheckoutQueueReached();
    void StartCheckout();
    void PlaceProducts();
    void GoTakeProductsOrGoCheckout();
    ::CheckoutType GetCheckoutType();
    void ShowPaymentHint();
    void OnShopLeft();

private:
    engine::Routine NextAction(float delay);
    engine::Routine ScheduledGrabProduct(engine::Ref<ShopProduct> product);
    engine::Routine ScheduledPutBag(engine::Ref<ShopProduct> product);
    engine::Routine ScheduledLeaveShop(float delay);
    engine::Routine WaitWithStartPaymentForPlayerOnCheckout();
    engine::Routine RetryMoveInQueue(engine::Ref<engine::Transform> spot);
    engine::Routine GetGymBandAfterTurn();
    engine::Routine WaitForPlayerThenScanGymBand();
    void GymNextStep();
    void NextStep();
    void TurnTo(engine::Transform* target, float seconds, std::function<void()> done);
    void ResetPivot();
    void HoldOutPayment(::CheckoutType type, bool mobilePayment);
    void ShowBubble(const std::string& text, float hideDelay);
    float MobilePaymentIncome() const;
    void AskCarToDriveOut();
};
