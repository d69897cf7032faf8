#pragma once
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// Settings of the game as a product (assets/Settings/game.json): its display name and the
// addresses of its privacy policy and terms of service.
class GameSettings : public engine::Asset {
    ENGINE_ASSET(GameSettings)
public:
    static void Reflect(engine::TypeBuilder<GameSettings>& t);
    std::string GameName;
    std::string PrivacyPolicyUrl;
    std::string TermsOfServiceUrl;
};
