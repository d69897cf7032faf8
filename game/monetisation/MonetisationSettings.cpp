/*
 * Reads the service keys and addresses from one JSON file into a single cached Values object. The
 * first accessor call triggers the load, later ones return references into the same object, and
 * Reload overwrites it in place. A missing file, a root that is not an object or an absent key
 * ends as empty strings, so callers must be ready for those.
 */
#include "game/monetisation/MonetisationSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonDocument.h"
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

// A key holding a number or null counts as absent: 123 gives an empty string, "123" gives the text
// 123.
std::string TextOf(const engine::JsonValue& j, const char* key) {
    const engine::JsonValue* v = j.Find(key);
    return v && v->IsString() ? std::string(v->String()) : std::string();
}

Values Load() {
    Values v;
    // The build's pack keeps the file's document cooked; else its text is read and parsed.
    std::unique_ptr<engine::JsonDocument> doc;
    if (auto file = engine::Resources::Find(lurvan::LurvanSettings::SettingsPath)) {
        std::string parseError;
        doc = engine::AssetDatabase::ReadDocument(file->string(), parseError);
    }
    if (!doc || !doc->Root().IsObject()) {
        engine::Log::Error("Monetisation settings unreadable: " + std::string(lurvan::LurvanSettings::SettingsPath));
        return v;
    }
    const engine::JsonValue& j = doc->Root();
    // The texts are copied out, since doc is destroyed when Load returns.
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
// References handed out earlier stay bound to the same strings and show the new texts; a pointer
// taken from c_str() may not survive the assignment.
void MonetisationSettings::Reload() { Current() = Load(); }
