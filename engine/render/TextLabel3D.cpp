#include "engine/render/TextLabel3D.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel3D);

namespace {
std::vector<TextLabel3D*>& Registry() {
    static std::vector<TextLabel3D*> all;
    return all;
}
}  // namespace

void TextLabel3D::OnEnable() { Registry().push_back(this); }
void TextLabel3D::OnDisable() { std::erase(Registry(), this); }

std::vector<TextLabel3D*> TextLabel3D::Enabled(const World* world) {
    std::vector<TextLabel3D*> out;
    for (TextLabel3D* c : Registry())
        if (c->gameObject()->world() == world) out.push_back(c);
    return out;
}

void TextLabel3D::Reflect(TypeBuilder<TextLabel3D>& t) {
    t.Field("text", &TextLabel3D::text_);
    t.Field("color", &TextLabel3D::color_);
    t.Field("fontSize", &TextLabel3D::fontSize_);
}

}  // namespace engine
