#include "engine/input/OnScreenControl.h"

#include "engine/input/InputSystem.h"

namespace engine {

void OnScreenControl::Reflect(TypeBuilder<OnScreenControl>& t) { t.Field("controlPath", &OnScreenControl::controlPath); }

void OnScreenControl::SendValueToControl(glm::vec2 value) {
    if (InputSystem* input = InputSystem::Current()) {
        input->WriteControl(controlPath, value);
        sentAnything_ = true;
    }
}

void OnScreenControl::OnDisable() {
    // A stick that disappears mid-drag must not leave the player walking.
    if (sentAnything_) SentDefaultValueToControl();
}

}  // namespace engine
