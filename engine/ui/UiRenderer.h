#pragma once
#include <functional>

#include <glm/mat4x4.hpp>

struct ImDrawList;

namespace engine {

class Sprite;

// Draws every active screen-space canvas of the current world into an ImGui draw list: images
// as coloured quads (their sprite when a texture is provided, fill amounts as partial bars or
// pie slices), texts with their colour tags, inline sprites and right-to-left lines. Canvas
// groups fade, masks clip, sorting orders stack. Screen::SetSize must hold the draw list's
// pixel size.
class UiRenderer {
public:
    static void Draw(ImDrawList* drawList);
    // Draws the world-space canvases (labels and gauges over scene objects) projected through
    // the camera's view-projection matrix (world to clip space, as the 3D pass uses it).
    static void DrawWorldCanvases(ImDrawList* drawList, const glm::mat4& viewProjection);
    // The window program's textures for sprites (an ImTextureID, or null to draw the colour).
    static void SetSpriteTextureProvider(std::function<void*(const Sprite&)> provider);
    // Draws into a draw list of a private GUI context (no window needed) and returns how many
    // vertices it took: the headless check that the interface draws. With a view-projection
    // matrix the world-space canvases are drawn too.
    static int DrawOffscreen(const glm::mat4* worldViewProjection = nullptr);
};

}  // namespace engine
