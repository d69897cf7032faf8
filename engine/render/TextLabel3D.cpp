#include "engine/render/TextLabel3D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextLabel3D);

void TextLabel3D::Reflect(TypeBuilder<TextLabel3D>& t) {
    t.Field("text", &TextLabel3D::text_);
    t.Field("color", &TextLabel3D::color_);
    t.Field("fontSize", &TextLabel3D::fontSize_);
}

}  // namespace engine
