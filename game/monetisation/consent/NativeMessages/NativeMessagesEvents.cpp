/*
 * Registers the dialog events component with the engine's type registry under its class name.
 */
#include "game/monetisation/consent/NativeMessages/NativeMessagesEvents.h"

#include "engine/scene/TypeRegistry.h"

namespace NativeMessages {
ENGINE_REGISTER_COMPONENT(NativeMessagesEvents);
}  // namespace NativeMessages
