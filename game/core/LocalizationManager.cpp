#include "game/core/LocalizationManager.h"

#include "engine/scene/TypeRegistry.h"
#if __has_include("engine/localization/Localization.h")
#include "engine/localization/Localization.h"
#define HAVE_LOCALIZATION 1
#endif

ENGINE_REGISTER_COMPONENT(LocalizationManager);

#ifdef HAVE_LOCALIZATION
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
#else
std::string LocalizationManager::GetLocalizedString(const std::string& key) { return key; }
std::string LocalizationManager::GetLocalizedString(const std::string& key, const std::string&) { return key; }
std::string LocalizationManager::GetLocalizedStringParams(const std::string& key, const std::vector<std::string>&) { return key; }
bool LocalizationManager::IsInitialized() { return true; }
#endif
