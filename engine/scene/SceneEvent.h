#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// An authored call list (target object, component type, method name, optional argument) plus
// listeners added from code. Authored calls run first, in order.
class SceneEvent {
public:
    struct Call {
        Ref<GameObject> target;
        std::string component;
        std::string method;
        nlohmann::json argument;
    };

    void Invoke() const { Invoke(nullptr); }
    // Raises the event with a run-time argument: calls whose method takes a scene object or
    // component get it (a waiting character hands itself to the director); the others keep
    // their authored argument.
    void Invoke(Object* argument) const;
    void operator()() const { Invoke(nullptr); }
    EventToken AddListener(std::function<void()> listener) { return listeners_.Subscribe(std::move(listener)); }
    EventToken AddListener(const Object* owner, std::function<void()> listener) {
        return listeners_.Subscribe(owner, std::move(listener));
    }
    void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int ListenerCount() const { return listeners_.Count(); }

    std::vector<Call> calls;

    // Checks that a call names a component type and method that exist on its target.
    static std::string Validate(const Call& call);

private:
    Event<> listeners_;
};

}  // namespace engine
