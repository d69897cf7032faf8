#pragma once
#include "engine/scene/TypeRegistry.h"

namespace engine {

// How a navigation mesh is voxelised. The defaults suit people walking a store: an agent
// of 0.5 m radius and 2 m height stepping up at most 0.4 m.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.1666667f;  // metres; a third of the agent radius
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped

    static void Reflect(TypeBuilder<NavMeshBuildSettings>& t) {
        t.Field("agentRadius", &NavMeshBuildSettings::agentRadius);
        t.Field("agentHeight", &NavMeshBuildSettings::agentHeight);
        t.Field("agentClimb", &NavMeshBuildSettings::agentClimb);
        t.Field("agentSlope", &NavMeshBuildSettings::agentSlope);
        t.Field("cellSize", &NavMeshBuildSettings::cellSize);
        t.Field("cellHeight", &NavMeshBuildSettings::cellHeight);
        t.Field("minRegionArea", &NavMeshBuildSettings::minRegionArea);
    }
};

}  // namespace engine
