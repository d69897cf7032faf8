#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}
class FuelCistern;
class FuelOrderData;
class FuelType;

// The station's underground tanks: which are open (a bought licence lists their fuel), their
// levels from the save, and saving them back.
class CisternsManager : public Singleton<CisternsManager> {
    ENGINE_COMPONENT(CisternsManager)
public:
    // The level of a cistern the save knows nothing about: a new station starts full.
    static constexpr float kDefaultLevel = 500.f;

    engine::Ref<engine::Transform> cisternsContainer;
    std::vector<engine::Ref<FuelCistern>> fuelCisterns;

    static void Reflect(engine::TypeBuilder<CisternsManager>& t);

    void Awake() override;
    void Init();
    void UpdateCisterns(bool updateNavMesh);
    FuelCistern* FindCisternWithFuelType(const FuelType* fuelType) const;
    FuelCistern* FindCisternWithFuelType(const FuelOrderData* order) const;
    bool IsCisternActive(const FuelType* fuelType) const;
    std::vector<FuelCistern*> GetActiveCisterns() const;
    void SaveCisterns();
    // Stores the active cisterns' levels in the save model without writing the file; the caller
    // writes it together with what belongs to the same change.
    void StoreCisternsInModel();
};
