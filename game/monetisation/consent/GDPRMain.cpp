#include "game/monetisation/consent/GDPRMain.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"

ENGINE_REGISTER_COMPONENT(GDPRMain);

void GDPRMain::SetOnFilledConsentsAction(std::function<void()> callback) { _onFilledConsentsAction = std::move(callback); }
bool GDPRMain::IsAnalyticsConsent() { return engine::PlayerPrefs::GetInt("ANALYTICS_CONSENT", 0) == 1; }
bool GDPRMain::IsAdvertisementConsent() { return engine::PlayerPrefs::GetInt("ADVERTISEMENT_CONSENT", 0) == 1; }
bool GDPRMain::IsPlayerInAppropriateAge() { return engine::PlayerPrefs::GetInt("APPROPRIATE_AGE", 0) == 1; }
void GDPRMain::EnableGdprPanel() { Report(); }
void GDPRMain::Start() { Report(); }

void GDPRMain::Report() {
    auto callback = std::move(_onFilledConsentsAction);
    _onFilledConsentsAction = nullptr;
    if (callback) callback();
}
