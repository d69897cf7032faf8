#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace NativeMessages {

// Lives on the persistent "NativeMessages" object; a platform dialog reports its pressed button
// here (true for the "yes" button).
class NativeMessagesEvents : public engine::Behaviour {
    ENGINE_COMPONENT(NativeMessagesEvents)
public:
    engine::Event<bool> OnDialogPopUpButtonPressed;
};

}  // namespace NativeMessages
