#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/ProgressBar.h"

// The long-press progress ring; visible exactly while its object is active.
class HoldControl : public engine::Behaviour {
    ENGINE_COMPONENT(HoldControl)
public:
    static void Reflect(engine::TypeBuilder<HoldControl>& t);
    engine::Ref<ProgressBar> progress;

    void StartHold();
    void UpdateVal(float val);
    bool IsVisible() const;
    void EndHold();
};
