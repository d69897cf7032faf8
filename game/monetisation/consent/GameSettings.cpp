/*
 * Registers the settings as an asset type and binds its three strings to the names under which
 * authored data stores them; renaming a key here breaks existing data.
 */
#include "game/monetisation/consent/GameSettings.h"

ENGINE_REGISTER_ASSET(GameSettings);

void GameSettings::Reflect(engine::TypeBuilder<GameSettings>& t) {
    t.Field("GameName", &GameSettings::GameName);
    t.Field("PrivacyPolicyUrl", &GameSettings::PrivacyPolicyUrl);
    t.Field("TermsOfServiceUrl", &GameSettings::TermsOfServiceUrl);
}
