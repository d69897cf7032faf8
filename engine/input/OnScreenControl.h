#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// An interface control that drives a device control ("<Gamepad>/leftStick"), so actions bound
// to that path read it like real hardware. Disabling the control puts its control back to rest.
class OnScreenControl : public Behaviour {
public:
    static void Reflect(TypeBuilder<OnScreenControl>& t);

    std::string controlPath;

    void SendValueToControl(glm::vec2 value);
    void SendValueToControl(float value) { SendValueToControl(glm::vec2(value, 0.f)); }
    void SentDefaultValueToControl() { SendValueToControl(glm::vec2(0.f)); }

    void OnEnable() override {}
    void OnDisable() override;

protected:
    bool sentAnything_ = false;
};

}  // namespace engine
