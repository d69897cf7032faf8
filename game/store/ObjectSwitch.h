#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

// A trigger that switches an object on or off when anything enters it.
class ObjectSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(ObjectSwitch)
public:
    engine::Ref<engine::GameObject> ObjectToSwitch;
    bool TurnObject = false;

    static void Reflect(engine::TypeBuilder<ObjectSwitch>& t) {
        t.Field("ObjectToSwitch", &ObjectSwitch::ObjectToSwitch);
        t.Field("TurnObject", &ObjectSwitch::TurnObject);
    }
    void OnTriggerEnter(engine::Collider*) override {
        if (ObjectToSwitch) ObjectToSwitch->SetActive(TurnObject);
    }
};
