#pragma once
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Dropdown;

// One option of an open drop-down list (or, with index -1, the screen behind it).
class DropdownItem : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(DropdownItem)
public:
    Ref<Dropdown> owner;
    int index = -1;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
