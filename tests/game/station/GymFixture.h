/*
 * Starts the default scene and offers catalogue lookups and placing of gym machines to the tests
 * that derive from it. Each placed machine is registered with the store and included in the
 * navmesh before Place returns.
 */
#pragma once
#include <gtest/gtest.h>

#include "game/station/GymMachine.h"
#include "game/station/GymMachineData.h"
#include "game/station/GymMachineManager.h"
#include "tests/game/store/StoreWorld.h"

// The default scene, started, with gym machines put down in the store from their catalogue
// templates as the furniture placement puts them down.
class GymFixture : public ::testing::Test {
protected:
    static constexpr int kBench = 100, kTreadmill = 101, kMat = 102;

    void SetUp() override {
        ASSERT_TRUE(scene.loaded);
        ASSERT_TRUE(scene.Started());
    }
    GymMachineManager& gym() { return *GymMachineManager::Instance; }
    GymMachineData* Data(int id) { return gym().GetGymMachineData(id); }
    GymMachineTypeData* Kind(int id) { return Data(id)->gymMachineType; }
    GymMachine* Place(int id, glm::vec3 at) {
        GymMachineData* data = Data(id);
        // ASSERT needs a void function, so an unknown id is reported here and null is returned.
        EXPECT_NE(data, nullptr);
        if (!data) return nullptr;
        engine::GameObject* piece = engine::Instantiate(data->ProductPrefab(), at, glm::quat(1, 0, 0, 0));
        auto* machine = piece->GetComponent<GymMachine>();
        // The data is set before the placement calls, and the navmesh is updated last, when the
        // piece already stands.
        machine->furnitureData = data;
        machine->OnSpawnedForPlacement();
        machine->InitOnPlace();
        scene.store().AddNewFurnitureIfNeeded(machine);
        scene.store().UpdateNavmesh();
        return machine;
    }

    StoreWorld scene;
};
