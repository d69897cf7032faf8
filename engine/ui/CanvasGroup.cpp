#include "engine/ui/CanvasGroup.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    // Asked by every control every frame: an interface element's groups come from its
    // rectangle's cached parts; only other objects (and the rare element with several groups)
    // are searched.
    for (const GameObject* g = object; g;) {
        const RectTransform* rect = RectTransform::Of(g);
        const RectTransform::Parts* parts = rect ? &rect->parts() : nullptr;
        if (parts && parts->groupCount == 1) {
            const CanvasGroup* group = parts->group;
            if (group && !group->IsDestroying() && group->IsEnabled()) {
                if (!group->interactable) return false;
                if (group->ignoreParentGroups) return true;
            }
        } else if (!parts || parts->groupCount > 1) {
            // No list is made.
            for (const auto& c : g->components()) {
                auto* group = dynamic_cast<const CanvasGroup*>(c.get());
                if (!group || group->IsDestroying() || !group->IsEnabled()) continue;
                if (!group->interactable) return false;
                if (group->ignoreParentGroups) return true;
            }
        }
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return true;
}

}  // namespace engine
