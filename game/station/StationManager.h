#pragma once
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

// Brings the station into the state of the save once the save is loaded (cisterns, pumps, wash
// bays, pending deliveries, the station's shop pages), and sends drive-in clients once the game
// has started.
class StationManager : public Singleton<StationManager> {
    ENGINE_COMPONENT(StationManager)
public:
    void Awake() override;
    void Update() override;
    // The station start-up; runs once per run.
    void InitStation();
    bool IsStationInitialized() const { return initialized; }

private:
    bool initialized = false;
};
