/*
 * Runs an event's authored calls, then its code listeners. Each Invoke resolves the calls anew:
 * the target gives an object, FindTarget picks its component and method through TypeRegistry, and
 * the method runs on the pointer componentToSelf makes.
 */
#include "engine/scene/SceneEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
// The component on `g` that the call means: the named type, or the first with the method.
Component* FindTarget(GameObject* g, const SceneEvent::Call& call, const MethodInfo** method, const TypeInfo** type) {
    for (auto& c : g->components()) {
        if (c->IsDestroying()) continue;
        if (!call.component.empty() && call.component != c->TypeName()) continue;
        const TypeInfo* info = TypeRegistry::Find(c->TypeName());
        if (!info) continue;
        // With no type named, a component without the method is passed over and a later one may
        // still match.
        if (const MethodInfo* m = info->FindMethod(call.method)) {
            *method = m;
            *type = info;
            return c.get();
        }
    }
    return nullptr;
}
}  // namespace

std::string SceneEvent::Validate(const Call& call) {
    GameObject* g = call.target.Get();
    if (!g) return "the call's target is missing";
    const MethodInfo* m = nullptr;
    const TypeInfo* t = nullptr;
    if (!FindTarget(g, call, &m, &t))
        return "object \"" + g->name() + "\" has no " + (call.component.empty() ? "component" : call.component) +
               " with a method \"" + call.method + "\"";
    return {};
}

void SceneEvent::Invoke(Object* argument) const {
    // Loops over a copy, so a called method may change the list without upsetting the iteration.
    auto calls = this->calls;
    for (auto& call : calls) {
        GameObject* g = call.target.Get();
        if (!g) continue;
        const MethodInfo* m = nullptr;
        const TypeInfo* t = nullptr;
        Component* c = FindTarget(g, call, &m, &t);
        if (!c) {
            // Validate repeats the failed search to word the reason.
            Log::Warning("Scene event: " + Validate(call));
            continue;
        }
        // Without a run-time object, even a method that can take one gets the authored argument.
        if (m->invokeWithObject && argument) m->invokeWithObject(t->componentToSelf(c), argument);
        else m->invoke(t->componentToSelf(c), call.argument);
    }
    listeners_.Invoke();
}

}  // namespace engine
