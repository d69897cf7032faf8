#include "engine/render/TextLabel3D.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel3D);

namespace {
// In the order they were enabled, which is the order they are drawn in.
SlotList<TextLabel3D>& Registry() {
    static SlotList<TextLabel3D> all;
    return all;
}
}  // namespace

void TextLabel3D::OnEnable() { Registry().Add(this, enabledPlace_); }
void TextLabel3D::OnDisable() { Registry().Remove(enabledPlace_); }

std::vector<TextLabel3D*> TextLabel3D::Enabled(const World* world) {
    std::vector<TextLabel3D*> out;
    Registry().ForEach([&](TextLabel3D* c) {
        if (c->gameObject()->world() == world) out.push_back(c);
    });
    return out;
}

void TextLabel3D::Reflect(TypeBuilder<TextLabel3D>& t) {
    t.Field("text", &TextLabel3D::text_);
    t.Field("color", &TextLabel3D::color_);
    t.Field("fontSize", &TextLabel3D::fontSize_);
}

}  // namespace engine
