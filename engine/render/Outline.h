#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

// A coloured outline drawn round every renderer of its object (the focus marker).
class Outline : public Behaviour {
    ENGINE_COMPONENT(Outline)
public:
    OutlineMode mode() const { return mode_; }
    void SetMode(OutlineMode mode) { mode_ = mode; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float width() const { return width_; }
    void SetWidth(float w) { width_ = std::clamp(w, 0.f, 10.f); }

    static void Reflect(TypeBuilder<Outline>& t);

private:
    OutlineMode mode_ = OutlineMode::OutlineAll;
    Color color_ = Color::White();
    float width_ = 2.f;
};

}  // namespace engine
