#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

// A scene component that publishes itself as T's Instance when it is created. The handle reads
// empty once the object is destroyed, so a later scene can register a new one.
template <class T>
class StaticInstance : public engine::Behaviour {
public:
    static inline engine::Ref<T> Instance;

    void Awake() override { Instance = dynamic_cast<T*>(this); }

protected:
    // True for the object registered as Instance; a duplicate on its way out reads false and
    // must do no creation work of its own (no subscriptions, no callbacks installed).
    bool IsInstance() const { return Instance.Get() == dynamic_cast<const T*>(this); }
};
