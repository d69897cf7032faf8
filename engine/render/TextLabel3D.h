#pragma once
#include <vector>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SlotList.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class World;

// Text standing in the 3D scene (floating customer labels, price boards), in its object's x-y
// plane, read by a camera looking along the object's forward axis, centred on the object. A line
// is `fontSize` tenths of a metre tall (before the object's scale). Rich colour tags are kept in
// the text as written and drawn as colours.
class TextLabel3D : public Behaviour {
    ENGINE_COMPONENT(TextLabel3D)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<TextLabel3D>& t);
    // The enabled ones of a world, in the order they were enabled.
    static std::vector<TextLabel3D*> Enabled(const World* world);

private:
    // Place in the list of enabled labels, so switching one off does not search it.
    SlotList<TextLabel3D>::Place enabledPlace_;
    std::string text_;
    Color color_ = Color::White();
    float fontSize_ = 4.f;
};

}  // namespace engine
