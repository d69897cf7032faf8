#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The look of a surface: a colour and an optional main texture (a picture under assets/).
// Authored materials are data assets shared by every renderer that names them; a renderer's
// `material()` is its own copy, so a colour change there stays on that renderer.
class Material : public Asset {
    ENGINE_ASSET(Material)
public:
    std::string name = "Material";
    Color color = Color::White();
    std::string mainTexture;  // empty: none

    // A material made at run time, or a copy of one; both live for the rest of the run.
    static Material* Create(std::string name = "Material");
    static Material* Instantiate(const Material* original);
    // Frees a material made at run time (Create or Instantiate) once nothing draws with it any
    // more, such as the paint of a car that is gone; authored assets are left alone.
    static void Release(Material* material);
    static std::size_t RunTimeCount();

    static void Reflect(TypeBuilder<Material>& t);
};

}  // namespace engine
