#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

// Not built yet: the consent module. Stands in by reporting at its start with the stored answers
// (consent not given where nothing is stored), without showing a screen.
class GDPRMain : public engine::Behaviour {
    ENGINE_COMPONENT(GDPRMain)
public:
    static inline std::function<void()> _onFilledConsentsAction;

    static void SetOnFilledConsentsAction(std::function<void()> callback);
    static bool IsAnalyticsConsent();
    static bool IsAdvertisementConsent();
    static bool IsPlayerInAppropriateAge();
    // Reopening from the settings: reports the stored answers at once.
    static void EnableGdprPanel();

    void Start() override;

private:
    static void Report();
};
