#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/monetisation/consent/NativeMessages/IMessages.h"

namespace NativeMessages {

class NativeMessagesEvents;

// Entry point of the native message boxes. The first use creates the platform's implementation
// and the persistent scene object "NativeMessages" that carries the dialog events.
class Messages {
public:
    static IMessages& Instance();
    // The events component of the current world, created with its object when missing.
    static NativeMessagesEvents* Events();

private:
    static std::unique_ptr<IMessages> implementation_;
    static engine::Ref<NativeMessagesEvents> events_;
};

}  // namespace NativeMessages
