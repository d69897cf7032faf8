/*
 * Registers the left-to-right group and its authored fields; LinearLayoutGroup does the placing.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Inherit<LinearLayoutGroup>();
    t.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
}

}  // namespace engine
