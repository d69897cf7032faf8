/*
 * Passes a click's index to the owning Dropdown, if that still lives.
 */
#include "engine/ui/DropdownItem.h"

#include "engine/ui/Dropdown.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(DropdownItem);

void DropdownItem::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = owner.Get()) d->OnItemChosen(index);
}

}  // namespace engine
