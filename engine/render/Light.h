#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light: colour (optionally from a colour temperature) and intensity. A directional light
// shines along its object's forward axis.
class Light : public Behaviour {
    ENGINE_COMPONENT(Light)
public:
    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = std::max(i, 0.f); }
    float colorTemperature() const { return colorTemperature_; }
    void SetColorTemperature(float kelvin) { colorTemperature_ = kelvin; }
    bool useColorTemperature() const { return useColorTemperature_; }
    void SetUseColorTemperature(bool use) { useColorTemperature_ = use; }
    float range() const { return range_; }
    void SetRange(float r) { range_ = r; }

    // The colour it casts: its colour tinted by its temperature when that is in use.
    Color FinalColor() const;
    // The tint of a black body at `kelvin` (1000 K to 40000 K), white near 6600 K.
    static Color ColorFromTemperature(float kelvin);

    static void Reflect(TypeBuilder<Light>& t);

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::White();
    float intensity_ = 1.f;
    float colorTemperature_ = 6570.f;
    bool useColorTemperature_ = false;
    float range_ = 10.f;
};

}  // namespace engine
