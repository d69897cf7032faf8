#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class World;

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

// A coloured outline `width` pixels wide drawn round every mesh renderer of its object and its
// children (the focus marker). OutlineVisible hides it where something stands in front; the
// other modes draw it through walls.
class Outline : public Behaviour {
    ENGINE_COMPONENT(Outline)
public:
    OutlineMode mode() const { return mode_; }
    void SetMode(OutlineMode mode) { mode_ = mode; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float width() const { return width_; }
    void SetWidth(float w) { width_ = std::clamp(w, 0.f, 10.f); }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Outline>& t);
    // The enabled ones of a world, in the order they were enabled.
    static std::vector<Outline*> Enabled(const World* world);

private:
    // Place in the list of enabled outlines, so switching one off does not search it.
    SlotList<Outline>::Place enabledPlace_;
    OutlineMode mode_ = OutlineMode::OutlineAll;
    Color color_ = Color::White();
    float width_ = 2.f;
};

}  // namespace engine
