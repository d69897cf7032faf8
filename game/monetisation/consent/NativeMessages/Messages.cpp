/*
 * Creates the message box implementation and the object carrying its events on first use, then
 * hands out the same ones. Both are static, so callers share them.
 */
#include "game/monetisation/consent/NativeMessages/Messages.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/consent/NativeMessages/NativeMessagesEvents.h"
#include "game/monetisation/consent/NativeMessages/NullMessages.h"

namespace NativeMessages {

std::unique_ptr<IMessages> Messages::implementation_;
engine::Ref<NativeMessagesEvents> Messages::events_;

IMessages& Messages::Instance() {
    // NullMessages is the implementation chosen here, so each request ends in a log line.
    if (!implementation_) implementation_ = std::make_unique<NullMessages>();
    // Makes sure the events object exists before a caller can open a dialog.
    Events();
    return *implementation_;
}

NativeMessagesEvents* Messages::Events() {
    // Without a current world nothing is created and the result is null, so callers must check it.
    // A later call tries again.
    if (!events_ && engine::World::Current()) {
        engine::GameObject* go = engine::GameObject::Create("NativeMessages");
        // Keeps the object across scene changes, so listeners on its event stay connected.
        go->SetDontDestroyOnLoad();
        events_ = engine::Ref<NativeMessagesEvents>(go->AddComponent<NativeMessagesEvents>());
    }
    return events_.Get();
}

}  // namespace NativeMessages
