#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Text standing in the 3D scene (floating customer labels, price boards), facing its object's
// forward axis. Rich colour tags are kept in the text as written.
class TextLabel3D : public Behaviour {
    ENGINE_COMPONENT(TextLabel3D)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    static void Reflect(TypeBuilder<TextLabel3D>& t);

private:
    std::string text_;
    Color color_ = Color::White();
    float fontSize_ = 4.f;
};

}  // namespace engine
