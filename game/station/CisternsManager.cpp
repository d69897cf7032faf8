/*
 * Matches the cisterns found in the scene with the bought licences and the saved levels. Awake
 * collects them, and UpdateCisterns then decides for each one whether it is open and how full it
 * is. The lookups give other code, such as the fuel order entry, the tank for a fuel. Saving goes
 * the other way and covers open cisterns, so the stored level of a closed one stays as it was.
 */
#include "game/station/CisternsManager.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/save/DataSaver.h"
#include "game/station/FuelCistern.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelSupplyLicenseData.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/FuelType.h"
#include "game/store/Environment.h"
#include "game/store/Supermarket.h"

ENGINE_REGISTER_COMPONENT(CisternsManager);

void CisternsManager::Reflect(engine::TypeBuilder<CisternsManager>& t) {
    t.Field("cisternsContainer", &CisternsManager::cisternsContainer);
}

void CisternsManager::Awake() {
    Singleton<CisternsManager>::Awake();
    // An object that did not become the singleton instance leaves its list alone.
    if (!IsInstance()) return;
    fuelCisterns.clear();
    if (engine::Transform* container = cisternsContainer.Get())
        for (FuelCistern* c : container->gameObject()->GetComponentsInChildren<FuelCistern>(false)) fuelCisterns.emplace_back(c);
}

void CisternsManager::Init() { UpdateCisterns(false); }

// Levels are read from the saver again, so a fill amount that has not been stored yet is
// overwritten; store the cisterns first when calling this in mid-game.
void CisternsManager::UpdateCisterns(bool updateNavMesh) {
    std::vector<FuelSupplyLicenseData*> unlocked;
    if (FuelSupplyManager* supply = FuelSupplyManager::Instance)
        for (FuelSupplyLicenseData* l : supply->LicensedFuelSupplies)
            if (l && l->IsUnlocked()) unlocked.push_back(l);
    std::map<int, float> levels;
    std::vector<int> unreadable;
    if (DataSaver* saver = DataSaver::Instance) levels = saver->GetCisternsStates(&unreadable);

    for (const auto& ref : fuelCisterns) {
        FuelCistern* cistern = ref.Get();
        if (!cistern) continue;
        // Open as soon as one bought licence lists an order for the same fuel type; a cistern
        // without a fuel type stays closed.
        bool active = false;
        for (FuelSupplyLicenseData* l : unlocked)
            for (GeneralProduct* p : l->licensedProducts)
                if (auto* order = dynamic_cast<FuelOrderData*>(p); order && cistern->FuelType && order->fuelType == cistern->FuelType)
                    active = true;
        // A saved level wins, an unreadable one gives 0, and an id found in neither place keeps
        // the default of 500.
        float level = kDefaultLevel;
        const int id = cistern->FuelType ? cistern->FuelType->Id() : -1;
        if (auto it = levels.find(id); it != levels.end()) {
            level = it->second;
        } else if (std::find(unreadable.begin(), unreadable.end(), id) != unreadable.end()) {
            // A damaged entry must not hand the player a free full tank.
            engine::Log::Warning(fmt::format("Cistern level of fuel {} does not read; the cistern starts empty", id));
            level = 0.f;
        }
        cistern->SetFillAmount(level, false);
        cistern->gameObject()->SetActive(active);
    }
    // Runs after the loop so that the navmesh update comes after the cisterns have their final
    // active states.
    if (updateNavMesh)
        if (Environment* env = Environment::Instance; env && env->Supermarket) env->Supermarket->UpdateNavmesh();
}

FuelCistern* CisternsManager::FindCisternWithFuelType(const FuelType* fuelType) const {
    if (!fuelType) return nullptr;
    for (const auto& ref : fuelCisterns)
        if (FuelCistern* c = ref.Get(); c && c->FuelType == fuelType) return c;
    return nullptr;
}

FuelCistern* CisternsManager::FindCisternWithFuelType(const FuelOrderData* order) const {
    return order ? FindCisternWithFuelType(order->fuelType) : nullptr;
}

// False both for a closed cistern and for a fuel that has no cistern.
bool CisternsManager::IsCisternActive(const FuelType* fuelType) const {
    FuelCistern* c = FindCisternWithFuelType(fuelType);
    return c && c->gameObject()->activeSelf();
}

std::vector<FuelCistern*> CisternsManager::GetActiveCisterns() const {
    std::vector<FuelCistern*> active;
    for (const auto& ref : fuelCisterns)
        if (FuelCistern* c = ref.Get(); c && c->gameObject()->activeSelf()) active.push_back(c);
    return active;
}

// The fraction is cut off before saving, so 123.7 is stored as 123.
void CisternsManager::SaveCisterns() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    for (FuelCistern* c : GetActiveCisterns())
        if (c->FuelType) saver->SaveCistern(c->FuelType->Id(), static_cast<float>(static_cast<int>(c->FillAmount())), true);
}

void CisternsManager::StoreCisternsInModel() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    for (FuelCistern* c : GetActiveCisterns())
        if (c->FuelType) saver->SaveCistern(c->FuelType->Id(), static_cast<float>(static_cast<int>(c->FillAmount())), false);
}
