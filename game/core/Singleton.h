#pragma once
#include "engine/core/World.h"
#include "game/core/StaticInstance.h"

// The base of every manager: the first object of T registers, any second one is destroyed whole
// right after its creation.
template <class T>
class Singleton : public StaticInstance<T> {
public:
    void Awake() override {
        T* current = StaticInstance<T>::Instance.Get();
        if (current && current != dynamic_cast<T*>(this)) {
            engine::Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};
