#pragma once
#include <vector>

class ShopScreen;
class FuelOrderData;
class GasPumpUpgrade;
class FuelSupplyLicenseData;
class CleaningFluidOrderData;

// The station's pages of the in-store computer, reached through the interface hub. Every call
// does nothing while the hub or its shop screen is missing (tests that load the station alone).
class StationShop {
public:
    static ShopScreen* Screen();
    static void ShowFuelSupplies();
    static void RefreshFuelOrders(const std::vector<FuelOrderData*>& orders);
    static void RefreshGasPumpUpgrades(const std::vector<GasPumpUpgrade*>& upgrades);
    static void InitLists(const std::vector<FuelSupplyLicenseData*>& licences, const std::vector<FuelOrderData*>& orders,
                          const std::vector<GasPumpUpgrade*>& upgrades, const std::vector<CleaningFluidOrderData*>& fluidOrders);
};
