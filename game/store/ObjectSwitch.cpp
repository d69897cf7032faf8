/*
 * Only registers the component; its behaviour sits in the class itself.
 */
#include "game/store/ObjectSwitch.h"

ENGINE_REGISTER_COMPONENT(ObjectSwitch);
