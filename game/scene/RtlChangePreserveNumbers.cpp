/*
 * Exposes SetPreserveNumbersInChildren by name for bindings, with an empty body, so a call has no
 * effect whatever its argument.
 */
#include "game/scene/RtlChangePreserveNumbers.h"

ENGINE_REGISTER_COMPONENT(RtlChangePreserveNumbers);

void RtlChangePreserveNumbers::Reflect(engine::TypeBuilder<RtlChangePreserveNumbers>& t) {
    t.Method("SetPreserveNumbersInChildren", &RtlChangePreserveNumbers::SetPreserveNumbersInChildren);
}

void RtlChangePreserveNumbers::SetPreserveNumbersInChildren(bool) {}
