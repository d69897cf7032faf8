#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Starts the social network's app service and tells it the app was opened, at start and at every
// return to the game.
class VqeSocialStarter : public engine::Behaviour {
    ENGINE_COMPONENT(VqeSocialStarter)
public:
    static void Reflect(engine::TypeBuilder<VqeSocialStarter>& t);

    bool connectDone = false;

    void Awake() override;
    void ConnectSocial(bool consent);
    void OnApplicationPause(bool paused);
    // The analytics consent changed after the start.
    void SetConsent(bool consent) { consent_ = consent; }

private:
    void Activate();
    // The consent given to the last ConnectSocial: activation is reported only with it.
    bool consent_ = false;
};
