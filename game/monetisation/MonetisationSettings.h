#pragma once
#include <string>

// The keys and addresses of the analytics, attribution and social services and the store page,
// read from the services' settings file. None of them is in the code.
class MonetisationSettings {
public:
    static const std::string& AttributionKeyIos();
    static const std::string& AttributionKeyAndroid();
    static const std::string& SocialAppId();
    static const std::string& AnalyticsGameKey();
    // Where analytics events are also posted; empty keeps them in the data folder only.
    static const std::string& AnalyticsCollectorUrl();
    static const std::string& StorePageUrl();
    // Reads the file again (tests point the assets elsewhere).
    static void Reload();
};
