#pragma once
#include <utility>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// When a working day starts and ends, in game seconds since midnight.
class GameDataSO : public engine::Asset {
    ENGINE_ASSET(GameDataSO)
public:
    float _dayStartTime = 28800.f;
    float _dayEndTime = 72000.f;

    static void Reflect(engine::TypeBuilder<GameDataSO>& t);

    // (day start, day end)
    std::pair<float, float> GetDayTimesData() const { return {_dayStartTime, _dayEndTime}; }
};
