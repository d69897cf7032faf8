#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/TypeRegistry.h"

// Keeps the text on its object in the player's language: an authored label names its key of the
// game's string table and follows every language change.
class LocalizedLabel : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizedLabel)
public:
    static void Reflect(engine::TypeBuilder<LocalizedLabel>& t);

    std::string key;
    bool upperCase = false;

    void Awake() override;

private:
    void Apply(const std::string& text);
    engine::LocalizedString ref_;
};
