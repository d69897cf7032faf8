/*
 * Indexes the orders of the licences in LicensedFuelSupplies and carries out the unlocking of one.
 * Awake fills FuelSuppliesMap, in which FuelOrdersManager::Init looks up a saved order id, so it
 * must have run before that. UnlockLicense records the ownership, updates the cisterns, gives
 * newly opened ones a first pump where needed, refreshes the orders and then reports the unlock.
 */
#include "game/station/FuelSupplyManager.h"

#include <algorithm>

#include "game/station/CisternsManager.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/GasPumpsManager.h"
#include "game/station/StationShop.h"

ENGINE_REGISTER_COMPONENT(FuelSupplyManager);

void FuelSupplyManager::Reflect(engine::TypeBuilder<FuelSupplyManager>& t) {
    t.Field("LicensedFuelSupplies", &FuelSupplyManager::LicensedFuelSupplies);
}

void FuelSupplyManager::Awake() {
    Singleton<FuelSupplyManager>::Awake();
    // An object that is not the singleton's instance builds no index.
    if (!IsInstance()) return;
    BuildSupplyIndex();
    // The starter licence is not stored here: the save is not loaded yet, and a list without
    // entries already counts licence 0 as owned.
}

void FuelSupplyManager::BuildSupplyIndex() {
    FuelSuppliesMap.clear();
    FuelTypes.clear();
    for (FuelSupplyLicenseData* license : LicensedFuelSupplies) {
        if (!license) continue;
        for (GeneralProduct* product : license->licensedProducts) {
            auto* order = dynamic_cast<FuelOrderData*>(product);
            // The first order with an id wins: a later one with the same productId is left out,
            // and its fuel is not added through it.
            if (!order || FuelSuppliesMap.count(order->productId)) continue;
            FuelSuppliesMap.emplace(order->productId, order);
            if (order->fuelType && std::find(FuelTypes.begin(), FuelTypes.end(), order->fuelType) == FuelTypes.end())
                FuelTypes.push_back(order->fuelType);
        }
    }
}

// An order listed by two licences appears twice in the result, though it stays linked to the first
// licence it was given.
std::vector<FuelOrderData*> FuelSupplyManager::LoadAllOrderProducts() {
    std::vector<FuelOrderData*> all;
    for (FuelSupplyLicenseData* license : LicensedFuelSupplies) {
        if (!license) continue;
        for (GeneralProduct* product : license->licensedProducts)
            if (auto* order = dynamic_cast<FuelOrderData*>(product)) {
                // The first licence that lists an order is the one its entry names and the one
                // whose ownership makes it orderable; a later licence must not take it over.
                if (!order->License()) order->SetLicense(license);
                all.push_back(order);
            }
    }
    return all;
}

// Searches the licences' own lists, so it does not depend on LoadAllOrderProducts having linked
// the order.
FuelSupplyLicenseData* FuelSupplyManager::FindFirstLicenseOf(const FuelOrderData* order) const {
    for (FuelSupplyLicenseData* license : LicensedFuelSupplies) {
        if (!license) continue;
        for (GeneralProduct* product : license->licensedProducts)
            if (product == order) return license;
    }
    return nullptr;
}

void FuelSupplyManager::UnlockLicense(FuelSupplyLicenseData* license) {
    if (!license) return;
    license->SetUnlocked();
    std::vector<FuelOrderData*> orders;
    for (GeneralProduct* product : license->licensedProducts)
        if (auto* order = dynamic_cast<FuelOrderData*>(product)) orders.push_back(order);

    CisternsManager* cisterns = CisternsManager::Instance;
    std::vector<FuelCistern*> opened;
    if (cisterns) {
        // Taken before UpdateCisterns, since opened cisterns are found by difference: with one
        // active before and that one plus another after, only the other lands in opened.
        const std::vector<FuelCistern*> before = cisterns->GetActiveCisterns();
        cisterns->UpdateCisterns(true);
        for (FuelCistern* c : cisterns->GetActiveCisterns())
            if (std::find(before.begin(), before.end(), c) == before.end()) opened.push_back(c);
    }
    if (!opened.empty()) {
        GasPumpsManager* pumps = GasPumpsManager::Instance;
        // Only a fuel whose level is -1 gets its first pump; one with another level is left as it
        // is.
        for (FuelCistern* c : opened)
            if (pumps && pumps->GetLevelForFuelType(c->FuelType) == -1) pumps->UnlockFirstGasPumpOfType(c->FuelType);
        NewCisternUnlocked.Invoke(opened.back()->FuelType);
    }
    StationShop::RefreshFuelOrders(orders);
    // Invoked last, so listeners run after the cistern, pump and order updates; it comes even when
    // no cistern opened.
    LicenseUnlocked.Invoke();
}
