/*
 * Collects the wash bays under one container and holds the fluid stock they draw from. Awake
 * gathers the bays, and Init, which needs that list, then validates the price and starts each bay.
 * Stock changes made through the two amount methods raise an event that the bays' low-supply signs
 * follow.
 */
#include "game/station/WashingStationsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/lurvan/core/ListExtensions.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/WashingData.h"
#include "game/station/WashingStation.h"
#include "game/store/ProductManager.h"

ENGINE_REGISTER_COMPONENT(WashingStationsManager);

void WashingStationsManager::Reflect(engine::TypeBuilder<WashingStationsManager>& t) {
    t.Field("washingStationsContainer", &WashingStationsManager::washingStationsContainer);
    t.Field("cleaningFluidTypes", &WashingStationsManager::cleaningFluidTypes);
    t.Field("WashingData", &WashingStationsManager::WashingData);
}

void WashingStationsManager::Awake() {
    Singleton<WashingStationsManager>::Awake();
    // A duplicate that did not become the instance stops here and gathers no bays.
    if (!IsInstance()) return;
    washingStations.clear();
    // Passing true includes inactive bays, so those that become active later are already in the
    // list.
    if (engine::Transform* container = washingStationsContainer.Get())
        for (WashingStation* bay : container->gameObject()->GetComponentsInChildren<WashingStation>(true))
            washingStations.emplace_back(bay);
}

void WashingStationsManager::Init() {
    // The check precedes the bays because each one reads the price for its tag, and a rejected id
    // changes what that read returns.
    if (WashingData) {
        static const std::map<int, ProductData*> kNoProducts;
        ProductManager* products = ProductManager::Instance;
        // Without a catalogue the empty map leaves only the range test.
        WashingData->CheckPriceKey(products ? products->productMap : kNoProducts);
    }
    for (const auto& ref : washingStations)
        if (WashingStation* bay = ref.Get()) bay->Init();
}

WashingStation* WashingStationsManager::GetWashingStation() const {
    return lurvan::ListExtensions::RandomItem(washingStations).Get();
}

WashingStation* WashingStationsManager::GetWashingStationForDelivery() const {
    // A truck sent to a bay the player has not opened would unload where no car ever washes.
    std::vector<engine::Ref<WashingStation>> inUse;
    for (const auto& ref : washingStations)
        if (WashingStation* bay = ref.Get(); bay && bay->IsActive()) inUse.push_back(ref);
    if (inUse.empty()) return GetWashingStation();
    return lurvan::ListExtensions::RandomItem(inUse).Get();
}

float WashingStationsManager::GetCleaningFluidAmount(int productId) const {
    if (productId < 0 || productId >= static_cast<int>(cleaningFluidTypes.size()) || !cleaningFluidTypes[productId]) return 0.f;
    return cleaningFluidTypes[productId]->GetAmount();
}

// Matches on the fluid's own Id(), while GetCleaningFluidAmount goes by position; both agree as
// long as the list stays in id order.
CleaningFluidType* WashingStationsManager::FindFluid(int productId) const {
    for (CleaningFluidType* fluid : cleaningFluidTypes)
        if (fluid && fluid->Id() == productId) return fluid;
    return nullptr;
}

void WashingStationsManager::IncreaseCleaningFluidAmount(int productId, float amount) {
    CleaningFluidType* fluid = FindFluid(productId);
    if (!fluid) return;
    fluid->AddAmount(amount);
    // Raised after the change, so a listener that reads the stock gets the new amount. An unknown
    // id raises nothing.
    CleaningFluidAmountChanged.Invoke(fluid);
}

void WashingStationsManager::DecreaseCleaningFluidAmount(int productId, float amount) {
    CleaningFluidType* fluid = FindFluid(productId);
    if (!fluid) return;
    fluid->DecreaseAmount(amount);
    CleaningFluidAmountChanged.Invoke(fluid);
}
