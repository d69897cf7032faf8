#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

// Asks for a store review through the store's in-app review, at most three times, on new days.
class RateMyApp : public Singleton<RateMyApp> {
    ENGINE_COMPONENT(RateMyApp)
public:
    static void Reflect(engine::TypeBuilder<RateMyApp>& t);

    std::string appUrl;

    void Awake() override;
    void ShowRateApp();
    void ShowRating();

private:
    engine::Routine ReviewRoutine();
};
