#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Writes a string-table entry into the Text on its object (or its world text, for signs), again
// after every language change: the fixed captions of the interface's screens (optionally in capitals).
class LocalizedLabel : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizedLabel)
public:
    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);

    std::string key;
    bool upperCase = false;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    // Labels come by the hundred (every shop card carries a few): they share one subscription
    // to the language change instead of one each.
    static void Register(LocalizedLabel* label);
    static void Unregister(LocalizedLabel* label);
    std::size_t index_ = static_cast<std::size_t>(-1);
};
