#include "game/ui/WashingProgressUI.h"

ENGINE_REGISTER_COMPONENT(WashingProgressUI);
