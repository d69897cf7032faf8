/*
 * Turns the list of equipment licences into an id index for lookups and flat lists for the shop.
 * The index is built in Awake, while the shop lists wait for the station initialization event and
 * are gathered afresh from the licences then. A purchase goes through UnlockLicense, which records
 * it before the shop and the listeners hear of it.
 */
#include "game/station/GymMachineManager.h"

#include "game/core/GameManager.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineLicenseData.h"
#include "game/station/StationShop.h"
#include "game/ui/ShopScreen.h"

ENGINE_REGISTER_COMPONENT(GymMachineManager);

void GymMachineManager::Reflect(engine::TypeBuilder<GymMachineManager>& t) {
    t.Field("LicensedGymMachines", &GymMachineManager::LicensedGymMachines);
}

void GymMachineManager::Awake() {
    Singleton<GymMachineManager>::Awake();
    // Only the instance the singleton holds goes on to index and subscribe, so a second copy does
    // not fill the shop again.
    if (!IsInstance()) return;
    BuildMap();
    GameManager::OnStationInitialization.Subscribe(this, [this] { InitShopLists(); });
}

void GymMachineManager::BuildMap() {
    GymMachinesMap.clear();
    for (GymMachineLicenseData* license : LicensedGymMachines) {
        if (!license) continue;
        for (GeneralProduct* product : license->licensedProducts) {
            auto* machine = dynamic_cast<GymMachineData*>(product);
            if (!machine) continue;
            // emplace keeps the first entry of an id: if two listed machines share id 7, lookups
            // return the earlier one.
            GymMachinesMap.emplace(machine->productId, machine);
            if (!machine->License) machine->License = license;
        }
    }
}

std::vector<GymMachineData*> GymMachineManager::LoadAllProducts() {
    std::vector<GymMachineData*> out;
    for (GymMachineLicenseData* license : LicensedGymMachines) {
        if (!license) continue;
        for (GeneralProduct* product : license->licensedProducts) {
            auto* machine = dynamic_cast<GymMachineData*>(product);
            if (!machine) continue;
            // Overwrites the link, unlike BuildMap, so a machine listed under two licences ends up
            // tied to the later one.
            machine->License = license;
            out.push_back(machine);
        }
    }
    return out;
}

GymMachineData* GymMachineManager::GetGymMachineData(int id) const {
    auto it = GymMachinesMap.find(id);
    return it == GymMachinesMap.end() ? nullptr : it->second;
}

void GymMachineManager::UnlockLicense(GymMachineLicenseData* license) {
    if (!license) return;
    // Stored first, so that a refresh or listener asking IsUnlocked reads the state after the
    // purchase.
    license->SetUnlocked();
    std::vector<GeneralProduct*> machines;
    for (GeneralProduct* product : license->licensedProducts)
        if (dynamic_cast<GymMachineData*>(product)) machines.push_back(product);
    if (ShopScreen* shop = StationShop::Screen()) shop->RefreshGymMachines(machines);
    OnNewLicenseBought.Invoke(license);
}

void GymMachineManager::InitShopLists() {
    ShopScreen* shop = StationShop::Screen();
    if (!shop) return;
    std::vector<GymMachineData*> machines = LoadAllProducts();
    shop->InitGymMachineProducts(std::vector<GeneralProduct*>(machines.begin(), machines.end()));
    shop->InitGymMachineLicences(std::vector<GeneralProduct*>(LicensedGymMachines.begin(), LicensedGymMachines.end()));
}
