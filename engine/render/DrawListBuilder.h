#pragma once

namespace engine {

class World;
struct DrawList3D;

// Turns the visual state of a world (the live virtual camera or the main camera, the first
// directional light, mesh and line renderers) into what the window draws this frame.
class DrawListBuilder {
public:
    static void Gather(World& world, DrawList3D& out);
};

}  // namespace engine
