#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"

// The developers' frames-per-second overlay, tinted green, red or yellow by the measured rate.
class FPSDisplay : public engine::Behaviour {
    ENGINE_COMPONENT(FPSDisplay)
public:
    static void Reflect(engine::TypeBuilder<FPSDisplay>& t);

    engine::Rect startRect{10.f, 10.f, 220.f, 90.f};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;
    float accum = 0.f;
    int frames = 0;
    engine::Color color = engine::Color::White();
    std::string sFPS;
    float fps = 0.f;
    bool _isInitialized = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    float GetFps() const { return fps; }

    // One measuring step: the rate since the last one, its text and its tint.
    void Measure();
    void OnGUI() override;

private:
    engine::Routine FPS();
};
