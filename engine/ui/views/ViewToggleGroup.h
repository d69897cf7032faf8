#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class ViewToggle;

// A toggle group of the view framework whose members are numbered in hierarchy order, so code
// can switch "tab 2" on, with or without the animation and the callbacks.
class ViewToggleGroup : public ToggleGroup {
    ENGINE_COMPONENT(ViewToggleGroup)
public:
    static void Reflect(TypeBuilder<ViewToggleGroup>& t) { t.Inherit<ToggleGroup>(); }

    // The members in hierarchy order.
    std::vector<ViewToggle*> members() const;
    // Switches member `index` on and the others off. An index out of range changes nothing.
    void SetToggleOn(int index, bool animate = true, bool invokeCallbacks = true);
    // The index of the member on, or -1.
    int onIndex() const;
};

}  // namespace engine
