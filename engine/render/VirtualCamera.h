#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/render/LensSettings.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A camera placement of the camera rig. The live one (highest priority among the enabled,
// the latest enabled on a tie) gives the main camera its pose and lens.
class VirtualCamera : public Behaviour {
    ENGINE_COMPONENT(VirtualCamera)
public:
    LensSettings& lens() { return lens_; }
    const LensSettings& lens() const { return lens_; }
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    static VirtualCamera* Live();

    void OnEnable() override;
    void OnDisable() override;
    // The live one hands the main camera its pose and lens, so rays cast through the screen
    // (taps) go where the drawn view shows.
    void LateUpdate() override;
    static void Reflect(TypeBuilder<VirtualCamera>& t);

private:
    // Place in the list of enabled virtual cameras, so switching one off does not search it.
    SlotList<VirtualCamera>::Place enabledPlace_;
    LensSettings lens_;
    int priority_ = 10;
};

}  // namespace engine
