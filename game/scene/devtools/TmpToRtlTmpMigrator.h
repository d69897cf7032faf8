#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace Ulmesk::Utilities {

// A developer's tool: turns the object's text into a right-to-left text with the same look, then
// removes itself.
class TmpToRtlTmpMigrator : public engine::Behaviour {
    ENGINE_COMPONENT(TmpToRtlTmpMigrator)
public:
    static void Reflect(engine::TypeBuilder<TmpToRtlTmpMigrator>&) {}

    bool TryMigrate();
    template <class E>
    static E* SetupForLocalization(void*, E* event) {
        return event;
    }
    static void ClearEventListeners() {}
};

}  // namespace Ulmesk::Utilities
