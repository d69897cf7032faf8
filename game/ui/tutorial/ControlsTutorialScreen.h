#pragma once
#include "engine/core/Behaviour.h"

// Not built yet: the first-run controls lesson. Stands in as a lesson that is shown and never
// closes, so the tutorial it would start stays off.
class ControlsTutorialScreen : public engine::Behaviour {
    ENGINE_COMPONENT(ControlsTutorialScreen)
public:
    bool shown = false;
    void Show();
};
