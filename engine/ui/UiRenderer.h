#pragma once
#include <functional>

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
    // The window program's textures for sprites (an ImTextureID, or null to draw the colour).
    static void SetSpriteTextureProvider(std::function<void*(const Sprite&)> provider);
    // Draws into a draw list of a private GUI context (no window needed) and returns how many
    // vertices it took: the headless check that the interface draws.
    static int DrawOffscreen();
};

}  // namespace engine
