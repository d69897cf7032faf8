/*
 * Works out the colour a light casts: its own colour, or that colour multiplied channel by channel
 * by a temperature tint. Intensity is not part of the result and is passed on separately.
 */
#include "engine/render/Light.h"

#include <cmath>

#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(LightType, {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
ENGINE_REGISTER_COMPONENT(Light);

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type_);
    t.Field("color", &Light::color_);
    t.Field("intensity", &Light::intensity_);
    t.Field("colorTemperature", &Light::colorTemperature_);
    t.Field("useColorTemperature", &Light::useColorTemperature_);
    t.Field("range", &Light::range_);
}

Color Light::ColorFromTemperature(float kelvin) {
    // The usual fit of the black-body curve in hundreds of kelvin.
    float t = std::clamp(kelvin, 1000.f, 40000.f) / 100.f;
    float r, g, b;
    // t is in hundreds of kelvin. Up to 66 red is full; above that blue is full while red and
    // green fall.
    if (t <= 66.f) {
        r = 255.f;
        g = 99.4708025861f * std::log(t) - 161.1195681661f;
        // The cut at 19 also keeps the logarithm's argument above zero.
        b = t <= 19.f ? 0.f : 138.5177312231f * std::log(t - 10.f) - 305.0447927307f;
    } else {
        r = 329.698727446f * std::pow(t - 60.f, -0.1332047592f);
        g = 288.1221695283f * std::pow(t - 60.f, -0.0755148492f);
        b = 255.f;
    }
    // The fit can overshoot: green at t = 66 comes to about 255.6 and is cut to 1.
    auto c = [](float v) { return std::clamp(v, 0.f, 255.f) / 255.f; };
    return Color{c(r), c(g), c(b), 1.f};
}

Color Light::FinalColor() const {
    if (!useColorTemperature_) return color_;
    Color k = ColorFromTemperature(colorTemperature_);
    return Color{color_.r * k.r, color_.g * k.g, color_.b * k.b, color_.a};
}

}  // namespace engine
