/*
 * Numbers the group's ViewToggle members by their place in the hierarchy and switches them by that
 * number. The list is rebuilt and sorted on each call, so an index holds only until the members or
 * their order change.
 */
#include "engine/ui/views/ViewToggleGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/views/ViewToggle.h"

namespace engine {
namespace {
// Sibling indices from the root down. Compared as vectors they give depth-first order: {0, 2}
// sorts before {0, 2, 1}, and that before {0, 3}.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(ViewToggleGroup);

std::vector<ViewToggle*> ViewToggleGroup::members() const {
    std::vector<ViewToggle*> out;
    for (Toggle* t : toggles())
        if (auto* v = dynamic_cast<ViewToggle*>(t)) out.push_back(v);
    std::stable_sort(out.begin(), out.end(), [](ViewToggle* a, ViewToggle* b) {
        return HierarchyPath(a->transform()) < HierarchyPath(b->transform());
    });
    return out;
}

void ViewToggleGroup::SetToggleOn(int index, bool animate, bool invokeCallbacks) {
    const auto m = members();
    if (index < 0 || index >= int(m.size())) return;
    // The chosen member goes on before the others go off, so the switch does not pass through a
    // state with none on.
    m[size_t(index)]->SetIsOn(true, animate, invokeCallbacks);
    for (int i = 0; i < int(m.size()); ++i)
        if (i != index) m[size_t(i)]->SetIsOn(false, animate, invokeCallbacks);
}

int ViewToggleGroup::onIndex() const {
    const auto m = members();
    for (int i = 0; i < int(m.size()); ++i)
        if (m[size_t(i)]->isOn()) return i;
    return -1;
}

}  // namespace engine
