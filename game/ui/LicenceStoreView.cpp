/*
 * Registers the licence card grid, whose behaviour comes from StoreView.
 */
#include "game/ui/LicenceStoreView.h"

ENGINE_REGISTER_COMPONENT(LicenceStoreView);
