#include "game/ui/tutorial/ControlsTutorialScreen.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ControlsTutorialScreen);

void ControlsTutorialScreen::Show() { shown = true; }
