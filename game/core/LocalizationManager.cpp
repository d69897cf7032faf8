#include "game/core/LocalizationManager.h"

#include "engine/localization/Localization.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(LocalizationManager);

void LocalizationManager::Awake() {
    Singleton::Awake();
    if (!IsInstance()) return;
    // The game waits for the string tables before it rebuilds the store; start loading them now
    // unless the program already has.
    if (!engine::Localization::Initialization().IsDone()) engine::Localization::Initialize();
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) {
    return engine::Localization::GetString(LocalizationTable, key);
}

std::string LocalizationManager::GetLocalizedString(const std::string& key, const std::string& value) {
    return engine::Localization::GetString(LocalizationTable, key, {{"X", value}});
}

std::string LocalizationManager::GetLocalizedStringParams(const std::string& key, const std::vector<std::string>& arguments) {
    return engine::Localization::GetStringParams(LocalizationTable, key, arguments);
}

bool LocalizationManager::IsInitialized() { return engine::Localization::Initialization().IsDone(); }
