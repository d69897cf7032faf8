/*
 * Registers the asset and makes both day times available by name through reflection.
 */
#include "game/core/GameDataSO.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_ASSET(GameDataSO);

void GameDataSO::Reflect(engine::TypeBuilder<GameDataSO>& t) {
    t.Field("_dayStartTime", &GameDataSO::_dayStartTime);
    t.Field("_dayEndTime", &GameDataSO::_dayEndTime);
}
