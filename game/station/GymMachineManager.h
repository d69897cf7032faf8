#pragma once
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

class GymMachineData;
class GymMachineLicenseData;
class GymMachineTypeData;

// The gym catalogue: the equipment licences and the machines each one licenses, an index of the
// machines by id (the furniture respawn looks saved machines up there), and the licence purchase.
class GymMachineManager : public Singleton<GymMachineManager> {
    ENGINE_COMPONENT(GymMachineManager)
public:
    std::vector<GymMachineLicenseData*> LicensedGymMachines;
    std::map<int, GymMachineData*> GymMachinesMap;
    engine::Event<GymMachineLicenseData*> OnNewLicenseBought;

    static void Reflect(engine::TypeBuilder<GymMachineManager>& t);
    void Awake() override;

    // Every licensed machine of every licence in order, duplicates kept; ties each machine to the
    // licence it was listed under.
    std::vector<GymMachineData*> LoadAllProducts();
    std::vector<GymMachineData*> GetAllGymMachines() { return LoadAllProducts(); }
    GymMachineData* GetGymMachineData(int id) const;
    void UnlockLicense(GymMachineLicenseData* license);
    // Fills the shop's gym lists (the machines and the licences).
    void InitShopLists();

private:
    void BuildMap();
};
