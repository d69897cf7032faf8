#include "game/monetisation/RateMyApp.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(RateMyApp);

void RateMyApp::ShowRateApp() {}
