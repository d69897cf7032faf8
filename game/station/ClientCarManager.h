#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/station/HelpTypes.h"

class ClientCar;
class ClientCarSpawner;
class FuelType;
class GasPump;
class WashingStation;

// Decides when the next drive-in client comes, whether it goes to a pump or to the wash, which
// pump, and whether it will need the player's help.
class ClientCarManager : public Singleton<ClientCarManager> {
    ENGINE_COMPONENT(ClientCarManager)
public:
    using HelpTypes = ::HelpTypes;
    // A client may need help at random from this store level on, with this chance.
    static constexpr int kHelpFromStoreLevel = 1;
    static constexpr float kHelpChance = 0.35f;
    static constexpr float kWashChance = 0.5f;
    // After this many self-service fuelings and none helped, the next clients insist on help.
    static constexpr int kFuelingsBeforeHelpLesson = 5;

    engine::Ref<::ClientCarSpawner> ClientCarSpawner;
    bool forceOnlyGasFueling = false;
    bool forceNeedFuelingHelp = false;
    bool forceOnlyWashing = false;
    bool forceNeedWashingHelp = false;
    bool forceGasPumpFuelType = false;
    FuelType* forcedGasPumpFuelType = nullptr;
    bool forceRequireHelp = false;
    float BaseSpawnTime = 20.f;
    float RandomSpawnTime = 20.f;
    float nextSpawnTimeout = 0.f;
    float lastClientSpawnTime = -1.f;
    bool allowSpawning = false;

    static void Reflect(engine::TypeBuilder<ClientCarManager>& t);

    void Awake() override;
    void SpawnClients();
    bool TryGenerateNewClient() { return GenerateNewClient(); }
    void ResetNextSpawnTimeout();
    void DestroyClientCar(ClientCar* car);

    bool GenerateNewClient();
    GasPump* GetTargetGasPump() const;
    bool GetClientNeedHelp(HelpTypes helpType) const;
    bool TrySpawnCarGoingToGasPump(GasPump* pump, engine::Color color, bool needHelp);
    bool TrySpawnCarGoingToWashingStation(WashingStation* bay, engine::Color color, bool needHelp);

private:
    engine::Color RandomColor() const;
    bool IsStoreOpen() const;
};
