#include "game/monetisation/MonetisationSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/services/lurvan/core/LurvanSettings.h"

namespace {

struct Values {
    std::string attributionKeyIos;
    std::string attributionKeyAndroid;
    std::string socialAppId;
    std::string analyticsGameKey;
    std::string analyticsCollectorUrl;
    std::string storePageUrl;
};

std::string TextOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

Values Load() {
    Values v;
    auto text = engine::Resources::LoadText(lurvan::LurvanSettings::SettingsPath);
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        engine::Log::Error("Monetisation settings unreadable: " + std::string(lurvan::LurvanSettings::SettingsPath));
        return v;
    }
    v.attributionKeyIos = TextOf(j, "attribution_key_ios");
    v.attributionKeyAndroid = TextOf(j, "attribution_key_android");
    v.socialAppId = TextOf(j, "social_app_id");
    v.analyticsGameKey = TextOf(j, "analytics_game_key");
    v.analyticsCollectorUrl = TextOf(j, "analytics_collector_url");
    v.storePageUrl = TextOf(j, "store_page_url");
    return v;
}

Values& Current() {
    static Values values = Load();
    return values;
}

}  // namespace

const std::string& MonetisationSettings::AttributionKeyIos() { return Current().attributionKeyIos; }
const std::string& MonetisationSettings::AttributionKeyAndroid() { return Current().attributionKeyAndroid; }
const std::string& MonetisationSettings::SocialAppId() { return Current().socialAppId; }
const std::string& MonetisationSettings::AnalyticsGameKey() { return Current().analyticsGameKey; }
const std::string& MonetisationSettings::AnalyticsCollectorUrl() { return Current().analyticsCollectorUrl; }
const std::string& MonetisationSettings::StorePageUrl() { return Current().storePageUrl; }
void MonetisationSettings::Reload() { Current() = Load(); }
