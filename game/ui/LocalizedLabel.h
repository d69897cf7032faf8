#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Writes a string-table entry into the Text on its object, again after every language change:
// the fixed captions of the interface's screens.
class LocalizedLabel : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizedLabel)
public:
    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);
    std::string key;
    void Start() override;
    void Refresh();
};
