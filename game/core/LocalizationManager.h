#pragma once
#include <string>
#include <vector>

#include "game/core/Singleton.h"

// Every player-facing text is looked up here by key, in the string table of the game, in the
// language the player selected.
class LocalizationManager : public Singleton<LocalizationManager> {
    ENGINE_COMPONENT(LocalizationManager)
public:
    static constexpr const char* LocalizationTable = "SupermarketLocalization";

    void Awake() override;

    static std::string GetLocalizedString(const std::string& key);
    // The entry with its one placeholder {X} replaced by value.
    static std::string GetLocalizedString(const std::string& key, const std::string& value);
    static std::string GetLocalizedStringParams(const std::string& key, const std::vector<std::string>& arguments);
    // The localization system has finished its start-up.
    static bool IsInitialized();
};
