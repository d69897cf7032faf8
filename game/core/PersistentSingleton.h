#pragma once
#include "game/core/Singleton.h"

// A singleton whose object survives scene changes.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        // Marked even on a duplicate already scheduled for destruction; it still goes at the end
        // of the frame.
        this->gameObject()->SetDontDestroyOnLoad(true);
    }
};
