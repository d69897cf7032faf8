#include "game/store/Supermarket.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(Supermarket);

void Supermarket::UpdateSize(bool, bool) {}
void Supermarket::Close() {}
