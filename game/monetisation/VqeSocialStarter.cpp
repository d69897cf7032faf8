/*
 * Starts the social service when ConnectSocial brings the player's consent choice, and reports an
 * app opening then and on a return to the foreground if the choice was yes. The choice is kept in
 * consent_, which Activate checks on both paths.
 */
#include "game/monetisation/VqeSocialStarter.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/sdk/ServicesSystem.h"
#include "game/monetisation/MonetisationSettings.h"

ENGINE_REGISTER_COMPONENT(VqeSocialStarter);

namespace {
engine::SocialSdk& Social() { return engine::ServicesSystem::Current().Social(); }
}  // namespace

void VqeSocialStarter::Reflect(engine::TypeBuilder<VqeSocialStarter>& t) { t.Field("connectDone", &VqeSocialStarter::connectDone); }

void VqeSocialStarter::Awake() {
    engine::Ref<VqeSocialStarter> self(this);
    engine::Application::OnApplicationPause.Subscribe(this, [self](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

void VqeSocialStarter::Activate() {
    // Telling the network the app was opened is usage data: only with the player's analytics "yes".
    if (consent_) Social().ActivateApp();
}

void VqeSocialStarter::ConnectSocial(bool consent) {
    engine::Log::Info("Social start-up requested");
    connectDone = true;
    consent_ = consent;
    // Set ahead of the running check, so a changed choice also reaches a service that is already
    // up.
    Social().SetLimitEventUsage(!consent);
    if (Social().IsInitialized()) {
        Activate();
        return;
    }
    engine::Log::Info("Social service starting");
    engine::Ref<VqeSocialStarter> self(this);
    Social().Initialize(MonetisationSettings::SocialAppId(), [self, consent] {
        // The answer may arrive after this object is destroyed; then nothing more is set or
        // reported.
        if (!self) return;
        Social().SetAutoLogAppEventsEnabled(consent);
        Social().SetAdvertiserTrackingEnabled(consent);
        engine::Log::Info("Social service started");
        self->Activate();
    });
}

void VqeSocialStarter::OnApplicationPause(bool paused) {
    // Going to the background needs no report, and before ConnectSocial there is no choice to act
    // on.
    if (paused || !connectDone) return;
    if (Social().IsInitialized()) {
        Activate();
        return;
    }
    engine::Ref<VqeSocialStarter> self(this);
    // A start that has not succeeded yet is tried again on return.
    Social().Initialize(MonetisationSettings::SocialAppId(), [self] {
        if (self) self->Activate();
    });
}
