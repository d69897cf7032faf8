#pragma once
#include "game/core/Singleton.h"

// A singleton whose object survives scene changes.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        // Also on a duplicate that was just scheduled for destruction, as the engine does not
        // care: it goes at the end of this frame either way.
        this->gameObject()->SetDontDestroyOnLoad(true);
    }
};
