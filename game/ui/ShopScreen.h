#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/views/ViewToggleGroup.h"
#include "game/ui/BaseUIScreen.h"

class GeneralProduct;
class IBuyable;
class ProductData;
class FurnitureData;
class ProductLicenseData;
class SectionData;
class StoreCart;
class ProductStoreView;
class LicenceStoreView;
class BuyableListView;
class FuelEntry;
class CleaningFluidEntry;

// The in-store computer: tabs with the product grid and its cart, the furniture grid, the
// licence grid and the section list; the station's lists join them when the station starts up.
// Main tab 0 is where the computer opens and holds the sub-tabs (the station's supplies become
// sub-tab 0 once they exist); main tab 2 shows the bank's page.
class ShopScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ShopScreen)
public:
    static void Reflect(engine::TypeBuilder<ShopScreen>& t);

    engine::Ref<::ProductStoreView> ProductStoreView;
    engine::Ref<::ProductStoreView> FurnitureStoreView;
    engine::Ref<BuyableListView> SuppliesStoreView;
    engine::Ref<BuyableListView> GasPumpUpgradesStoreView;
    engine::Ref<BuyableListView> CleaningFluidsOrdersView;
    engine::Ref<LicenceStoreView> LicenseStoreView;
    engine::Ref<LicenceStoreView> FuelSuppliesLicenseStoreView;
    engine::Ref<BuyableListView> SectionsView;
    bool hideOnlyMe = false;
    engine::Ref<engine::ViewToggleGroup> togs;
    engine::Ref<engine::ViewToggleGroup> managementTogs;
    engine::Ref<engine::RectTransform> ContentToScaleOnIpad;
    // The bank's page (main tab 2), an overlay of its own drawn above the shop.
    engine::Ref<engine::AnimatedView> BankPage;
    // The station's stock lines (one per fuel type, one per cleaning fluid) and the Supplies
    // sub-tab, hidden until the station has started up.
    std::vector<engine::Ref<FuelEntry>> FuelEntries;
    std::vector<engine::Ref<CleaningFluidEntry>> CleaningFluidEntries;
    engine::Ref<engine::GameObject> SuppliesTab;
    // The gym's sub-tab: its machines (gym machine cards, bought through the cart) and its
    // equipment licences; hidden until the gym has filled them.
    engine::Ref<::ProductStoreView> GymMachinesStoreView;
    engine::Ref<LicenceStoreView> GymLicenseStoreView;
    engine::Ref<engine::GameObject> GymTab;

    static constexpr float kIpadAspect = 1.7666667f;

    void Start() override;
    void Update() override;
    void Show() override;
    void Close();
    void ForceTab(int ind);
    void ForceManagementTab(int ind);
    void ShowBank();
    void ShowFuelSupplies();

    // Lists, filled once at start-up.
    void InitStoreProducts(const std::vector<ProductData*>& products);
    void InitFurnitureProducts(const std::vector<FurnitureData*>& products);
    void InitLicesnes(const std::vector<ProductLicenseData*>& licenses);
    void InitSections(const std::vector<SectionData*>& secs);
    // The station's lists (its start-up calls them with its catalogue items).
    void InitFuelSupplyLicences(const std::vector<GeneralProduct*>& licences);
    void InitFuelOrdersProducts(const std::vector<IBuyable*>& orders);
    void InitGasPumpsUpgradesProducts(const std::vector<IBuyable*>& upgrades);
    void InitCleaningFluidsOrdersProducts(const std::vector<IBuyable*>& orders);
    void RenderCleaningFluidsEntries();
    // The gym's lists, in the gym sub-tab.
    void InitGymMachineProducts(const std::vector<GeneralProduct*>& machines);
    void InitGymMachineLicences(const std::vector<GeneralProduct*>& licences);
    void RefreshGymMachines(const std::vector<GeneralProduct*>& machines);

    // Refreshes.
    void RefreshStoreProducts(const std::vector<GeneralProduct*>& products);
    void RefreshFuelOrders(const std::vector<IBuyable*>& orders);
    void RefreshGasPumpUpgrades(const std::vector<IBuyable*>& upgrades);
    void RenderFuelEntries();
    // The cart footer of the product grid.
    void UpdateCartValue(StoreCart* cart);

    // Pairs level entry i with type i of two lists authored apart (the station's fuel and fluid
    // level entries); a length mismatch is logged and the shorter list wins.
    template <class Entry, class Type, class F>
    static void PairEntries(const char* what, const std::vector<Entry>& entries, const std::vector<Type>& types, F&& init) {
        if (entries.size() != types.size())
            engine::Log::Error(fmt::format("{}: {} entries for {} types", what, entries.size(), types.size()));
        const std::size_t n = std::min(entries.size(), types.size());
        for (std::size_t i = 0; i < n; ++i) init(entries[i], types[i]);
    }

private:
    static std::vector<GeneralProduct*> AsProducts(const auto& list) {
        return std::vector<GeneralProduct*>(list.begin(), list.end());
    }
};
