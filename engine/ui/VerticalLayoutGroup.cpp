/*
 * Registers the vertical layout group and reflects its two own settings on top of those inherited
 * from LinearLayoutGroup.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Inherit<LinearLayoutGroup>();
    t.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
    t.Field("fitHeight", &VerticalLayoutGroup::fitHeight);
}

}  // namespace engine
