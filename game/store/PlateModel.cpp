/*
 * Scales a sign face in or out over the same fixed time.
 */
#include "game/store/PlateModel.h"

#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(PlateModel);

void PlateModel::Show() { engine::tween::Scale(transform(), glm::vec3(1.f, 1.f, 1.f), kSeconds); }
void PlateModel::Hide() { engine::tween::Scale(transform(), glm::vec3(0.f, 1.f, 0.f), kSeconds); }
