#pragma once

namespace engine {

// The built-in meshes, of the usual unit sizes.
enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

}  // namespace engine
